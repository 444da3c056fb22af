#pragma once
// The command line, parsed once before anything starts:
//   zkp [--script FILE] [--frames FILE] [--clock START[+STEP]]
//       [--journal FILE | --resume FILE [--repair] | --replay FILE [--speed X]]
//       [--cast FILE] [--plain [--bell]] [--pace SECONDS] [--roster FILE]
//       [--help] [--version]
//   zkp almanac JOURNAL [--html FILE] [--json FILE]
//   zkp roster check FILE | zkp roster show
//   zkp simulate ... (app/simulate_options.h)
// Reading the script and the journals and opening the output files are left
// to the caller.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/simulate_options.h"
#include "replay/clock_setting.h"

namespace zkp {

struct Options {
  std::optional<std::string> scriptPath;    // keys come from here; "-" is stdin
  std::optional<std::string> framesPath;    // frames go here; "-" is stdout
  std::optional<ScriptClockSetting> clock;  // a set clock instead of local time
  std::optional<std::string> journalPath;   // a new journal to record the game in
  std::optional<std::string> resumePath;    // a journal to replay, then go on with
  bool repair = false;                      // with resume: drop a torn last line first
  std::optional<std::string> replayPath;    // a journal to play back; "-" is stdin
  std::optional<double> speed;              // the replay's pace: > 0, 1 as recorded
  std::optional<std::string> castPath;      // a cast of the screen; "-" is stdout
  std::optional<std::string> rosterPath;    // the roster file a new game is played with
  // zkp almanac: the career of the journal at almanacPath, told as text,
  // and as a web page and JSON where these are asked for ("-": stdout).
  std::optional<std::string> almanacPath;
  std::optional<std::string> htmlPath;
  std::optional<std::string> jsonPath;
  // zkp roster check FILE: whether the file is a good roster; zkp roster
  // show: the game's own roster as a roster file.
  std::optional<std::string> rosterCheckPath;
  bool rosterShow = false;
  // zkp simulate: careers played by bots, and their figures.
  std::optional<SimulateOptions> simulate;
  bool plain = false;  // the game as plain lines on stdout
  bool bell = false;   // with plain: the bell rung
  // Bouts watched hands-free: at a narrated bout's key wait, a key is
  // pressed for the player this many milliseconds (50 to 10,000) after the
  // wait began, unless they press one first.
  std::optional<int> paceMilliseconds;
  bool help = false;
  bool version = false;

  friend bool operator==(const Options&, const Options&) = default;
};

// Parses the arguments after the program name; returns the options, or
// the one error line (no line end) of the first fault. A value follows its
// option as the next argument (taken whatever it looks like, so `--script
// -` works) or after `=`. An unknown option, a missing or empty value, a
// value given to an option that takes none, a malformed --clock, --speed
// or --pace, any argument that is not an option and an option given twice
// are faults. After `almanac` come the journal and only --html and --json,
// not both '-'; after `roster`, `check FILE` or `show`; after `simulate`,
// see simulate_options.h. Which options go
// with which mode, and with each other, the table of modes checks
// (readCommandLine in modes.h).
std::variant<Options, std::string> parseOptions(std::span<const std::string_view> args);

// Returns every option parseOptions takes, by name ("--script", "-h" ...);
// almanacOptionNames those it takes after the word almanac ("--html" ...).
// The --help text, the man page and the shell completion each name exactly
// these.
std::vector<std::string_view> optionNames();
std::vector<std::string_view> almanacOptionNames();

// Return the texts that --help and --version print, each ending in a line
// end.
std::string helpText();
std::string versionText();

}  // namespace zkp
