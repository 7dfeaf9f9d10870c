#include "testsupport/comma_locale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace terrella::test {
namespace {

constexpr const char* kName = "de_DE.UTF-8";

// The folder holding the compiled locale, made on first use; empty when localedef failed.
const std::string& LocaleFolder() {
    static const std::string folder = [] {
        std::string pattern = "/tmp/terrella-locale-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return std::string();
        const std::string command = "localedef -i de_DE -f UTF-8 " + pattern + "/" + kName + " >/dev/null 2>&1";
        // localedef exits 1 for mere warnings; the locale's own check below decides.
        (void)std::system(command.c_str());
        return pattern;
    }();
    return folder;
}

}  // namespace

CommaLocale::CommaLocale() {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    previous_ = current ? current : "C";
    if (!LocaleFolder().empty()) ::setenv("LOCPATH", LocaleFolder().c_str(), 1);
    std::setlocale(LC_NUMERIC, kName);
}

CommaLocale::~CommaLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }

bool CommaLocale::Active() const {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    return current && std::strcmp(current, kName) == 0 && std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}

}  // namespace terrella::test
