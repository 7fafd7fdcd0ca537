#pragma once
// Float to text and back without the floating-point <charconv>, which the browser build's
// libc++ lacks. Both behave as std::to_chars and std::from_chars do for the game's uses, but
// that a whole number is written as its digits.
#include <string>
#include <string_view>

namespace engine {

// The shortest text that reads back as exactly `value`, in printf's %g shape ("0.1", "1e+16",
// "-0", "inf", "nan"): what std::to_chars writes with chars_format::general, but that a whole
// number below 10^15 is its digits ("1234567", where to_chars writes "1.234567e+06"), since the
// game shows whole values, such as a lifetime's experience, without a point.
std::string shortestText(float value);

// Reads the whole of `text` as a float the way std::from_chars does: an optional '-', decimal
// digits with an optional point and exponent, or inf/infinity/nan; no blanks, '+' or hex. False
// when anything is left over or the value is beyond a float's range.
bool parseFloat(std::string_view text, float& out);

}  // namespace engine
