// Build step: turns a committed PNG sample picture into the 24-bit Windows bitmap that the
// program loads at start. Usage: sample_png_to_bmp <in.png> <out.bmp>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <in.png> <out.bmp>\n", argv[0]);
        return 2;
    }
    QImage picture;
    if (!picture.load(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "%s: cannot read picture %s\n", argv[0], argv[1]);
        return 1;
    }
    // RGB888 has no alpha, so Qt's BMP writer stores 3 bytes a pixel: the 24-bit rows
    // the render pass reads.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    if (!rgb.save(QString::fromLocal8Bit(argv[2]), "BMP")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
