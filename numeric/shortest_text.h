#pragma once
// The inspector's numbers: the fewest significant digits that read back as the very value
// the pass stored, as a double or as a float, "." as the point whatever the locale. Of the
// fixed and the exponent form ("1e-05", "1.5e+20") the shorter is written, the fixed one on a
// tie. A whole double in fixed form is its shortest digits followed by zeros, a whole float
// every digit of its value. A double zero is "0" whatever its sign, a float zero keeps it
// ("-0"). The desktop inspector and the page write the same texts.
#include <string>

namespace terrella {

std::string ShortestText(double value);
std::string ShortestText(float value);

}  // namespace terrella
