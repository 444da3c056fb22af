/*
 * Checks shortestText against fixed texts and against std::to_chars, which must agree character
 * for character. The fixed cases cover both layouts: 2000 stays plain because 2e+03 is longer.
 */
#include "almanac/shortest_float.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace zkp {
namespace {

std::string reference(float v) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, v);
  return std::string(text, result.ptr);
}

// Copying the bytes reads the bit pattern as a float without breaking the aliasing rules.
float fromBits(std::uint32_t bits) {
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

TEST(ShortestText, GameValuesReadAsTheyShould) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{0, "0"},
               {3, "3"},
               {6.5f, "6.5"},
               {7, "7"},
               {4.833333f, "4.833333"},
               {0.1f, "0.1"},
               {-0.25f, "-0.25"},
               {2000, "2000"},
               {1e20f, "1e+20"},
               {1e-5f, "1e-05"},
               {123456789.0f, "123456792"},
               {std::numeric_limits<float>::denorm_min(), "1e-45"}};
  for (const auto& c : cases) EXPECT_EQ(shortestText(c.value), c.text) << c.text;
}

// Against the standard library's own shortest form, where it has one: at
// the edges of every binade, where the gaps change, and at random.
TEST(ShortestText, AgreesWithToChars) {
  int checked = 0;
  auto check = [&](std::uint32_t bits) {
    const float v = fromBits(bits);
    // Infinity minus infinity is NaN, which differs from 0, so this second test catches the
    // infinities.
    if (v != v || v - v != 0) return;  // NaN, infinity
    ASSERT_EQ(shortestText(v), reference(v)) << std::hex << bits;
    ++checked;
  };
  // Exponent 255 is left out, as it holds only infinities and NaNs.
  for (std::uint32_t e = 0; e < 255; ++e) {
    for (std::uint32_t m = 0; m < 48; ++m) {
      check(e << 23 | m);
      check(e << 23 | (0x7fffffu - m));
      check(0x80000000u | e << 23 | m);
    }
  }
  std::uint32_t x = 12345;
  for (int i = 0; i < 100000; ++i) {
    x = x * 1664525u + 1013904223u;
    check(x);
  }
  // The edge loops give 255 × 48 × 3 = 36720 checks, so passing this also needs most of the random
  // ones to have run and matched.
  EXPECT_GT(checked, 100000);
}

}  // namespace
}  // namespace zkp
