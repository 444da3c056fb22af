#include "replay/journal.h"

#include <cstdint>

#include "console/console.h"

namespace zkp {
namespace {

// The time from `from` to `to` in hundredths. A reading that goes back more
// than half a day has passed midnight; one that goes back less (the clock
// was set back) counts as no time.
std::int64_t gapOf(TimeOfDay from, TimeOfDay to) {
  std::int64_t gap = hundredthsOfDay(to) - hundredthsOfDay(from);
  if (gap < -kHundredthsPerDay / 2) gap += kHundredthsPerDay;
  return gap < 0 ? 0 : gap;
}

// What a replayed event is, for the error line of one that does not fit.
std::string whatIs(const JournalEvent& e) {
  switch (e.kind) {
    case JournalEvent::Kind::Key: return "a key press";
    case JournalEvent::Kind::Clock: return "a clock reading";
    case JournalEvent::Kind::Fault: return "a card-file fault";
    case JournalEvent::Kind::Session:
    case JournalEvent::Kind::Back: break;
  }
  return "another event";
}

}  // namespace

JournalSession::JournalSession(const Setup& setup) : setup_(setup), replaying_(setup_.journalled) {
  if (setup_.replay != nullptr) setup_.replay->restart();
}

Key JournalSession::nextKey() {
  if (error_ || stopped_ || recordFailed_) return Key::none();
  if (replaying_) {
    if (const JournalEvent* e = nextReplayed()) {
      if (e->kind != JournalEvent::Kind::Key) {
        fail("the game waits for a key here, but the journal has " + whatIs(*e));
        return Key::none();
      }
      pace(e->time);
      if (setup_.pacer != nullptr && !setup_.pacer->waitUntil(elapsed_)) {
        stopped_ = true;
        return Key::none();
      }
      const Key key = e->key;
      take();
      return key;
    }
    if (error_) return Key::none();
    // A game that met a card fault of the journal ends with it: a resumed
    // run goes back before that show instead of going on live here.
    if (faultReplayed_ || setup_.liveKeys == nullptr || !goLive(true)) return Key::none();
  }
  if (setup_.liveKeys == nullptr) return Key::none();
  const Key key = setup_.liveKeys->next();
  // With nothing to record the clock is not read: a key takes no reading.
  if (!key.isNone() && setup_.recorder != nullptr &&
      !record({JournalEvent::Kind::Key, setup_.liveClock->now(), key})) {
    return Key::none();
  }
  return key;
}

TimeOfDay JournalSession::reading() {
  // Where no reading can be given the game ends at once, before it can
  // draw or show anything that the journal does not hold.
  if (error_ || recordFailed_) throw ProgramEnd{};
  if (replaying_) {
    if (const JournalEvent* e = nextReplayed()) {
      if (e->kind != JournalEvent::Kind::Clock) {
        fail("the game reads the clock here, but the journal has " + whatIs(*e));
        throw ProgramEnd{};
      }
      const TimeOfDay t = e->time;
      take();
      return t;
    }
    if (error_) throw ProgramEnd{};
    // A journal cut inside a burst of draws ends a replay there.
    if (setup_.liveKeys == nullptr || !goLive(false)) throw ProgramEnd{};
  }
  const TimeOfDay t = setup_.liveClock->now();
  if (!record({JournalEvent::Kind::Clock, t, {}})) throw ProgramEnd{};
  return t;
}

void JournalSession::discardTypeAhead() {
  // Only the closing key wait of a game that is ending discards keys.
  discarded_ = true;
  // Replayed keys were given one at a time, as the game asked for them.
  if (!replaying_ && setup_.liveKeys != nullptr) setup_.liveKeys->discardTypeAhead();
}

void JournalSession::waitBegins(bool answer) {
  if (!replaying_ || discarded_) return;
  const JournalEvent* e = ahead();
  lastWait_ = e != nullptr ? std::optional<int>(e->line) : std::nullopt;
  if (answer) lastAnswer_ = lastWait_;
}

std::optional<CardFault> JournalSession::replayedFault(std::string_view place, CardStep step) {
  if (!replaying_ || error_) return std::nullopt;
  if (step == CardStep::Open) answerBeforeCard_ = lastAnswer_;
  const JournalEvent* e = nextReplayed();
  if (e == nullptr || e->kind != JournalEvent::Kind::Fault || e->place != place ||
      e->step != step) {
    return std::nullopt;
  }
  const CardFault fault = e->fault;
  take();
  faultReplayed_ = true;
  return fault;
}

void JournalSession::cardFaulted(std::string_view place, CardStep step, CardFault fault) {
  if (error_ || recordFailed_) return;
  const JournalEvent event = JournalEvent::cardFault(fault, place, step);
  if (replaying_) {
    // The file fails now where it did not when the journal was played.
    const std::string what = "the card file fails here (" + std::string(cardFaultMessage(fault)) +
                             " in " + std::string(place) + "), but the journal has no such fault";
    if (nextReplayed() != nullptr) {
      fail(what);
      return;
    }
    if (error_) return;
    // At the journal's very end, the fault is the next live event.
    if (setup_.liveKeys == nullptr || !goLive(false)) {
      error_ = JournalError{lastLine_, what};
      return;
    }
  }
  record(event);
}

void JournalSession::cardClosed() {
  if (!replaying_) sync();
}

void JournalSession::sync() {
  if (setup_.recorder != nullptr && !recordFailed_ && !setup_.recorder->sync()) {
    recordFailed_ = true;
  }
}

// The next event of the replay, not yet taken; null at the replay's end
// (the journal's, or where it stops short of the events taken back) and
// where the journal cannot be read after all (error_ then says why).
const JournalEvent* JournalSession::ahead() {
  if (!aheadRead_ && !error_) {
    aheadRead_ = true;
    ahead_.reset();
    if (setup_.replay != nullptr) ahead_ = setup_.replay->next();
    if (!ahead_ && setup_.replay != nullptr) error_ = setup_.replay->error();
    if (ahead_ && setup_.takeBackFrom != 0 && ahead_->line >= setup_.takeBackFrom) ahead_.reset();
  }
  return aheadRead_ && ahead_ ? &*ahead_ : nullptr;
}

void JournalSession::take() {
  lastLine_ = ahead_->line;
  aheadRead_ = false;
}

const JournalEvent* JournalSession::nextReplayed() {
  const JournalEvent* e = ahead();
  for (; e != nullptr && e->kind == JournalEvent::Kind::Session; e = ahead()) {
    paceMark_ = e->time;  // no time passes between sessions
    take();
  }
  return e;
}

bool JournalSession::goLive(bool inWait) {
  replaying_ = false;
  if (setup_.takeBackFrom != 0 &&
      !record({JournalEvent::Kind::Back, {}, {}, setup_.takeBackFrom})) {
    return false;
  }
  if (!record({JournalEvent::Kind::Session, setup_.liveClock->now(), {}})) return false;
  sync();
  if (recordFailed_) return false;
  for (LiveListener* listener : listeners_) listener->goneLive(inWait);
  return true;
}

bool JournalSession::record(const JournalEvent& event) {
  if (setup_.recorder == nullptr || setup_.recorder->record(event)) return true;
  recordFailed_ = true;
  return false;
}

void JournalSession::fail(const std::string& message) {
  error_ = JournalError{ahead_->line, message};
}

void JournalSession::pace(TimeOfDay t) {
  if (paceMark_) elapsed_ += static_cast<double>(gapOf(*paceMark_, t)) / 100.0;
  paceMark_ = t;
}

void JournalSession::gameEnded() {
  if (error_ || stopped_ || recordFailed_) return;
  if (!replaying_) return sync();
  if (nextReplayed() != nullptr) {
    fail("the journal goes on after the game has ended");
  } else if (!error_ && setup_.liveKeys != nullptr) {
    endingWait_ = faultReplayed_ ? answerBeforeCard_ : lastWait_;
  }
}

}  // namespace zkp
