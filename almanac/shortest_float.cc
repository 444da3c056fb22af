#include "almanac/shortest_float.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/concat.h"

namespace zkp {
namespace {

// A decimal of p significant digits: digits × 10^(exponent - p + 1).
struct Decimal {
  std::string digits;  // p digits, the first not 0
  int exponent = 0;    // of the first digit
};

// The value rounded to p significant digits (printf rounds exactly).
// Texts given to strtof carry no decimal point, so no locale can bend them.
Decimal rounded(float value, int p) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*e", p - 1, static_cast<double>(value));
  Decimal d;
  const char* c = text;
  for (; *c != 'e'; ++c) {
    if (*c >= '0' && *c <= '9') d.digits += *c;  // whatever the locale's point
  }
  d.exponent = std::atoi(c + 1);
  return d;
}

// The decimal one unit of the last digit up or down, still p digits.
Decimal step(Decimal d, bool up) {
  const std::size_t p = d.digits.size();
  std::string& s = d.digits;
  std::size_t i = p;
  if (up) {
    while (i > 0 && s[i - 1] == '9') s[--i] = '0';
    if (i == 0) return Decimal{concat({"1", std::string(p - 1, '0')}), d.exponent + 1};
    ++s[i - 1];
  } else {
    while (i > 0 && s[i - 1] == '0') s[--i] = '9';
    --s[i - 1];
    if (s[0] == '0') return Decimal{std::string(p, '9'), d.exponent - 1};
  }
  return d;
}

bool readsBack(const Decimal& d, float value) {
  const std::string text =
      d.digits + "e" + std::to_string(d.exponent - static_cast<int>(d.digits.size()) + 1);
  return std::strtof(text.c_str(), nullptr) == value;
}

// The shortest decimal that reads back; of two, the nearer. The nearest
// decimal of p digits reads back whenever one does, except just above a
// power of two, where the gap below is half the gap above: then the one on
// the far side may.
Decimal shortest(float value) {
  for (int p = 1; p < 9; ++p) {
    Decimal near = rounded(value, p);
    if (readsBack(near, value)) return near;
    const double n =
        std::strtod((near.digits + "e" + std::to_string(near.exponent - p + 1)).c_str(), nullptr);
    Decimal far = step(near, n < static_cast<double>(value));
    if (readsBack(far, value)) return far;
  }
  return rounded(value, 9);  // nine digits always read back
}

// Plain digits. Where they would end in zeros filled in past the shortest
// digits, the value is a whole number and its exact digits are as short
// and nearer, so they are the ones written.
std::string plain(const Decimal& d, float value) {
  std::string s = d.digits;
  const int e = d.exponent;
  const int p = static_cast<int>(s.size());
  if (e < 0) return "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + s;
  if (e + 1 == p) return s;
  if (e + 1 > p) {
    char exact[48];
    std::snprintf(exact, sizeof exact, "%.0f", static_cast<double>(value));
    return exact;
  }
  const std::string_view digits = s;
  const std::size_t point = static_cast<std::size_t>(e) + 1;
  return concat({digits.substr(0, point), ".", digits.substr(point)});
}

std::string scientific(const Decimal& d) {
  std::string s = d.digits.substr(0, 1);
  if (d.digits.size() > 1) s += concat({".", std::string_view(d.digits).substr(1)});
  const int e = std::abs(d.exponent);
  s += d.exponent < 0 ? "e-" : "e+";
  if (e < 10) s += '0';
  return s + std::to_string(e);
}

}  // namespace

std::string shortestText(float value) {
  if (std::isnan(value)) return "nan";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  const float magnitude = std::fabs(value);
  Decimal d = shortest(magnitude);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  const std::string a = plain(d, magnitude);
  const std::string b = scientific(d);
  return sign + (b.size() < a.size() ? b : a);
}

}  // namespace zkp
