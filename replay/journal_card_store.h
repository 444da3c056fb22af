#pragma once
// The card file of a run that keeps or replays a journal. A fault of the
// card file is a part of the game as much as a key press: a live run
// records it where it came, and a replay gives the recorded fault to the
// same step of the same card operation, so that a career that met one
// replays to the same end. Every card closed makes the journal safe on disk.

#include <span>

#include "console/seams.h"
#include "replay/journal.h"

namespace zkp {

class JournalCardStore : public CardStore {
 public:
  JournalCardStore(CardStore& inner, JournalSession& session) : inner_(inner), session_(session) {}

  // A fault is recorded, and replayed, with the name of the card operation
  // that the call serves (cardPlaceName) and the call's step.
  CardFault open(CardPlace place) override;
  CardFault truncate(CardPlace place) override;
  CardFault write(CardPlace place, std::span<const std::uint8_t> bytes) override;
  CardFault close(CardPlace place) override;

 private:
  template <typename Step>
  CardFault run(CardPlace place, CardStep step, Step&& inner);

  CardStore& inner_;
  JournalSession& session_;
  // A fault came since the card was opened: the console abandons the file,
  // and what that gives is no new fault.
  bool faulted_ = false;
};

}  // namespace zkp
