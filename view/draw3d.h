#pragma once
// TDraw3D: the view picture and the whole view state of a render, with the operations
// that map the picture plane to pixels, build the parallel projection and draw pixels.
// A plain value type: the desktop program's view window holds one, so does the command line.
#include <cstdint>

#include "numeric/checked.h"
#include "view/picture.h"
#include "view/vector.h"

namespace terrella {

class TDraw3D {
public:
    // The view picture: 1024 x 768 in this program, white after InitPicture.
    Picture ViewPicture;

    // Colour of the current globe point: first the texel's, then the shaded one.
    std::uint8_t Red = 0, Green = 0, Blue = 0;
    double AlfaView = 0;   // horizontal view angle, degrees
    double BetaView = 0;   // vertical view angle, degrees
    double AlfaLight = 0;  // horizontal light angle, degrees as typed, radians once converted
    double BetaLight = 0;  // vertical light angle, likewise
    TVector Light;         // unit direction towards the light
    double D = 0;          // eye (centre) distance, world units
    TVector Eye;           // eye position, world units
    TVector Normal;        // unit view direction, from the origin towards the eye when D > 0
    double SX = 0;         // horizontal pixels per world unit
    double SY = 0;         // vertical pixels per world unit
    double OX = 0;         // pixel column, before rounding, of the line X = 0
    double OY = 0;         // pixel row, before rounding, of the line Y = 0
    TVector P;             // current surface point of the globe, world units
    TPoint2D AxisX;        // picture-plane image of the world unit vector along x
    TPoint2D AxisY;        // ... along y
    TPoint2D AxisZ;        // ... along z
    double X1 = 0;         // left world limit
    double X2 = 0;         // right world limit
    double Y1 = 0;         // lower world limit
    double Y2 = 0;         // upper world limit, derived from the other three
    double Phi = 0;        // current longitude, radians
    double PhiStart = 0;
    double PhiEnd = 0;
    double PhiStep = 0;
    double Theta = 0;  // current latitude, radians
    double ThetaStart = 0;
    double ThetaEnd = 0;
    double ThetaStep = 0;

    // The picture.
    void InitPicture(int width, int height);
    void FillPicture(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // A row outside the picture raises "Scan line index out of range"; a column outside
    // it is skipped.
    void PutPixel(ScreenPoint pt, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    // Viewport mapping: the world window X1..X2 x Y1..Y2 onto the whole view picture.
    void SetWindow(double x1, double x2, double y1, double y2);
    // The same onto a picture of width x height, for a mapping without a picture of its own.
    void SetWindow(double x1, double x2, double y1, double y2, int width, int height);
    // A picture-plane point's column and row before rounding.
    Extended Column(double x) const { return Extended(SX) * x + OX; }
    Extended Row(double y) const { return Extended(OY) - Extended(SY) * y; }
    std::int32_t ScreenX(double x) const { return Round(Column(x)); }
    std::int32_t ScreenY(double y) const { return Round(Row(y)); }

    // The vector operations of vector.h, as the view's own; they read no state.
    static void VecDiff(TVector a, TVector b, TVector& r) { terrella::VecDiff(a, b, r); }  // r = b - a
    static double Dot(TVector a, TVector b) { return terrella::Dot(a, b); }
    static double VecLength(TVector a) { return terrella::VecLength(a); }
    static double CosAngle(TVector a, TVector b) { return terrella::CosAngle(a, b); }

    // View set-up from the view angles in degrees and the eye distance; writes the eye
    // position into `eye` and sets Normal, AxisX, AxisY, AxisZ.
    void SetView(TVector& eye, double alfaDegrees, double betaDegrees, double d);
    // Parallel projection of a world point onto the picture plane.
    void Project(TVector p, TPoint2D& q) const {
        q.X = StoreDouble(Extended(AxisX.X) * p.x + Extended(AxisY.X) * p.y + Extended(AxisZ.X) * p.z);
        q.Y = StoreDouble(Extended(AxisX.Y) * p.x + Extended(AxisY.Y) * p.y + Extended(AxisZ.Y) * p.z);
    }
};

// The upper world limit that gives the world window the picture's proportions:
// ((x2 - x1) * height) / width + y1.
double DeriveY2(double x1, double x2, double y1, int width, int height);

// π/180 and π, to the full precision of the arithmetic.
inline constexpr Extended kPi = 3.14159265358979323846264338327950288L;
inline constexpr Extended kDegree = kPi / 180;

}  // namespace terrella
