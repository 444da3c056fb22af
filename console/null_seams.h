#pragma once
// Seams that do nothing: a display that shows nothing (script mode) and a
// card store that keeps nothing (benchmarks, the soak's bot).

#include <cstdint>
#include <span>

#include "console/seams.h"

namespace zkp {

class NoDisplay : public Display {
 public:
  void present(const Screen&) override {}
  void bell() override {}
};

class NoCardStore : public CardStore {
 public:
  CardFault open(CardPlace) override { return CardFault::None; }
  CardFault truncate(CardPlace) override { return CardFault::None; }
  CardFault write(CardPlace, std::span<const std::uint8_t>) override { return CardFault::None; }
  CardFault close(CardPlace) override { return CardFault::None; }
  bool keepsBytes() const override { return false; }
};

}  // namespace zkp
