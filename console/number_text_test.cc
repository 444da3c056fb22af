#include "console/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zkp {
namespace {

struct SingleCase {
  float value;
  const char* text;
};

// The printed item is this text plus printNumber's trailing blank.
TEST(FormatSingleTest, PrintsTheConsoleNumberForms) {
  const float third = 1.0f / 3.0f;
  const float tenSixths = 10.0f / 6.0f;
  const SingleCase cases[] = {
      {3, " 3"},
      {0, " 0"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {6.234375f, " 6.234375"},
      {third, " .3333333"},
      {tenSixths, " 1.666667"},
      {1234567, " 1234567"},
      {12345678, " 1.234568E+07"},
      {10000000, " 1E+07"},
      {0.0000001f, " .0000001"},
      {0.00000012f, " 1.2E-07"},
      // Seven digits before the point still print plainly; whole numbers
      // keep their zeros.
      {9999999, " 9999999"},
      {1200000, " 1200000"},
      {-40, "-40"},
      {100, " 100"},
      // The 8th digit decides, half up, also on an exact half.
      {1234568.5f, " 1234569"},
      {1234567.25f, " 1234567"},
      {-2.5f, "-2.5"},
      // The float nearest 0.01 is 0.0099999997...: seven nines carry into
      // a single 1 one place higher.
      {0.01f, " .01"},
      {99999999.0f, " 1E+08"},  // held as 100000000
      // Below 0.0000001 and beyond 7 places the exponent form takes over.
      {0.012345678f, " 1.234568E-02"},
      {0.00000001f, " 1E-08"},
      {123456789.0f, " 1.234568E+08"},
      {-12345678, "-1.234568E+07"},
      {FLT_MAX, " 3.402823E+38"},
      {-FLT_MAX, "-3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
      {FLT_MIN, " 1.175494E-38"},
  };
  for (const SingleCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatSingle(c.value), c.text);
  }
}

TEST(FormatSingleTest, NegativeZeroPrintsAsZero) { EXPECT_EQ(formatSingle(-0.0f), " 0"); }

TEST(FormatSingleTest, NonFiniteValuesGetAText) {
  EXPECT_EQ(formatSingle(std::numeric_limits<float>::quiet_NaN()), " NaN");
  EXPECT_EQ(formatSingle(std::numeric_limits<float>::infinity()), " Inf");
  EXPECT_EQ(formatSingle(-std::numeric_limits<float>::infinity()), "-Inf");
}

TEST(FormatWholeTest, PrintsEveryDigitWithoutExponent) {
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {
      {40000000, " 40000000"},    {-50000, "-50000"},         {0, " 0"}, {7, " 7"},
      {INT32_MAX, " 2147483647"}, {INT32_MIN, "-2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatWhole(c.value), c.text);
  }
}

}  // namespace
}  // namespace zkp
