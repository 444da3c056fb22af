#include "tools/exact_decimal.h"

#include <array>
#include <cassert>

namespace zkp::tools {
namespace {

// A non-negative whole number in base 10^9, least significant limb first.
// The largest needed is 2^24 x 5^149, 112 digits: 13 limbs.
class BigDecimal {
 public:
  explicit BigDecimal(std::uint32_t v) {
    limbs_[0] = v % kBase;
    limbs_[1] = v / kBase;
    size_ = limbs_[1] == 0 ? 1 : 2;
  }

  // Multiplies by f, which must be below 2^32.
  void multiply(std::uint64_t f) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < size_; ++i) {
      const std::uint64_t product = limbs_[i] * f + carry;
      limbs_[i] = static_cast<std::uint32_t>(product % kBase);
      carry = product / kBase;
    }
    while (carry != 0) {
      assert(size_ < limbs_.size());
      limbs_[size_++] = static_cast<std::uint32_t>(carry % kBase);
      carry /= kBase;
    }
  }

  std::string text() const {
    std::string out;
    out.reserve(size_ * 9);
    for (std::size_t i = size_; i-- > 0;) {
      char limb[9];
      std::uint64_t v = limbs_[i];
      for (int k = 8; k >= 0; --k, v /= 10) limb[k] = static_cast<char>('0' + v % 10);
      out.append(limb, 9);
    }
    const std::size_t lead = out.find_first_not_of('0');
    return lead == std::string::npos ? "0" : out.substr(lead);
  }

 private:
  static constexpr std::uint64_t kBase = 1000000000;
  std::array<std::uint64_t, 16> limbs_{};
  std::size_t size_ = 1;
};

constexpr std::uint64_t kFiveTo13 = 1220703125;  // the largest power of 5 below 2^31

// D x 10^E as the console lays it out; P digits stand before the point.
// Texts are built by appending: GCC 12 warns falsely (-Wrestrict) about
// `"." + str` once optimised.
std::string layout(const std::string& d, int e) {
  const int n = static_cast<int>(d.size());
  const int p = e + n;
  std::string out;
  if (e > 7 || e < -7 || p > 7) {
    out.append(d, 0, 1);
    if (n > 1) out.append(".").append(d, 1);
    const int power = p - 1;
    out.append(power < 0 ? "E-" : "E+");
    const std::string size = std::to_string(power < 0 ? -power : power);
    return out.append(size.size() < 2 ? "0" : "").append(size);
  }
  if (p <= 0) return out.append(".").append(static_cast<std::size_t>(-p), '0').append(d);
  if (n <= p) return out.append(d).append(static_cast<std::size_t>(p - n), '0');
  return out.append(d, 0, static_cast<std::size_t>(p))
      .append(".")
      .append(d, static_cast<std::size_t>(p));
}

}  // namespace

ExactDecimal exactDecimal(std::uint32_t bits) {
  const std::uint32_t field = (bits >> 23) & 0xFF;
  const std::uint32_t fraction = bits & 0x7FFFFF;
  assert(field != 0xFF);
  // |v| = m x 2^e exactly.
  const std::uint32_t m = field == 0 ? fraction : fraction | 0x800000;
  int e = field == 0 ? -149 : static_cast<int>(field) - 150;
  BigDecimal n(m);
  ExactDecimal out;
  if (e >= 0) {
    for (; e >= 29; e -= 29) n.multiply(std::uint64_t{1} << 29);
    n.multiply(std::uint64_t{1} << e);
  } else {
    // m x 2^e = m x 5^-e x 10^e.
    out.lastPower = e;
    for (e = -e; e >= 13; e -= 13) n.multiply(kFiveTo13);
    for (; e > 0; --e) n.multiply(5);
  }
  out.digits = n.text();
  return out;
}

std::string referenceText(std::uint32_t bits) {
  const ExactDecimal exact = exactDecimal(bits);
  if (exact.digits == "0") return " 0";
  const std::string sign = (bits >> 31) != 0 ? "-" : " ";
  // firstPower: the power of ten of the leading digit.
  int firstPower = exact.lastPower + static_cast<int>(exact.digits.size()) - 1;
  std::string first17 = exact.digits.substr(0, 17);
  first17.resize(17, '0');
  // 16 significant digits, half up on the 17th.
  std::uint64_t x = std::stoull(first17.substr(0, 16));
  if (first17[16] >= '5' && ++x == 10000000000000000ULL) {
    x = 1000000000000000ULL;
    ++firstPower;
  }
  // Then 7, half up on the 8th.
  std::uint64_t y = x / 1000000000;
  if ((x / 100000000) % 10 >= 5 && ++y == 10000000) {
    y = 1000000;
    ++firstPower;
  }
  int lastPower = firstPower - 6;
  for (; y % 10 == 0; y /= 10) ++lastPower;
  return sign + layout(std::to_string(y), lastPower);
}

}  // namespace zkp::tools
