#pragma once
// A second way to the text of a single-precision value, for checking the
// console's formatter: the exact decimal expansion of the value by integer
// arithmetic, rounded to 16 significant digits and then to 7, half up each
// time, and laid out by the console's number rule.

#include <cstdint>
#include <string>

namespace zkp::tools {

// The text of the finite value with these bits, sign position included.
// Precondition: the bits are not those of a NaN or an infinity.
std::string referenceText(std::uint32_t bits);

// The exact decimal digits of the finite value's magnitude, without leading
// zeros ("0" for zero), and the power of ten of the last one.
struct ExactDecimal {
  std::string digits;
  int lastPower = 0;
};
ExactDecimal exactDecimal(std::uint32_t bits);

}  // namespace zkp::tools
