/*
 * Passes each card operation to an inner store through run(), where the session may supply a fault
 * in its place or is told of a real one; only the first fault since an open counts.
 */
#include "platform/journal_card_store.h"

#include "console/console.h"

namespace zkp {

std::string_view JournalCardStore::place() const {
  return console_ != nullptr ? console_->cardPlace() : "openCard";
}

template <typename Step>
CardFault JournalCardStore::run(CardStep step, Step&& inner) {
  // Must come before the next test, or the last card's fault would carry over to this one.
  if (step == CardStep::Open) faulted_ = false;
  // If a write and then the close fail, only the write's fault is recorded.
  if (faulted_) return inner();
  if (const std::optional<CardFault> replayed = session_.replayedFault(place(), step)) {
    faulted_ = true;
    // A close counts as done whatever it reports: the file is let go.
    if (step == CardStep::Close) inner();
    return *replayed;
  }
  const CardFault f = inner();
  if (f != CardFault::None) {
    faulted_ = true;
    session_.cardFaulted(place(), step, f);
  }
  return f;
}

CardFault JournalCardStore::open() {
  return run(CardStep::Open, [&] { return inner_.open(); });
}

CardFault JournalCardStore::truncate() {
  return run(CardStep::Empty, [&] { return inner_.truncate(); });
}

CardFault JournalCardStore::write(std::span<const std::uint8_t> bytes) {
  return run(CardStep::Write, [&] { return inner_.write(bytes); });
}

CardFault JournalCardStore::close() {
  const CardFault f = run(CardStep::Close, [&] { return inner_.close(); });
  // After a failed write, a close can still return None; faulted_ then withholds cardClosed().
  if (f == CardFault::None && !faulted_) session_.cardClosed();
  return f;
}

}  // namespace zkp
