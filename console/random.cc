#include "console/random.h"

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

}  // namespace

float secondsOfDay(TimeOfDay t) {
  const std::int64_t n = hundredthsOfDay(t);
  // A day has fewer than 2^24 hundredths, so n and 100 are exact floats, and
  // one single-precision division rounds n / 100 once: to the nearest
  // float, ties to the even one.
  return static_cast<float>(n) / 100.0f;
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
