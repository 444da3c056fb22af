#pragma once
// The set-up of a run, before its game starts: the inputs read, every check
// that can refuse the command line, then the files made and the terminal
// taken over. All the checks come before anything is written, so that a
// refused run leaves every file as it was.

#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/modes.h"
#include "app/wiring.h"
#include "plain/line_keyboard.h"
#include "plain/plain_text.h"
#include "platform/files.h"
#include "replay/journal_file.h"
#include "replay/journal_format.h"
#include "replay/key_script.h"
#include "replay/paced_keyboard.h"
#include "roster/roster.h"
#include "terminal/terminal.h"

namespace zkp {

// A replay on the terminal stops at the player's first key.
class TerminalStopKey : public StopKey {
 public:
  explicit TerminalStopKey(Terminal& terminal) : terminal_(terminal) {}
  bool pressedWithin(int milliseconds) override {
    return !terminal_.nextWithin(milliseconds).key.isNone();
  }
  double speedAsked(double current) override { return terminal_.replaySpeed(current); }

 private:
  Terminal& terminal_;
};

// What a run is made of, made ready by prepare().
struct Prepared {
  const ModeRow* mode = nullptr;
  std::optional<ScriptKeyboard> script;
  std::unique_ptr<JournalStream> journal;   // to resume or replay
  std::optional<LockedJournal> locked;      // the journal resumed, until its writer takes it
  std::optional<ScriptClockSetting> clock;  // the clock a new game plays with
  std::optional<Roster> roster;             // a new game's roster file (--roster)
  // Decided by the checks: the run takes the terminal over (every run with
  // the player's keys; a replay where there is a terminal to show it on).
  bool onTerminal = false;
  OutputFile frames;
  OutputFile cast;
  std::unique_ptr<JournalWriter> writer;  // a new journal, or the resumed one
  std::unique_ptr<Terminal> terminal;
  std::optional<TerminalStopKey> stopKey;
  // Plain mode (--plain): the game as lines on standard output, and the
  // player's lines from standard input (not for a script or a replay that
  // no one can stop).
  std::unique_ptr<PlainText> plainText;
  std::unique_ptr<LineKeyboard> lines;
  // Bouts watched hands-free (--pace): the player's keys, a key pressed for
  // them at a bout's wait.
  std::optional<PacedKeyboard> paced;

  // Returns the roster a new game is played with: the file's, or the game's
  // own.
  const Roster& rosterPlayed() const { return roster ? *roster : builtInRoster(); }

  // Return the player's side and the outputs, for the wiring.
  Player player();
  RunOutputs outputs() const;
};

// Prepares the run of `mode` that `options` ask for; returns nullopt when
// it is ready, else the one error line to show (no line end).
std::optional<std::string> prepare(const Options& options, const ModeRow& mode, Prepared& prepared);

}  // namespace zkp
