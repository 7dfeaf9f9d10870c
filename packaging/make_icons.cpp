// Build tool: the program's icons from a view that terrella-render drew. The globe's disc
// is cut out (transparent around it) and scaled to each icon size.
// Usage: make_icons VIEW.png CENTRE_X CENTRE_Y RADIUS OUT_PREFIX SIZE...
// writes OUT_PREFIX<SIZE>.png for every SIZE.
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fputs("usage: make_icons VIEW.png CENTRE_X CENTRE_Y RADIUS OUT_PREFIX SIZE...\n", stderr);
        return 2;
    }
    const QImage view(QString::fromLocal8Bit(argv[1]));
    const double centreX = std::atof(argv[2]);
    const double centreY = std::atof(argv[3]);
    const double radius = std::atof(argv[4]);
    if (view.isNull() || radius <= 0) {
        std::fprintf(stderr, "make_icons: cannot read %s or no disc\n", argv[1]);
        return 1;
    }
    // The disc on a transparent square, its edge smoothed by the painter.
    const int side = static_cast<int>(2 * radius + 2.5);
    QImage disc(side, side, QImage::Format_ARGB32_Premultiplied);
    disc.fill(Qt::transparent);
    {
        QPainter painter(&disc);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(view));
        painter.setBrushOrigin(QPointF(side / 2.0 - centreX, side / 2.0 - centreY));
        painter.drawEllipse(QPointF(side / 2.0, side / 2.0), radius, radius);
    }
    for (int i = 6; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const QString name = QString::fromLocal8Bit(argv[5]) + QString::number(size) + QStringLiteral(".png");
        const QImage icon = disc.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (size <= 0 || !icon.save(name)) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
