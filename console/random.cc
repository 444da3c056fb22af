#include "console/random.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace zkp {
namespace {

constexpr std::uint32_t kMask = 0xFFFFFF;

// The bit pattern of a value (std::bit_cast, which not every library has).
template <typename Bits, typename Value>
Bits bitsOf(Value v) {
  static_assert(sizeof(Bits) == sizeof(Value));
  Bits bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// |f * 100 - hundredths|, exact: f has 24 significant bits and 100 seven, so
// the product fits a double.
double errorOf(float f, std::int64_t hundredths) {
  return std::fabs(static_cast<double>(f) * 100.0 - static_cast<double>(hundredths));
}

}  // namespace

float secondsOfDay(TimeOfDay t) {
  const std::int64_t n = hundredthsOfDay(t);
  // Going through double first could round twice; settle on the nearest of
  // the float and its neighbours by exact error, ties to the even one.
  float best = static_cast<float>(static_cast<double>(n) / 100.0);
  for (float candidate : {std::nextafter(best, -INFINITY), std::nextafter(best, INFINITY)}) {
    const double e = errorOf(candidate, n);
    const double eb = errorOf(best, n);
    const bool even = (bitsOf<std::uint32_t>(candidate) & 1) == 0;
    if (e < eb || (e == eb && even)) best = candidate;
  }
  return best;
}

void Random::reseed(TimeOfDay t) {
  const auto bits = bitsOf<std::uint64_t>(static_cast<double>(secondsOfDay(t)));
  const auto w3 = static_cast<std::uint32_t>(bits >> 48) & 0xFFFF;
  const auto w2 = static_cast<std::uint32_t>(bits >> 32) & 0xFFFF;
  state_ = (state_ & 0xFF) | ((w2 ^ w3) << 8);
}

float Random::nextUniform() {
  state_ = (state_ * kMultiplier + kIncrement) & kMask;
  return static_cast<float>(state_) / 16777216.0f;
}

int Random::drawBelow(int n) {
  reseed(clock_.now());
  nextUniform();
  if (n <= 0) return 0;
  return static_cast<int>((static_cast<std::uint64_t>(state_) * static_cast<std::uint64_t>(n)) >>
                          24);
}

float Random::drawScaled(float x) {
  reseed(clock_.now());
  const float u = nextUniform();
  return static_cast<float>(static_cast<double>(u) * static_cast<double>(x));
}

}  // namespace zkp
