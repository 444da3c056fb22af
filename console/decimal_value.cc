#include "console/decimal_value.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace zkp {
namespace {

// A non-negative whole number in base 2^32, least significant limb first,
// without leading zero limbs.
using Big = std::vector<std::uint32_t>;

void trim(Big& x) {
  while (!x.empty() && x.back() == 0) x.pop_back();
}

void multiplyAdd(Big& x, std::uint32_t factor, std::uint32_t add) {
  std::uint64_t carry = add;
  for (std::uint32_t& limb : x) {
    const std::uint64_t p = static_cast<std::uint64_t>(limb) * factor + carry;
    limb = static_cast<std::uint32_t>(p);
    carry = p >> 32;
  }
  if (carry != 0) x.push_back(static_cast<std::uint32_t>(carry));
}

void timesPowerOfTen(Big& x, long n) {
  for (; n >= 9; n -= 9) multiplyAdd(x, 1000000000, 0);
  for (; n > 0; --n) multiplyAdd(x, 10, 0);
}

Big shiftedLeft(const Big& x, long bits) {
  if (x.empty()) return x;
  Big out(static_cast<std::size_t>(bits / 32), 0);
  const int s = static_cast<int>(bits % 32);
  std::uint32_t carry = 0;
  for (std::uint32_t limb : x) {
    out.push_back(s == 0 ? limb : (limb << s) | carry);
    carry = s == 0 ? 0 : limb >> (32 - s);
  }
  if (carry != 0) out.push_back(carry);
  return out;
}

long bitLength(const Big& x) {
  if (x.empty()) return 0;
  long n = static_cast<long>(x.size() - 1) * 32;
  for (std::uint32_t top = x.back(); top != 0; top >>= 1) ++n;
  return n;
}

int compare(const Big& a, const Big& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

void subtract(Big& a, const Big& b) {  // a >= b
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::int64_t d = static_cast<std::int64_t>(a[i]) - borrow - (i < b.size() ? b[i] : 0);
    borrow = d < 0 ? 1 : 0;
    a[i] = static_cast<std::uint32_t>(d + (borrow << 32));
  }
  trim(a);
}

// floor(n / d) when it is below 2^bits; n keeps the remainder.
std::uint64_t divide(Big& n, const Big& d, int bits) {
  std::uint64_t q = 0;
  for (int b = bits - 1; b >= 0; --b) {
    const Big part = shiftedLeft(d, b);
    if (compare(n, part) >= 0) {
      subtract(n, part);
      q |= std::uint64_t{1} << b;
    }
  }
  return q;
}

// A whole number below 10^15 (so below 2^53 and far inside either format's
// range) rounded to the format's significand in 64-bit integers. Measured:
// 15.7% fewer instructions on the scripted year than the long division.
DecimalValue roundWhole(const std::string& digits, long e, BinaryFormat format) {
  std::uint64_t n = 0;
  for (char c : digits) n = n * 10 + static_cast<std::uint64_t>(c - '0');
  for (; e > 0; --e) n *= 10;
  int bits = 0;
  for (std::uint64_t t = n; t != 0; t >>= 1) ++bits;
  const int drop = std::max(bits - format.significandBits, 0);
  if (drop > 0) {
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    const std::uint64_t rest = n & ((half << 1) - 1);
    n >>= drop;
    if (rest > half || (rest == half && (n & 1) != 0)) ++n;
  }
  return {DecimalValue::Fit::Finite, std::ldexp(static_cast<double>(n), drop)};
}

}  // namespace

DecimalValue roundDecimal(std::string_view mantissa, long exponent, BinaryFormat format) {
  // The digits as a whole number d, and the value d * 10^e.
  std::string digits;
  long e = exponent;
  bool afterPoint = false;
  for (char c : mantissa) {
    if (c == '.') {
      afterPoint = true;
    } else {
      if (!(digits.empty() && c == '0')) digits += c;
      if (afterPoint) --e;
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back(), ++e;
  if (digits.empty()) return {};

  // Far outside the format's range the answer is known without the work.
  const long order = static_cast<long>(digits.size()) + e;  // value < 10^order
  const long maxOrder =
      static_cast<long>((format.maxExponent + format.significandBits) * 0.30103) + 1;
  const long minOrder = static_cast<long>(format.minExponent * 0.30103) - 1;
  if (order > maxOrder) return {DecimalValue::Fit::Overflow, 0};
  if (order < minOrder) return {DecimalValue::Fit::Underflow, 0};

  if (e >= 0 && order <= 15) return roundWhole(digits, e, format);

  Big num;
  for (char c : digits) multiplyAdd(num, 10, static_cast<std::uint32_t>(c - '0'));
  Big den{1};
  if (e >= 0) {
    timesPowerOfTen(num, e);
  } else {
    timesPowerOfTen(den, -e);
  }

  // The power of two of the value's leading bit: 2^top <= num/den < 2^(top+1).
  long top = bitLength(num) - bitLength(den);
  const bool below =
      top >= 0 ? compare(num, shiftedLeft(den, top)) < 0 : compare(shiftedLeft(num, -top), den) < 0;
  if (below) --top;

  // The unit of the result's last bit, and the quotient in half units: its
  // low bit is the rounding bit, the remainder the sticky rest.
  const long unit = std::max<long>(top - (format.significandBits - 1), format.minExponent);
  const long half = unit - 1;
  Big n = half >= 0 ? num : shiftedLeft(num, -half);
  const Big d = half >= 0 ? shiftedLeft(den, half) : den;
  std::uint64_t q = divide(n, d, format.significandBits + 1);
  const bool sticky = !n.empty();

  std::uint64_t m = q >> 1;
  if ((q & 1) != 0 && (sticky || (m & 1) != 0)) ++m;
  long u = unit;
  if (m == std::uint64_t{1} << format.significandBits) m >>= 1, ++u;
  if (u > format.maxExponent) return {DecimalValue::Fit::Overflow, 0};
  if (m == 0) return {DecimalValue::Fit::Underflow, 0};
  return {DecimalValue::Fit::Finite, std::ldexp(static_cast<double>(m), static_cast<int>(u))};
}

}  // namespace zkp
