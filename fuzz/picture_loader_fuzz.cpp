// libFuzzer target for the picture loader. The first byte picks the file's extension, the
// rest is the file: whatever it holds, loading ends in a picture or in the loader's message.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "numeric/error.h"
#include "pictures/qt_picture.h"

namespace {

const char* const kExtensions[] = {"bmp", "png", "ico", "BMP"};

QString ScratchDirectory() {
    const QString path = QDir::tempPath() + "/terrella-fuzz-" + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(path);
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    terrella::SetPictureAllocationLimit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const QString directory = ScratchDirectory();
    const QString name = directory + "/input." + kExtensions[data[0] % std::size(kExtensions)];
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    terrella::Picture picture(3, 2);
    const terrella::Picture before = picture;
    try {
        terrella::LoadPicture(name, picture);
    } catch (const terrella::Error&) {
        // A refused file leaves the previous picture exactly as it was.
        if (!(picture == before)) __builtin_trap();
        return 0;
    }
    // A loaded picture has whole rows of the 24-bit layout.
    if (picture.Stride() != terrella::Picture::StrideFor(picture.Width())) __builtin_trap();
    for (int y = 0; y < picture.Height(); ++y) (void)picture.ScanLine(y)[picture.Width() * 3 - 1];
    return 0;
}
