#pragma once
// A C locale whose decimal separator is a comma, for the tests that show the number rules
// ignore it. It is made once per test program with localedef (de_DE, UTF-8) into a
// temporary folder and found through LOCPATH, so no machine needs it installed.
#include <string>

namespace terrella::test {

// Sets LC_NUMERIC to the comma locale for the scope and puts the previous one back.
class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // The locale is in force and its decimal point is ",": a test asserts this first, so that
    // it cannot pass in the "C" locale by mistake.
    bool Active() const;

private:
    std::string previous_;
};

}  // namespace terrella::test
