#pragma once
// Drawing aids laid over the view picture: the images of the world axes from the origin, the
// light direction as an arrow from the globe's centre, and the outline of the globe's disc.
// All in pixels of the view picture, through the view's own projection and pixel mapping.
#include <vector>

#include "view/draw3d.h"

namespace terrella {

struct ViewOverlay {
    ScreenPoint centre;                // the world origin, the globe's centre
    ScreenPoint axisEnds[3];           // the images of (3, 0, 0), (0, 3, 0) and (0, 0, 3)
    ScreenPoint lightEnd;              // the image of 3 · Light
    ScreenPoint lightHead[2];          // the two back corners of the arrow's head
    std::vector<ScreenPoint> outline;  // the rim, Normal · P = 0, as a closed polygon
};

// False when the view has no projection yet (no pass has set it up) or a point falls beyond
// the range of a pixel coordinate.
bool OverlayOf(const TDraw3D& view, ViewOverlay& overlay);

}  // namespace terrella
