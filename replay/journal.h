#pragma once
// The journal between the game and its inputs. Every key press and every
// clock reading of a game goes through one JournalSession, which can first
// replay a journal's events, checking that each is what the game asks for
// (a key where it waits, a reading where it draws), then go on live with
// the real keyboard and clock, recording each live event.
//
// Replayed, a journal gives the game the same inputs in the same order, so
// the same screens, card file and state follow, draw for draw.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "replay/journal_file.h"
#include "replay/journal_format.h"

namespace zkp {

// Paces a replay to its recorded times.
class Pacer {
 public:
  virtual ~Pacer() = default;
  // Waits until `seconds` of the journal's time have passed since the
  // replay began. False when the player asked the replay to stop first.
  virtual bool waitUntil(double seconds) = 0;
};

// Told once when a session stops replaying and goes on live.
class LiveListener {
 public:
  virtual ~LiveListener() = default;
  // `inWait`: the game was waiting for a key (rather than drawing) when the
  // journal ran out.
  virtual void goneLive(bool inWait) = 0;
};

class JournalSession {
 public:
  struct Setup {
    // A journalled run (one that keeps a journal or replays one) begins by
    // replaying the events of `replay` (none where it is null; each event
    // with its line in the file, for the error line), read from their first
    // as the game asks for them, and marks its going live with a session
    // event. A run that is not journalled is live from the start.
    JournalEvents* replay = nullptr;
    bool journalled = false;
    Keyboard* liveKeys = nullptr;         // null: the run ends with the replay
    Clock* liveClock = nullptr;           // required when liveKeys is set
    JournalRecorder* recorder = nullptr;  // null: live events are not kept
    Pacer* pacer = nullptr;               // null: the replay does not wait
    // Not 0: the replay stops short of the events from this line on, and
    // going live first records that they are taken back.
    int takeBackFrom = 0;
  };

  explicit JournalSession(const Setup& setup);

  // What the console and the generator are given. A run with no journal to
  // replay or keep is given the live keyboard and clock themselves: there is
  // nothing to check or record, so a key or a reading costs no more than
  // without a journal (measured: 9.4% fewer instructions on the scripted year).
  Keyboard& keyboard() {
    if (passesThrough()) return *setup_.liveKeys;
    return keys_;
  }
  Clock& clock() {
    if (passesThrough()) return *setup_.liveClock;
    return readings_;
  }

  void addListener(LiveListener& listener) { listeners_.push_back(&listener); }

  // Told where each wait of the game begins, before its first key (see
  // WaitMarks); `answer`: the wait is for a typed answer.
  void waitBegins(bool answer);

  // The card file, through JournalCardStore. Before each step of a card
  // operation: the fault that the journal gives that step where the replay
  // stands at one, which the step then gives without touching the file.
  std::optional<CardFault> replayedFault(std::string_view place, CardStep step);
  // After a step that gave a fault of its own: a live run records it; a
  // replay whose journal holds no such fault ends with an error.
  void cardFaulted(std::string_view place, CardStep step, CardFault fault);
  // A show's card was closed: the journal is made safe on disk.
  void cardClosed();

  // To be called once the game has ended: a replay that stopped short of
  // the journal's end is an error, unless the player stopped it. A live
  // run's journal is made safe on disk.
  void gameEnded();

  // For a session that was to go on live but whose game ended by itself
  // within the journal (at its end): the line of the replayed event that
  // begins the wait in which the game ended, closing key waits aside, or
  // for a game ended by a card-file fault the last answer before that
  // show's card was opened. A run that replays only the events before it
  // (see takeBackFrom) goes on live in that wait.
  std::optional<int> endingWait() const { return endingWait_; }

  // Why the run must end with an error: an event of the journal that does
  // not fit the game.
  const std::optional<JournalError>& error() const { return error_; }
  // True when a live event could not be recorded, which ends the run; the
  // recorder says why.
  bool recordingFailed() const { return recordFailed_; }

  // The journal's time, in seconds, of the last key replayed: each gap
  // between keys within a session, none between sessions.
  double elapsedSeconds() const { return elapsed_; }

  bool live() const { return !replaying_; }

 private:
  class Keys : public Keyboard {
   public:
    explicit Keys(JournalSession& s) : s_(s) {}
    Key next() override { return s_.nextKey(); }
    void discardTypeAhead() override { s_.discardTypeAhead(); }

   private:
    JournalSession& s_;
  };
  class Readings : public Clock {
   public:
    explicit Readings(JournalSession& s) : s_(s) {}
    TimeOfDay now() override { return s_.reading(); }

   private:
    JournalSession& s_;
  };

  bool passesThrough() const {
    return setup_.replay == nullptr && !setup_.journalled && setup_.recorder == nullptr &&
           setup_.liveKeys != nullptr;
  }
  Key nextKey();
  TimeOfDay reading();
  void discardTypeAhead();
  const JournalEvent* ahead();
  void take();
  const JournalEvent* nextReplayed();
  bool goLive(bool inWait);
  bool record(const JournalEvent& event);
  void fail(const std::string& message);
  void sync();
  void pace(TimeOfDay t);

  Setup setup_;
  Keys keys_{*this};
  Readings readings_{*this};
  std::vector<LiveListener*> listeners_;
  // The next event to replay, read but not yet taken (sessions too).
  std::optional<JournalEvent> ahead_;
  bool aheadRead_ = false;  // ahead_ holds the next event, or there is none
  int lastLine_ = 1;        // the line of the last event taken; 1: the header
  bool replaying_;
  bool stopped_ = false;  // the player stopped the replay
  bool recordFailed_ = false;
  bool discarded_ = false;               // the game has discarded type-ahead: it is ending
  std::optional<int> lastWait_;          // the line of the replayed event where a wait began
  std::optional<int> lastAnswer_;        // ... where an answer's wait began
  std::optional<int> answerBeforeCard_;  // lastAnswer_ at the card's last opening
  bool faultReplayed_ = false;           // the game met a card fault of the journal
  std::optional<int> endingWait_;
  std::optional<JournalError> error_;
  double elapsed_ = 0;
  std::optional<TimeOfDay> paceMark_;  // the time the next gap counts from
};

}  // namespace zkp
