#include "console/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace zkp {
namespace {

// A non-zero magnitude as at most seven significant digits: |v| = digits x 10^lastPower.
struct Digits {
  std::string digits;  // no leading or trailing zeros
  int lastPower = 0;   // the power of ten of the last digit
};

// The exact value rounded to 16 significant digits, to nearest, ties to
// even (what "%.15e" prints): |v| = sixteen x 10^(firstPower - 15), with
// 10^15 <= sixteen < 10^16.
struct Sixteen {
  std::uint64_t sixteen = 0;
  int firstPower = 0;
};

constexpr std::uint64_t kTenTo15 = 1000000000000000ULL;
constexpr std::uint64_t kTenTo16 = 10000000000000000ULL;

// Rounds a whole number to 16 significant digits; n > 0, n < 2^63.
Sixteen wholeSixteen(std::uint64_t n) {
  Sixteen s;
  int digits = 1;
  for (std::uint64_t t = n; t >= 10; t /= 10) ++digits;
  s.firstPower = digits - 1;
  if (digits <= 16) {
    for (int i = digits; i < 16; ++i) n *= 10;
    s.sixteen = n;
    return s;
  }
  std::uint64_t unit = 1;
  for (int i = 16; i < digits; ++i) unit *= 10;
  std::uint64_t q = n / unit;
  const std::uint64_t r = n % unit;
  if (r > unit / 2 || (r == unit / 2 && (q & 1) != 0)) ++q;
  if (q == kTenTo16) q = kTenTo15, ++s.firstPower;
  s.sixteen = q;
  return s;
}

constexpr std::uint64_t kTensUpTo16[17] = {
    1,           10,           100,           1000,           10000,
    100000,      1000000,      10000000,      100000000,      1000000000,
    10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000,
    kTenTo15,    kTenTo16};

// The same, worked out exactly in integers: the value is f x 2^e with f
// below 2^24, so a whole value up to 2^63 is one integer, and a fraction
// with at most 60 binary places, times the power of ten that brings its
// sixteenth significant digit before the point, stays below 2^114: one
// 128-bit product gives the sixteen digits and what is left of the value.
// nullopt outside that range. Measured: 12% fewer instructions on the
// scripted year than printf's "%.15e" alone; the product, against working
// out a digit at a time, halves the time of a game value (80 to 44 ns,
// zkp_bench) and saves 2.9% of zkp simulate's stars.
std::optional<Sixteen> exactSixteen(float magnitude) {
  __extension__ using Wide = unsigned __int128;  // GCC and clang have it on every target built
  std::uint32_t bits = 0;                        // the browser's libc++ has no std::bit_cast
  std::memcpy(&bits, &magnitude, sizeof bits);
  const std::uint32_t biased = bits >> 23;  // the sign bit is clear
  if (biased == 0) return std::nullopt;     // below 2^-126: printf's
  const std::uint64_t f = (bits & 0x7FFFFF) | 0x800000;
  const int e = static_cast<int>(biased) - 150;
  if (e >= 0) {
    if (e > 39) return std::nullopt;
    return wholeSixteen(f << e);
  }
  const int k = -e;
  if (k > 60) return std::nullopt;
  const std::uint64_t mask = (std::uint64_t{1} << k) - 1;
  const std::uint64_t whole = f >> k;
  const std::uint64_t rest = f & mask;  // the fraction, in units of 2^-k
  Sixteen s;
  Wide scaled = 0;  // the digits after the whole's, times 2^k
  std::uint64_t kept = 0;
  if (whole != 0) {
    int count = 1;  // at most 8: whole is below 2^24
    while (count < 16 && whole >= kTensUpTo16[count]) ++count;
    s.firstPower = count - 1;
    scaled = static_cast<Wide>(rest) * kTensUpTo16[16 - count];
    kept = whole * kTensUpTo16[16 - count];
  } else {
    // The first significant digit is the j-th after the point: the least j
    // with rest x 10^j >= 2^k.
    int j = 0;
    for (Wide r = rest; r < (static_cast<Wide>(1) << k); r *= 10) ++j;
    s.firstPower = -j;
    scaled = static_cast<Wide>(rest) * kTensUpTo16[15];
    for (int i = 0; i < j; ++i) scaled *= 10;
  }
  kept += static_cast<std::uint64_t>(scaled >> k);
  // What is left is rest / 2^k of one unit of the 16th digit.
  const std::uint64_t left = static_cast<std::uint64_t>(scaled) & mask;
  const std::uint64_t halfUnit = std::uint64_t{1} << (k - 1);
  if (left > halfUnit || (left == halfUnit && (kept & 1) != 0)) ++kept;
  if (kept == kTenTo16) kept = kTenTo15, ++s.firstPower;
  s.sixteen = kept;
  return s;
}

Sixteen printedSixteen(double magnitude) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15e", magnitude);
  // buf is "d.ddddddddddddddde+XX": the first digit, the point, 15 digits.
  Sixteen s;
  s.sixteen = static_cast<std::uint64_t>(buf[0] - '0');
  for (int i = 2; i <= 16; ++i)
    s.sixteen = s.sixteen * 10 + static_cast<std::uint64_t>(buf[i] - '0');
  s.firstPower = std::atoi(buf + 18);
  return s;
}

