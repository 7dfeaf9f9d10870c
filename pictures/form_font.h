#pragma once
// The windows' font: "MS Sans Serif" where it exists, else the nearest sans-serif face
// (an Arial-metric one, narrower than the usual default), always sized in pixels so that
// nothing scales with the display's text size.
#include <QFont>
#include <QFontMetrics>

namespace terrella {

// A form's font "N pixels high" is N pixels from the top of a line of text to the bottom
// of the next one's top, as the form designer measured it: the largest pixel size whose
// line fits. (Taken as the em size instead, the labels overflow their designed widths.)
inline QFont FormFont(int lineHeight) {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    int size = lineHeight;
    font.setPixelSize(size);
    while (size > 1 && QFontMetrics(font).height() > lineHeight) font.setPixelSize(--size);
    return font;
}

// What the window frame adds to the client area: the forms were designed by their outer
// size, with a 4-pixel border all round and a 19-pixel caption bar.
inline constexpr int kFrameWidth = 8;
inline constexpr int kFrameHeight = 27;

}  // namespace terrella
