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

// Parses the arguments after the program name. A value follows its option
// as the next argument (taken whatever it looks like, so `--script -`
// works) or after `=`. An unknown option, a missing or empty value, a value
// given to --help or --version, a malformed --clock, any argument that is
// not an option and an option given twice all give one error line (no line
// end) to show on standard error; so do options that cannot go together:
// --journal, --resume and --replay with each other, --replay with --script
// or --clock (the journal holds the keys and the readings), --speed without
// --replay, --repair without --resume, --bell without --plain, '-' for
// --journal or --resume (they need a file), '-' for both --frames and
// --cast, '-' for either with --plain, and --pace with --script or --replay
// (they give every key themselves), and --roster with --resume or --replay
// (the journal keeps its roster). --pace takes seconds from 0.05 to 10.
// After `almanac` come the journal and only --html and --json; '-' for both
// of them is refused too. After `roster` come `check FILE` or `show`.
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
