// Where a picture is found for a program whose folder it can write (a build tree, or an
// install into a prefix of the user's own); the read-only case runs in an installed layout
// (packaging/installed_layout_test.cpp).
#include "pictures/picture_folders.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace terrella {
namespace {

// Sets one environment variable (or unsets it, for nullopt) and puts it back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<QByteArray> value) : name_(name), saved_(qgetenv(name)) {
        had_ = qEnvironmentVariableIsSet(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedVariable() {
        if (had_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray saved_;
    bool had_;
};

TEST(UserPictureFolder, FollowsXdgDataHomeElseTheHomeFolder) {
    const ScopedVariable home("HOME", QByteArray("/home/ada"));
    {
        const ScopedVariable data("XDG_DATA_HOME", QByteArray("/srv/data"));
        EXPECT_EQ(QString::fromStdString(UserPictureFolder()), QStringLiteral("/srv/data/terrella/"));
    }
    const ScopedVariable data("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(QString::fromStdString(UserPictureFolder()), QStringLiteral("/home/ada/.local/share/terrella/"));
}

// Which of the program's folder (P), the user's folder (U) and the installed folder (I)
// hold the picture, and which one it is taken from.
struct FolderCase {
    const char* name;
    bool inProgram, inUser, inInstalled;
    bool installedExists;
    char expected;  // 'P', 'U' or 'I': the folder named in the result
};

class WritableProgramFolder : public testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        program_ = root_.filePath(QStringLiteral("bin")) + u'/';
        user_ = root_.filePath(QStringLiteral("data/terrella")) + u'/';
        installed_ = root_.filePath(QStringLiteral("share/terrella")) + u'/';
        ASSERT_TRUE(QDir().mkpath(program_));
        ASSERT_TRUE(QDir().mkpath(user_));
    }
    static void Put(const QString& folder) {
        QFile file(folder + QStringLiteral("EarthMap.bmp"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir root_;
    QString program_, user_, installed_;
};

TEST_P(WritableProgramFolder, TakesTheFirstFolderHoldingThePicture) {
    const FolderCase& c = GetParam();
    const ScopedVariable data("XDG_DATA_HOME", root_.filePath(QStringLiteral("data")).toLocal8Bit());
    if (c.installedExists) {
        ASSERT_TRUE(QDir().mkpath(installed_));
    }
    if (c.inProgram) Put(program_);
    if (c.inUser) Put(user_);
    if (c.inInstalled) Put(installed_);

    const PictureFolders folders = PictureFoldersOf(program_.toStdString());
    EXPECT_EQ(QString::fromStdString(folders.fetch), program_);
    EXPECT_EQ(QString::fromStdString(folders.installed), installed_);
    const QString expected = c.expected == 'P' ? program_ : c.expected == 'U' ? user_ : installed_;
    EXPECT_EQ(QString::fromStdString(FindPicture(folders, "EarthMap.bmp")), expected + QStringLiteral("EarthMap.bmp"));
}

INSTANTIATE_TEST_SUITE_P(
    PictureFolders, WritableProgramFolder,
    testing::Values(FolderCase{"BesideTheProgramFirst", true, true, true, true, 'P'},
                    FolderCase{"InstalledNext", false, false, true, true, 'I'},
                    // A program that fetches beside itself never reads the user's folder.
                    FolderCase{"UserFolderIgnored", false, true, true, true, 'I'},
                    FolderCase{"UserFolderIgnoredEvenAlone", false, true, false, false, 'P'},
                    // Found nowhere: the loader's message names where the picture should be.
                    FolderCase{"MissingBuildTreeNamesTheProgramFolder", false, false, false, false, 'P'},
                    FolderCase{"MissingInstalledNamesTheInstalledFolder", false, false, false, true, 'I'}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terrella
