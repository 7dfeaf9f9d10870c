/*
 * Runs ProgramDirOf over a table of paths in both styles and compares the directory text exactly,
 * so a missing or an extra final separator fails. No file is touched.
 */
#include "pictures/program_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace terrella {
namespace {

// One row; name becomes part of the test's name, so it must be unique and hold only characters
// GoogleTest accepts there.
struct DirCase {
    const char* name;
    PathStyle style;
    const char* programPath;
    const char* dir;
};

class ProgramDirRule : public testing::TestWithParam<DirCase> {};

TEST_P(ProgramDirRule, KeepsExactlyOneFinalSeparator) {
    const DirCase& c = GetParam();
    EXPECT_EQ(ProgramDirOf(c.programPath, c.style), c.dir);
}

// On Posix ":" and "\" are ordinary characters, so "/srv/a:b/terrella" is cut only at its last
// "/". WindowsDriveOnly is cut after ":", which leaves "C:" and has "\" added.
INSTANTIATE_TEST_SUITE_P(
    Paths, ProgramDirRule,
    testing::Values(DirCase{"PosixFolder", PathStyle::Posix, "/opt/terrella/bin/terrella", "/opt/terrella/bin/"},
                    DirCase{"PosixRoot", PathStyle::Posix, "/terrella", "/"},
                    DirCase{"PosixNoFolder", PathStyle::Posix, "terrella", "/"},
                    DirCase{"PosixColonIsAName", PathStyle::Posix, "/srv/a:b/terrella", "/srv/a:b/"},
                    DirCase{"PosixBackslashIsAName", PathStyle::Posix, "/srv/a\\b/terrella", "/srv/a\\b/"},
                    DirCase{"WindowsFolder", PathStyle::Windows, "C:\\Program Files\\Terrella\\Terrella.exe",
                            "C:\\Program Files\\Terrella\\"},
                    DirCase{"WindowsRoot", PathStyle::Windows, "C:\\Terrella.exe", "C:\\"},
                    DirCase{"WindowsDriveOnly", PathStyle::Windows, "C:Terrella.exe", "C:\\"},
                    DirCase{"WindowsShare", PathStyle::Windows, "\\\\server\\share\\Terrella.exe",
                            "\\\\server\\share\\"},
                    DirCase{"WindowsDoubledSeparator", PathStyle::Windows, "C:\\a\\\\Terrella.exe", "C:\\a\\\\"},
                    DirCase{"WindowsNoFolder", PathStyle::Windows, "Terrella.exe", "\\"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terrella
