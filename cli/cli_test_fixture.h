/*
 * Gives the command-line tests a scratch folder with two generated input pictures and runs the
 * terrella-render program on them as a separate process. GoogleTest builds a new fixture object
 * for each test, so SetUp draws the inputs afresh and no test sees another's files. A test joins
 * Inputs() with its own options, hands them to Start, and then checks the Finished result and the
 * files found through Path().
 */
#pragma once
// terrella-render started as a program on small pictures in a scratch folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>

#include "pictures/qt_picture.h"

namespace terrella {

// A JSON file's top object; empty when the file cannot be read.
inline QJsonObject JsonObjectOf(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Text that is not valid JSON gives a null document, whose object() is empty too, so callers
    // see the same result as for an unreadable file.
    return QJsonDocument::fromJson(file.readAll()).object();
}

struct Finished {
    int exitCode = -1;
    QString out, err;
};

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // A 1100 x 40 land texture and a plain 1024 x 768 background.
        Picture texture(1100, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 1100; ++x) {
                std::uint8_t* p = texture.ScanLine(y) + 3 * x;
                p[0] = 90, p[1] = std::uint8_t(100 + y), p[2] = std::uint8_t(x % 200);
            }
        SavePicture(texture, Path("texture.bmp"));
        SavePicture(Picture(1024, 768), Path("background.png"));
    }
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    Finished Start(const QStringList& arguments,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TERRELLA_RENDER_BINARY), arguments);
        Finished run;
        // A program that cannot start, or runs past two minutes, leaves exitCode at -1 and both
        // texts empty; a crash gives -2 below.
        if (!process.waitForFinished(120000)) return run;
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }
    QStringList Inputs() const {
        return {QStringLiteral("--texture"), Path("texture.bmp"), QStringLiteral("--background"),
                Path("background.png")};
    }
    // Hidden is included so that dot files count as well; folders are left out.
    QStringList Entries() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir_;
};

}  // namespace terrella
