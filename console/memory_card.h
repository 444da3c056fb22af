#pragma once
// The card file of a run that only reads (a replay, the almanac): the card
// is made as the game makes it, but kept in memory, so the run writes no
// Show.html over the player's own and works where nothing can be written.
// It never fails; the faults a journal recorded come from the journal.

#include <cstdint>
#include <span>
#include <string>

#include "console/seams.h"

namespace zkp {

class MemoryCard : public CardStore {
 public:
  CardFault open(CardPlace) override { return CardFault::None; }
  CardFault truncate(CardPlace) override {
    bytes_.clear();
    return CardFault::None;
  }
  CardFault write(CardPlace, std::span<const std::uint8_t> bytes) override {
    bytes_.append(bytes.begin(), bytes.end());
    return CardFault::None;
  }
  CardFault close(CardPlace) override { return CardFault::None; }

  // The card as the game has made it so far: the last show's, or empty.
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace zkp
