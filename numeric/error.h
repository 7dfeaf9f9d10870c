#pragma once
// The one kind of error the system raises: a message text, shown as it stands by the
// outermost layer (the application's message box, the command line's stderr).
#include <stdexcept>
#include <string>

namespace terrella {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The floating-point messages, raised at the operation that causes them.
inline constexpr const char* kDivisionByZero = "Floating point division by zero";
inline constexpr const char* kInvalidOperation = "Invalid floating point operation";
inline constexpr const char* kOverflow = "Floating point overflow";

}  // namespace terrella
