#pragma once
// The panel's number rules: text to number and number to fixed-point text.
#include <string>
#include <string_view>

namespace terrella {

struct NumberReading {
    double value;  // what the field gives, valid or not
    bool valid;    // the whole text is a number
};

// Reads a field's text with "." as the decimal point whatever the locale. A valid text is
// spaces, an optional sign, digits with at most one ".", and an optional exponent; nothing
// may follow. A text that is not valid gives the value of its longest valid prefix (0 when
// there is none). A number too large for a double raises "Floating point overflow".
NumberReading TextToNumber(std::string_view text);

// Fixed-point text: "-" for any negative value, at least one integer digit, `decimals`
// digits after the point with the last one rounded half away from zero, padded on the left
// with blanks to `width`; nothing is cut.
std::string NumberToText(double value, int width, int decimals);

}  // namespace terrella
