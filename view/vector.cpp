#include "view/vector.h"

namespace terrella {

double CosAngle(TVector a, TVector b) {
    // The threshold is on the length itself, and strict.
    constexpr double kShortest = 1e-25;
    const double lengthA = VecLength(a);
    if (lengthA < kShortest) return 0;
    const double lengthB = VecLength(b);
    if (lengthB < kShortest) return 0;
    // Two divisions, not one by the product of the lengths.
    return StoreDouble(Divide(Divide(Dot(a, b), lengthA), lengthB));
}

}  // namespace terrella
