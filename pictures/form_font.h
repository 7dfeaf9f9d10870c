#pragma once
// The windows' font: "MS Sans Serif" where it exists, else the nearest sans-serif face
// (an Arial-metric one, narrower than the usual default), always at a size in pixels so
// that nothing scales with the display's text size.
#include <QFont>

namespace terrella {

inline QFont FormFont(int pixelHeight) {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}

// What the window frame adds to the client area: the forms were designed by their outer
// size, with a 4-pixel border all round and a 19-pixel caption bar.
inline constexpr int kFrameWidth = 8;
inline constexpr int kFrameHeight = 27;

}  // namespace terrella
