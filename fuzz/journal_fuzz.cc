// Journals: any bytes either parse or give one error naming a line of the
// input. What parses writes back to text that parses to the same journal,
// and its events are replayed through the whole game as --replay plays
// them without a terminal (the card file's faults included), which must
// end cleanly: the end frame, the card file closed (unless the replay
// ended within a draw), the cursor on the screen at every step, and an
// error, if any, on a line of the journal.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "replay/journal.h"
#include "replay/journal_card_store.h"
#include "replay/journal_format.h"
#include "replay/resume_view.h"
#include "scenes/game_loop.h"
#include "tests/fakes.h"

namespace zkp::fuzz {
namespace {

// The number of the input's last line: one that ends with a line feed is
// the last where nothing follows it.
int lastLine(std::string_view bytes) {
  int lines = 0;
  for (char c : bytes) lines += c == '\n';
  return bytes.empty() || bytes.back() != '\n' ? lines + 1 : lines;
}

void checkRoundTrip(const JournalText& journal) {
  std::string text = journalHeaderLine(journal.header);
  for (const JournalEvent& e : journal.events) text += journalEventLine(e);
  auto again = parseJournal(text);
  check(std::holds_alternative<JournalText>(again), "a journal written back does not parse");
  const JournalText& back = std::get<JournalText>(again);
  check(back.header == journal.header, "the header changed on its way back");
  check(back.events == journal.events, "the events changed on their way back");
}

// The session's readings; notes when the replay ended within a draw (a
// journal cut there, or an event that does not fit), which leaves the card
// file to the program's end to close.
class WatchedClock : public Clock {
 public:
  explicit WatchedClock(Clock& inner) : inner_(inner) {}
  TimeOfDay now() override {
    try {
      return inner_.now();
    } catch (const ProgramEnd&) {
      endedInDraw = true;
      throw;
    }
  }
  bool endedInDraw = false;

 private:
  Clock& inner_;
};

void replay(const JournalText& journal, int lines) {
  JournalSession::Setup setup;
  JournalEventList events(journal);
  setup.replay = &events;
  setup.journalled = true;
  JournalSession session(setup);
  CheckingDisplay display;
  testing::MemoryCardStore disk;
  JournalCardStore card(disk, session);
  CheckingFrames frames;
  WaitMarks marks(session, &frames);
  Console console({session.keyboard(), display, card, &marks});
  WatchedClock clock(session.clock());
  Random random(clock);
  Game game{GameState{}, console, random};
  game.state.roster = &events.header().rosterPlayed();
  runGame(game);
  session.gameEnded();
  check(frames.count > 0 && frames.reason == FrameReason::End,
        "the replay did not end with the end frame");
  check(!disk.isOpen || clock.endedInDraw, "the card file was left open");
  if (const auto& e = session.error()) {
    check(e->line >= 2 && e->line <= lines, "a replay error off the journal's event lines");
    check(!e->message.empty(), "a replay error without a message");
  }
}

}  // namespace
}  // namespace zkp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const int lines = zkp::fuzz::lastLine(bytes);
  auto parsed = zkp::parseJournal(bytes);
  if (const auto* e = std::get_if<zkp::JournalError>(&parsed)) {
    zkp::fuzz::check(e->line >= 1 && e->line <= lines, "an error off the journal's lines");
    zkp::fuzz::check(!e->message.empty(), "an error without a message");
    zkp::fuzz::check(!e->torn || e->line == lines, "a torn line that is not the last");
    return 0;
  }
  const auto& journal = std::get<zkp::JournalText>(parsed);
  zkp::fuzz::checkRoundTrip(journal);
  zkp::fuzz::replay(journal, lines);
  return 0;
}
