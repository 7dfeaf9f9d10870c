// Every seed of the fuzzer and every input it ever crashed on, loaded as the fuzzer loads
// it: each ends in a picture or in one of the loader's messages, and a refused file keeps
// the previous picture.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "numeric/error.h"
#include "pictures/picture_file.h"
#include "pictures/qt_picture.h"

namespace terrella {
namespace {

const char* const kExtensions[] = {"bmp", "png", "ico", "BMP"};

QStringList Inputs() {
    QStringList inputs;
    for (const char* folder : {"corpus", "regressions"}) {
        const QDir dir(QStringLiteral(TERRELLA_FUZZ_DIR) + "/" + folder);
        for (const QString& name : dir.entryList(QDir::Files)) inputs << dir.filePath(name);
    }
    return inputs;
}

TEST(FuzzCorpus, EveryInputEndsInAPictureOrAMessage) {
    const QStringList inputs = Inputs();
    ASSERT_FALSE(inputs.isEmpty());
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    int loaded = 0;
    for (const QString& input : inputs) {
        QFile source(input);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << input.toStdString();
        const QByteArray data = source.readAll();
        if (data.isEmpty()) continue;
        const QString name =
            scratch.filePath(QStringLiteral("input.") + kExtensions[std::uint8_t(data[0]) % std::size(kExtensions)]);
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data.mid(1));
        file.close();

        Picture picture(3, 2);
        const Picture before = picture;
        try {
            LoadPicture(name, picture);
            ++loaded;
            EXPECT_EQ(picture.Stride(), Picture::StrideFor(picture.Width())) << input.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(picture, before) << input.toStdString() << ": " << e.what();
            EXPECT_STRNE(e.what(), "") << input.toStdString();
        }
    }
    EXPECT_GT(loaded, 0) << "the seeds include valid pictures";
}

// What the loader gives for an input's file, picture or message, its bytes give in memory:
// the loader reads some bitmaps from the file straight into the picture, by the same rules.
std::string Outcome(const std::function<Picture()>& load, Picture& picture) {
    try {
        picture = load();
        return "";
    } catch (const Error& e) {
        return e.what();
    }
}

TEST(FuzzCorpus, EveryInputReadFromItsFileGivesWhatItsBytesGive) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    for (const QString& input : Inputs()) {
        QFile source(input);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << input.toStdString();
        const QByteArray data = source.readAll();
        if (data.isEmpty()) continue;
        const std::string name =
            scratch.filePath(QStringLiteral("input.") + kExtensions[std::uint8_t(data[0]) % std::size(kExtensions)])
                .toStdString();
        QFile file(QString::fromStdString(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data.mid(1));
        file.close();
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData()) + 1;
        const std::size_t size = std::size_t(data.size()) - 1;

        Picture fromFile, fromBytes;
        const std::string fileMessage = Outcome(
            [&] {
                Picture p;
                LoadPicture(name, p);
                return p;
            },
            fromFile);
        const std::string bytesMessage =
            Outcome([&] { return DecodePictureFile(name, bytes, size, kAnyPicture, StandardDecoders()); }, fromBytes);
        EXPECT_EQ(fileMessage, bytesMessage) << input.toStdString();
        EXPECT_EQ(fromFile, fromBytes) << input.toStdString();
    }
}

}  // namespace
}  // namespace terrella

int main(int argc, char** argv) {
    terrella::SetPictureAllocationLimit();  // as the programs do at start-up
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
