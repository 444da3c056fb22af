#include "console/decimal_value.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace zkp {
namespace {

using Fit = DecimalValue::Fit;

// Every case is checked in the format it names; a Finite value must be a
// value of that format.
TEST(RoundDecimalTest, RoundsToTheNearestValueTiesToEven) {
  const float smallest = std::ldexp(1.0f, -149);
  // clang-format off
  const struct {
    BinaryFormat format;
    const char* mantissa;
    long exponent;
    Fit fit;
    double value;
  } cases[] = {
      {kSingle, "0", 0, Fit::Finite, 0},
      {kSingle, "000.000", 5, Fit::Finite, 0},
      {kSingle, "1", 0, Fit::Finite, 1},
      {kSingle, ".5", 0, Fit::Finite, 0.5f},
      {kSingle, "0.1", 0, Fit::Finite, 0.1f},
      {kSingle, "1", -1, Fit::Finite, 0.1f},
      {kSingle, "16777217", 0, Fit::Finite, 16777216},           // halfway: the even neighbour
      {kSingle, "16777219", 0, Fit::Finite, 16777220},
      {kSingle, "16777217.000000000000000000001", 0, Fit::Finite, 16777218},
      {kSingle, "16777216.999999999999999999999", 0, Fit::Finite, 16777216},
      {kSingle, "340282346638528859811704183484516925440", 0, Fit::Finite, FLT_MAX},
      // halfway above the largest: ties away to 2^128
      {kSingle, "340282356779733661637539395458142568448", 0, Fit::Overflow, 0},
      {kSingle, "340282356779733661637539395458142568447.9", 0, Fit::Finite, FLT_MAX},
      {kSingle, "1", 39, Fit::Overflow, 0},
      {kSingle, "1", 100000000, Fit::Overflow, 0},
      {kSingle, "1.1754943508222875", -38, Fit::Finite, FLT_MIN},
      {kSingle, "1.4012984643248171", -45, Fit::Finite, smallest},
      // half the smallest: ties to zero, and just above it
      {kSingle, "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015625", -46, Fit::Underflow, 0},
      {kSingle, "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015625000000001", -46, Fit::Finite, smallest},
      {kSingle, "2.101947696487225606385594374934874196920392912814773657635602425834686624028790902229957282543182373046875", -45, Fit::Finite, 2 * smallest},  // 1.5 units: to even
      {kSingle, "1", -46, Fit::Underflow, 0},
      {kSingle, "1", -100000000, Fit::Underflow, 0},
      // double precision, as a replay's speed is read
      {kDouble, "0.1", 0, Fit::Finite, 0.1},
      {kDouble, "2.5", 0, Fit::Finite, 2.5},
      {kDouble, "9007199254740993", 0, Fit::Finite, 9007199254740992.0},  // halfway: even
      {kDouble, "9007199254740995", 0, Fit::Finite, 9007199254740996.0},
      {kDouble, "1.7976931348623157", 308, Fit::Finite, DBL_MAX},
      {kDouble, "1.8", 308, Fit::Overflow, 0},
      {kDouble, "2.2250738585072014", -308, Fit::Finite, DBL_MIN},
      {kDouble, "4.9406564584124654", -324, Fit::Finite, std::ldexp(1.0, -1074)},
      {kDouble, "2", -324, Fit::Underflow, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mantissa) + "e" + std::to_string(c.exponent));
    const DecimalValue d = roundDecimal(c.mantissa, c.exponent, c.format);
    EXPECT_EQ(d.fit, c.fit);
    if (c.fit == Fit::Finite) {
      EXPECT_EQ(d.value, c.value);
    }
    if (c.format.significandBits == kSingle.significandBits) {
      EXPECT_EQ(static_cast<double>(static_cast<float>(d.value)), d.value);
    }
  }
}

// Whole numbers below 10^15 are rounded in 64-bit integers; the same value
// written with a fraction of zeros takes the long division, and both must
// agree, ties to even included.
TEST(RoundDecimal, WholeNumbersAgreeWithTheLongDivision) {
  const char* const wholes[] = {"1",
                                "7",
                                "3000",
                                "16777215",
                                "16777216",
                                "16777217",
                                "16777218",
                                "16777219",
                                "33554435",
                                "2147483647",
                                "2147483648",
                                "9007199254740993",
                                "123456789012345",
                                "999999999999999"};
  for (const BinaryFormat format : {kSingle, kDouble}) {
    for (const char* w : wholes) {
      SCOPED_TRACE(std::string(w) + (format.significandBits == 24 ? " single" : " double"));
      const DecimalValue quick = roundDecimal(w, 0, format);
      const DecimalValue longWay = roundDecimal(std::string(w) + ".0000000001", 0, format);
      const DecimalValue below = roundDecimal(std::string(w) + "0000000000", -10, format);
      EXPECT_EQ(quick.fit, Fit::Finite);
      EXPECT_EQ(quick.value, below.value);
      // A hair above the whole number rounds the same way unless it was a tie.
      EXPECT_LE(quick.value, longWay.value);
    }
  }
}

}  // namespace
}  // namespace zkp
