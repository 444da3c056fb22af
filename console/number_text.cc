#include "console/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zkp {
namespace {

// A non-zero magnitude as at most seven significant digits: |v| = digits x 10^lastPower.
struct Digits {
  std::string digits;  // no leading or trailing zeros
  int lastPower = 0;   // the power of ten of the last digit
};

// Rounds in two steps: first the exact value to 16 significant digits, then
// those to 7 by the 8th digit alone, half up. "%.15e" rounds the exact binary
// value to nearest, ties to even; a tie could only reach the 8th digit when
// the 16th is a 9, and then to-even rounds up just as half-up would.
Digits sevenDigits(double magnitude) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15e", magnitude);
  // buf is "d.ddddddddddddddde+XX": the first digit, the point, 15 digits.
  long kept = buf[0] - '0';
  for (int i = 2; i <= 7; ++i) kept = kept * 10 + (buf[i] - '0');
  int firstPower = std::atoi(buf + 18);
  if (buf[8] >= '5') ++kept;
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
  return out.append(layout(sevenDigits(std::fabs(static_cast<double>(v)))));
}

std::string formatWhole(std::int32_t w) {
  // Widened first: the magnitude of INT32_MIN does not fit in 32 bits.
  const std::int64_t wide = w;
  std::string out = wide < 0 ? "-" : " ";
  return out.append(std::to_string(wide < 0 ? -wide : wide));
}

}  // namespace zkp
