#pragma once
// The windows' font: the sans-serif face shipped inside the program (Liberation Sans, whose
// widths are Arial's), so that every form looks the same whatever fonts a machine has. It is
// sized in pixels, so nothing scales with the display's text size; on a high-density screen
// it scales with the whole program.
#include <QFont>
#include <QString>

namespace terrella {

// The family name of the shipped face, once it is registered with Qt.
QString FormFontFamily();

// A form's font "N pixels high" is N pixels from the top of a line of text to the bottom
// of the next one's top, as the form designer measured it: the largest pixel size whose
// line fits. (Taken as the em size instead, the labels overflow their designed widths.)
QFont FormFont(int lineHeight);

// What the window frame adds to the client area: the forms were designed by their outer
// size, with a 4-pixel border all round and a 19-pixel caption bar.
inline constexpr int kFrameWidth = 8;
inline constexpr int kFrameHeight = 27;

}  // namespace terrella
