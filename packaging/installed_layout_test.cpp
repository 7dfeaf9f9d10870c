// Start-up of an installed program: this test program sits in a bin/ folder that it cannot
// write (read_only_program_dir.sh mounts it so), with the shipped pictures in
// ../share/terrella and the user's data folder in a temporary XDG_DATA_HOME.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

#include "panel/control_panel.h"
#include "panel/lessons.h"
#include "pictures/program_dir.h"
#include "pictures/qt_picture.h"
#include "testsupport/desktop_fixture.h"
#include "testsupport/loopback_http_server.h"
#include "windows/background_window.h"
#include "windows/texture_window.h"

namespace terrella {
namespace {

using test::Exchange;
using test::LoopbackServer;

const QString kFolder = QStringLiteral("/pg/Algoritmy/09_real/Glomira/");

// The bytes of `picture` as a bitmap file.
QByteArray BitmapBytes(const Picture& picture) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("p.bmp"));
    SavePicture(picture, name);
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Picture Loaded(const QString& fileName) {
    Picture picture;
    LoadPicture(fileName, picture);
    return picture;
}

// Both pictures of a kind no shipped picture is: a 1100 x 4 texture, a plain background.
const QByteArray& ServedEarthMap() {
    static const QByteArray bytes = BitmapBytes(Uniform(1100, 4, {10, 200, 30}));
    return bytes;
}
const QByteArray& ServedConus() {
    static const QByteArray bytes = BitmapBytes(Uniform(1024, 768, {5, 6, 7}));
    return bytes;
}

// The environment is set before the fixture's SetUp starts the program.
class InstalledProgram : public DesktopTest {
protected:
    InstalledProgram() {
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        qputenv("TERRELLA_SAMPLE_BASE", "");  // nothing to fetch
    }

    void SetUp() override {
        // Checked before the start-up, which would otherwise fetch beside the program.
        const QByteArray folder = QFile::encodeName(QCoreApplication::applicationDirPath());
        ASSERT_NE(::access(folder.constData(), W_OK), 0)
            << folder.constData() << " is writable; run under read_only_program_dir.sh";
        DesktopTest::SetUp();
    }

    QString UserFolder() const { return data.path() + QStringLiteral("/terrella/"); }
    static QString InstalledFolder() {
        return QDir::cleanPath(QString::fromStdString(ProgramDir) + QStringLiteral("../share/terrella")) + u'/';
    }

    QTemporaryDir data;
};

class InstalledWithSampleServer : public InstalledProgram {
protected:
    InstalledWithSampleServer() { qputenv("TERRELLA_SAMPLE_BASE", QByteArray::fromStdString(server.Base())); }

    static void Serve(Exchange& x) {
        const QString target = QString::fromStdString(x.Target());
        if (target.endsWith(kFolder + QStringLiteral("Conus.bmp")))
            x.Respond(200, ServedConus().toStdString());
        else if (target.endsWith(kFolder + QStringLiteral("EarthMap.bmp")))
            x.Respond(200, ServedEarthMap().toStdString());
        else
            x.Respond(404, "");
    }

    LoopbackServer server{Serve};
};

TEST_F(InstalledWithSampleServer, FetchesIntoTheUserFolderAndLoadsFromThere) {
    EXPECT_TRUE(startUpBoxes.isEmpty()) << startUpBoxes.join(u' ').toStdString();
    server.Stop();
    EXPECT_EQ(server.Targets().size(), 2u);
    QFile fetched(UserFolder() + QStringLiteral("EarthMap.bmp"));
    ASSERT_TRUE(fetched.open(QIODevice::ReadOnly));
    EXPECT_EQ(fetched.readAll(), ServedEarthMap());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(ProgramDir) + QStringLiteral("EarthMap.bmp")));

    EXPECT_TRUE(FormOfTexture->Image1->Bitmap() == Uniform(1100, 4, {10, 200, 30}));
    EXPECT_TRUE(FormOfBackGround->Image1->Bitmap() == Uniform(1024, 768, {5, 6, 7}));
    EXPECT_EQ(Control_Panel->OpenDialog1->InitialDir, UserFolder());
}

TEST_F(InstalledProgram, WithNothingFetchedLoadsTheInstalledPictures) {
    EXPECT_TRUE(startUpBoxes.isEmpty()) << startUpBoxes.join(u' ').toStdString();
    const Picture earthMap = Loaded(InstalledFolder() + QStringLiteral("EarthMap.bmp"));
    ASSERT_EQ(earthMap.Width(), 2048);
    EXPECT_TRUE(FormOfTexture->Image1->Bitmap() == earthMap);
    EXPECT_TRUE(FormOfBackGround->Image1->Bitmap() == Loaded(InstalledFolder() + QStringLiteral("Conus.bmp")));
    EXPECT_EQ(Control_Panel->OpenDialog1->InitialDir, InstalledFolder());
    // Nothing to fetch, so nothing is made in the user's home.
    EXPECT_FALSE(QFileInfo::exists(UserFolder()));
    // The shipped lessons, read from share/terrella/lessons.
    EXPECT_EQ(LessonFolderOf(ProgramDir), InstalledFolder() + QStringLiteral("lessons/"));
    EXPECT_EQ(Control_Panel->Lessons->Choice->itemText(0), QStringLiteral("From texel to pixel"));
}

// A picture fetched on an earlier run.
class InstalledWithAnEarlierFetch : public InstalledProgram {
protected:
    InstalledWithAnEarlierFetch() {
        QDir().mkpath(UserFolder());
        QFile file(UserFolder() + QStringLiteral("EarthMap.bmp"));
        if (file.open(QIODevice::WriteOnly)) file.write(ServedEarthMap());
    }
};

TEST_F(InstalledWithAnEarlierFetch, PrefersTheUserFolderOverTheInstalledPicture) {
    EXPECT_TRUE(startUpBoxes.isEmpty()) << startUpBoxes.join(u' ').toStdString();
    EXPECT_TRUE(FormOfTexture->Image1->Bitmap() == Uniform(1100, 4, {10, 200, 30}));
    EXPECT_TRUE(FormOfBackGround->Image1->Bitmap() == Loaded(InstalledFolder() + QStringLiteral("Conus.bmp")));
}

}  // namespace
}  // namespace terrella
