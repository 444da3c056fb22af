#pragma once
// The ways the program runs, one row each in the table of modes: what a
// mode reads, what it writes, what it needs of the terminal, the options
// that do not go with it and the function that runs it. The checks of the
// command line, the set-up (setup.h) and the wiring (wiring.h) read what
// they need of a mode from its row; a new mode is a row and the function
// that builds the chain of seams it plays through.
//
// Plain mode (--plain) and bouts watched hands-free (--pace) are no modes
// of their own: plain mode stands in for the terminal, and --pace for the
// player's keys at a bout's waits, in every mode played with the player's
// keys.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "app/command_line.h"

namespace zkp {

enum class Mode : std::uint8_t {
  Simulate,  // careers played by bots (zkp simulate)
  Roster,    // a roster file checked, or the game's own shown (zkp roster)
  Almanac,   // a journal's game replayed at once for its history (zkp almanac)
  Resume,    // a journal's game replayed, then played on (--resume)
  Replay,    // a journal's game played back (--replay)
  Script,    // a new game from a key script (--script)
  Play,      // a new game on the terminal
};

// Whose keys a mode's game is played with.
enum class KeysFrom : std::uint8_t {
  Player,   // the player's (the terminal's, or plain mode's lines), or a
            // key script's that stands in for them
  Script,   // the key script's
  Journal,  // the journal's alone
  Bots,     // the simulator's bots
  None,     // it plays no game
};

// What a mode needs of the terminal.
enum class TerminalNeed : std::uint8_t {
  None,     // it leaves the terminal alone
  IfThere,  // it shows the game on the terminal where there is one (a key
            // stops it), and runs without one otherwise
  Needed,   // the player plays on it, unless plain mode or a key script
            // stands in for it
};

// The journal a mode writes.
enum class JournalWrite : std::uint8_t {
  None,
  New,     // a new journal, where --journal names one
  Append,  // the journal it replays, which it goes on with
};

// Where a mode keeps the card file.
enum class CardKept : std::uint8_t {
  OnDisk,    // Show.html, written as the game writes it
  InMemory,  // in memory, or with the front end that shows it
  NotMade,   // it plays no game
};

// Options that a mode does not take, and the line that says why.
struct Refusal {
  bool (*given)(const Options&);
  std::string_view why;
};

struct ModeRow {
  Mode mode;
  bool (*chosen)(const Options&);  // the command line asks for it
  // What it reads: the journal it replays first (the option that names
  // it), or none; whose keys it plays with.
  std::optional<std::string> Options::*journal;
  KeysFrom keys;
  JournalWrite writes;  // what it writes
  CardKept card;
  TerminalNeed terminal;
  std::span<const Refusal> refusals;  // checked in their order
  // Runs it with the options; returns the exit status.
  int (*run)(const Options&, const ModeRow&);
};

// A command line read, and the mode it asks for.
struct Invocation {
  Options options;
  const ModeRow* mode = nullptr;
};

// Reads the arguments after the program name (see parseOptions) and
// chooses their mode, the first row of the table whose command line it is;
// returns them, or the one error line (no line end) of an option the mode
// does not take or of options that cannot go together.
std::variant<Invocation, std::string> readCommandLine(std::span<const std::string_view> args);

// Writes `text` to standard output, all of it (`what` names it in the
// error line); returns the exit status.
int printed(const std::string& text, const char* what);

// Returns the line that says writing `what` to `name` failed, with the
// reason that the errno value `error` names (none for 0).
std::string writingFailed(const std::string& name, const std::string& what, int error);

}  // namespace zkp
