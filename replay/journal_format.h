#pragma once
// The text of a journal: a record of one game as its key presses and clock
// readings, in the order the game took them. Plain text, one line each:
//
//   zkp-journal 1 clock local            the header: format version, clock
//   roster 5 Brick Lowe                  the roster played with, 25 lines
//   ...                                  (none: the game's own roster)
//   session 18:02:11.40                  a run began playing live
//   key 18:02:13.05 A                    a key press and when it arrived
//   key 18:02:13.61 <Enter>
//   clock 18:02:13.61                    a clock reading given to a draw
//   back 140                             the events from line 140 on are
//                                        taken back (see below)
//   fault openCard open Disk full        the card file failed: the card
//                                        operation, the file step, the
//                                        fault's message as the game showed it
//
// The header's clock is `local` or the --clock setting (HH:MM:SS.cc+STEP)
// the game was played with. Every line, the last included, ends in a line
// feed. Keys are spelt as in key scripts: `<Enter>`, `<C-A>`, `<F1>`,
// `<lt>` for `<`; a character that shows as itself in one cell is its UTF-8,
// any other (a blank, a wide character) is `U+` and 4 to 6 hex digits;
// a key that means nothing in an answer is `<Other>`.
//
// A game that ended (the hub's exit, a break) is gone on with from the start
// of the wait in which it ended; one that ended in a card-file fault, from
// the last answer before the show that met the fault. The resumed run writes
// a `back` line naming the first line of that wait, and from then on the
// events from there to the `back` line are no part of the game. The file
// keeps them all.
//
// A fault line stands where the fault met the game: a replay gives the same
// fault to the same step of the same card operation instead of touching the
// file. The steps are `open`, `empty`, `write` and `close`.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "console/key.h"
#include "console/seams.h"
#include "replay/clock_setting.h"
#include "roster/roster.h"
#include "roster/roster_file.h"

namespace zkp {

inline constexpr int kJournalVersion = 1;

struct JournalHeader {
  std::optional<ScriptClockSetting> clock;  // nullopt: the local time of day
  std::optional<Roster> roster;             // nullopt: the game's own roster

  // The roster the journal's game is played with.
  const Roster& rosterPlayed() const { return roster ? *roster : builtInRoster(); }

  friend bool operator==(const JournalHeader&, const JournalHeader&) = default;
};

// The step of the card file at which a fault came.
enum class CardStep : std::uint8_t { Open, Empty, Write, Close };

struct JournalEvent {
  enum class Kind : std::uint8_t { Key, Clock, Session, Back, Fault };

  Kind kind = Kind::Key;
  TimeOfDay time;  // when the key arrived, the reading given, when the run began
  Key key;         // Kind::Key only
  int from = 0;    // Kind::Back only: the first line taken back
  int line = 0;    // where the event stands in its file; 0 for a new event
  // Kind::Fault only: the fault, the card operation and its step.
  CardFault fault = CardFault::None;
  std::string place{};
  CardStep step = CardStep::Open;

  static JournalEvent cardFault(CardFault fault, std::string_view place, CardStep step) {
    JournalEvent e;
    e.kind = Kind::Fault;
    e.fault = fault;
    e.place = place;
    e.step = step;
    return e;
  }

  // Equal in what the events say, wherever they stand.
  friend bool operator==(const JournalEvent& a, const JournalEvent& b) {
    return a.kind == b.kind && a.key == b.key && a.from == b.from && sameTime(a.time, b.time) &&
           a.fault == b.fault && a.place == b.place && a.step == b.step;
  }
  static bool sameTime(TimeOfDay a, TimeOfDay b) {
    return a.hours == b.hours && a.minutes == b.minutes && a.seconds == b.seconds &&
           a.hundredths == b.hundredths;
  }
};

// Where and why a journal cannot be read; line 0 when no line is to blame.
struct JournalError {
  int line = 0;
  std::string message;
  // The last line is cut short (a crash, a power cut) and every line before
  // it is sound: dropping that line gives a journal that reads.
  bool torn = false;
};

// A whole journal as read from its file, every line's event in order.
struct JournalText {
  JournalHeader header;
  std::vector<JournalEvent> events;
};

// The events that make the game, in order: every key, reading, session and
// fault line that is not taken back.
std::vector<JournalEvent> gameEvents(const JournalText& journal);

// A journal as a game replays it: its header, and the events that make its
// game (as gameEvents() gives them) one at a time, so that a journal of any
// length can be replayed without being held whole.
class JournalEvents {
 public:
  virtual ~JournalEvents() = default;
  virtual const JournalHeader& header() const = 0;
  // Goes back to the first event.
  virtual void restart() = 0;
  // The next event; nullopt at the end, and where the events cannot be
  // read after all (error() then says why).
  virtual std::optional<JournalEvent> next() = 0;
  virtual std::optional<JournalError> error() const;
};

// The game events of a journal held in memory.
class JournalEventList : public JournalEvents {
 public:
  explicit JournalEventList(const JournalText& journal)
      : header_(journal.header), events_(gameEvents(journal)) {}
  // `events` as they are, each with its line.
  JournalEventList(JournalHeader header, std::vector<JournalEvent> events)
      : header_(header), events_(std::move(events)) {}

  const JournalHeader& header() const override { return header_; }
  void restart() override { next_ = 0; }
  std::optional<JournalEvent> next() override {
    if (next_ == events_.size()) return std::nullopt;
    return events_[next_++];
  }

 private:
  JournalHeader header_;
  std::vector<JournalEvent> events_;
  std::size_t next_ = 0;
};

// The header's lines (the header line, then the roster's 25 where it has
// one) and an event's line, each line with its line feed.
std::string journalHeaderLine(const JournalHeader& header);
std::string journalEventLine(const JournalEvent& event);

// The longest line a journal may hold; a longer one is an error.
inline constexpr std::size_t kMaxJournalLine = 1024;

// Reads a journal a line at a time, so that a journal of any length is
// read as a stream. The error names the first line that is not what a
// journal holds: a missing or foreign header, another version (reported
// before anything else is read), a roster line that is no wrestler of a
// roster (refused as a roster file refuses it), a roster of fewer than 25
// lines or one that does not stand right after the header, an event that
// cannot be read, a back line that does not name an earlier event line, a line longer than any
// journal line, a carriage return, a last line without its line feed or empty (both torn: dropping
// the line leaves a journal that reads).
class JournalParser {
 public:
  // Takes the next line, without its line feed; `ended`: it had one (only
  // the last line of a file may have none). False once the journal has
  // gone wrong (see error()).
  bool take(std::string_view line, bool ended);
  // After the last line: false when the journal was wrong or empty.
  bool finish();

  // The event of the line just taken (none for the header).
  const std::optional<JournalEvent>& event() const { return event_; }
  const JournalHeader& header() const { return header_; }
  const std::optional<JournalError>& error() const { return error_; }

 private:
  bool takeRosterLine(std::string_view line);
  bool rosterEnded();

  int line_ = 0;
  RosterBuilder roster_;
  bool eventsBegun_ = false;  // an event line has been taken: no roster line may follow
  int emptyLine_ = 0;         // an empty line just taken: an error, torn where it is the last
  JournalHeader header_;
  std::optional<JournalEvent> event_;
  std::optional<JournalError> error_;
};

// Reads a whole journal held in memory, as JournalParser reads it.
std::variant<JournalText, JournalError> parseJournal(std::string_view bytes);

// A key as the journal spells it, and back; nullopt for a spelling that is
// no key.
std::string journalKeyText(Key key);
std::optional<Key> parseJournalKey(std::string_view text);

}  // namespace zkp
