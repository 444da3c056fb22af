#pragma once
// The text of a number as the console prints it: a sign position (a blank or
// "-"), then the digits. printNumber adds one trailing blank of its own.

#include <cstdint>
#include <string>

namespace zkp {

// A single-precision value: at most seven significant digits, no zero before
// the decimal point, exponent form for very large or small values.
// Examples: 3 -> " 3", 0.5 -> " .5", -0.25 -> "-.25", 12345678 -> " 1.234568E+07".
// NaN and infinities never arise in play; they get a text of their own
// (see number_text.cc) so that nothing can crash on them.
std::string formatSingle(float v);

// A signed 32-bit whole number (money): " 40000000", "-50000".
std::string formatWhole(std::int32_t w);

}  // namespace zkp
