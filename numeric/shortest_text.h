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

// `value` rounded to `digits` significant digits, as C's "%.*g" writes it (trailing zeros
// dropped, the exponent form for very large and very small values), "." whatever the locale:
// a number for the eye, never one to read back.
std::string SignificantText(double value, int digits);
// `value` rounded to `decimals` decimals in fixed form, "." whatever the locale.
std::string FixedText(double value, int decimals);

}  // namespace terrella
