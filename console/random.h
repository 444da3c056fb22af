#pragma once
// The game's one generator: a 24-bit linear congruential generator whose
// bits 8 to 23 are overwritten from the time of day before every draw, so
// outcomes depend on when keys are pressed.

#include <cstdint>

#include "console/seams.h"

namespace zkp {

class Random {
 public:
  static constexpr std::uint32_t kStart = 0x050000;
  static constexpr std::uint32_t kMultiplier = 0xFD43FD;
  static constexpr std::uint32_t kIncrement = 0xC39EC3;

  explicit Random(Clock& clock, std::uint32_t state = kStart) : clock_(clock), state_(state) {}
  virtual ~Random() = default;

  // Each draw reseeds from the clock first. Tests may override the draws
  // to give chosen outcomes.
  // 0 to n - 1 (0 when n is 0 or less).
  virtual int drawBelow(int n);
  // 1 to n.
  int drawOneTo(int n) { return drawBelow(n) + 1; }
  // u * x rounded to single precision: 0 up to, not including, x (x >= 0).
  virtual float drawScaled(float x);

  // The reseed and the step on their own; the draws above use them.
  void reseed(TimeOfDay t);
  float nextUniform();

  std::uint32_t state() const { return state_; }

 private:
  Clock& clock_;
  std::uint32_t state_;
};

// The clock value T: seconds since midnight, rounded to single precision.
float secondsOfDay(TimeOfDay t);

}  // namespace zkp
