#pragma once
// Decimal text to binary floating point, rounded to nearest (ties to even),
// worked out exactly with integer arithmetic so that it gives the same bits
// on every C++ library and in every locale.

#include <string_view>

namespace zkp {

struct BinaryFormat {
  int significandBits;  // 24 for single precision, 53 for double
  int minExponent;      // the power of two of the smallest subnormal's unit
  int maxExponent;      // the power of two of the largest finite value's unit
};

inline constexpr BinaryFormat kSingle{24, -149, 104};
inline constexpr BinaryFormat kDouble{53, -1074, 971};

struct DecimalValue {
  enum class Fit { Finite, Overflow, Underflow };
  Fit fit = Fit::Finite;
  double value = 0;  // non-negative; exactly a value of the chosen format
};

// `mantissa` holds decimal digits with at most one '.', `exponent` is the
// power of ten applied to it. Underflow means a non-zero value that rounds
// to zero; a mantissa without a non-zero digit is 0, Finite.
DecimalValue roundDecimal(std::string_view mantissa, long exponent, BinaryFormat format);

}  // namespace zkp
