/*
 * Wraps a card store so that each step first asks the session for a journal fault to replay, and
 * reports a fault of its own to the session.
 */
#include "replay/journal_card_store.h"

namespace zkp {

template <typename Step>
CardFault JournalCardStore::run(CardPlace place, CardStep step, Step&& inner) {
  if (step == CardStep::Open) faulted_ = false;
  // After a show's first fault its later steps go straight to the inner store, so the journal
  // holds at most one fault per opening.
  if (faulted_) return inner();
  if (const std::optional<CardFault> replayed =
          session_.replayedFault(cardPlaceName(place), step)) {
    faulted_ = true;
    // A close counts as done whatever it reports: the file is let go.
    if (step == CardStep::Close) inner();
    return *replayed;
  }
  const CardFault f = inner();
  if (f != CardFault::None) {
    faulted_ = true;
    session_.cardFaulted(cardPlaceName(place), step, f);
  }
  return f;
}

CardFault JournalCardStore::open(CardPlace place) {
  return run(place, CardStep::Open, [&] { return inner_.open(place); });
}

CardFault JournalCardStore::truncate(CardPlace place) {
  return run(place, CardStep::Empty, [&] { return inner_.truncate(place); });
}

CardFault JournalCardStore::write(CardPlace place, std::span<const std::uint8_t> bytes) {
  return run(place, CardStep::Write, [&] { return inner_.write(place, bytes); });
}

CardFault JournalCardStore::close(CardPlace place) {
  const CardFault f = run(place, CardStep::Close, [&] { return inner_.close(place); });
  // The close may succeed after an earlier step failed, so faulted_ is checked as well.
  if (f == CardFault::None && !faulted_) session_.cardClosed();
  return f;
}

}  // namespace zkp