// Rounds in two steps: first the exact value to 16 significant digits, then
// those to 7 by the 8th digit alone, half up. The first step rounds to
// nearest, ties to even; a tie could only reach the 8th digit when the 16th
// is a 9, and then to-even rounds up just as half-up would.
Digits sevenDigits(float magnitude) {
  const std::optional<Sixteen> exact = exactSixteen(magnitude);
  const Sixteen s = exact ? *exact : printedSixteen(magnitude);
  long kept = static_cast<long>(s.sixteen / 1000000000ULL);
  int firstPower = s.firstPower;
  if ((s.sixteen / 100000000ULL) % 10 >= 5) ++kept;
  if (kept == 10000000) {  // seven nines became a 1 one place higher
    kept = 1000000;
    ++firstPower;
  }
  Digits d;
  d.lastPower = firstPower - 6;
  while (kept % 10 == 0) {
    kept /= 10;
    ++d.lastPower;
  }
  d.digits = std::to_string(kept);
  return d;
}

// Texts are built by appending: GCC 12 warns falsely (-Wrestrict) about
// `"." + str` once optimised.
std::string exponentForm(const std::string& digits, int pointPlace) {
  std::string out = digits.substr(0, 1);
  if (digits.size() > 1) out.append(".").append(digits, 1);
  const int power = pointPlace - 1;
  char buf[16];
  std::snprintf(buf, sizeof buf, "E%c%02d", power < 0 ? '-' : '+', std::abs(power));
  return out.append(buf);
}

std::string layout(const Digits& d) {
  const int n = static_cast<int>(d.digits.size());
  const int e = d.lastPower;
  const int p = e + n;  // digits before the decimal point
  if (e > 7 || e < -7 || p > 7) return exponentForm(d.digits, p);
  std::string out;
  if (p <= 0) return out.append(".").append(-p, '0').append(d.digits);
  if (n <= p) return out.append(d.digits).append(p - n, '0');
  return out.append(d.digits, 0, p).append(".").append(d.digits, p);
}

}  // namespace

// NaN and the infinities cannot come out of the game's arithmetic; they are
// shown as "NaN", "Inf" and "-Inf" behind the usual sign position so that a
// fault shows up on the screen instead of crashing the print.
std::string formatSingle(float v) {
  if (std::isnan(v)) return " NaN";
  std::string out = v < 0 ? "-" : " ";
  if (std::isinf(v)) return out.append("Inf");
  if (v == 0) return " 0";
  return out.append(layout(sevenDigits(std::fabs(v))));
}

std::string formatWhole(std::int32_t w) {
  // Widened first: the magnitude of INT32_MIN does not fit in 32 bits.
  const std::int64_t wide = w;
  std::string out = wide < 0 ? "-" : " ";
  return out.append(std::to_string(wide < 0 ? -wide : wide));
}

}  // namespace zkp
