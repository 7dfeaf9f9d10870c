#pragma once
// The view picture of every front end: the desktop's frameless view window, the picture
// terrella-render writes, the page's canvas. The world window's upper limit is derived from
// its proportions.

namespace terrella {

inline constexpr int kViewWidth = 1024, kViewHeight = 768;

}  // namespace terrella
