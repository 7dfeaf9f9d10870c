#include "testsupport/comma_locale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace terrella::test {
namespace {

constexpr const char* kName = "de_DE.UTF-8";

// The folder holding the compiled locale, made on first use and shared by the test programs
// of one user (each test runs as a process of its own, and localedef takes seconds); empty
// when it cannot be made.
const std::string& LocaleFolder() {
    static const std::string folder = [] {
        const std::string shared = "/tmp/terrella-comma-locale-" + std::to_string(::getuid());
        const std::string compiled = shared + "/" + kName + "/LC_NUMERIC";
        if (::access(compiled.c_str(), R_OK) == 0) return shared;
        std::string pattern = shared + ".XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return std::string();
        const std::string command = "localedef -i de_DE -f UTF-8 " + pattern + "/" + kName + " >/dev/null 2>&1";
        // localedef exits 1 for mere warnings; the locale's own check in Active decides.
        (void)std::system(command.c_str());
        // Whole or not at all: another test program may have put its copy there first.
        if (::rename(pattern.c_str(), shared.c_str()) != 0) {
            const std::string remove = "rm -rf " + pattern;
            (void)std::system(remove.c_str());
        }
        return shared;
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
