/*
 * Turns the words of the command line into one Options value or one error line, and builds the
 * help and version texts. parseOptions looks at the first word: simulate goes to a parser of its
 * own, roster and almanac to parseCommandLine with their own Grammar, and everything else to the
 * same function with kGame. A Grammar joins an option table to small functions that claim bare
 * words, store values and make a last check, and these functions share nothing but the Options
 * they fill. The tables also feed the help and the name lists, so a row changed here changes the
 * parsing and the texts together.
 */
#include "app/command_line.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <optional>

#include "app/option_table.h"
#include "console/concat.h"
#include "console/decimal_value.h"

namespace zkp {
namespace {

// Ties a row of kGameOptions to its case in apply. A new option needs an enumerator, a row with
// the array's size raised to match, and a case that stores it.
enum class Option : std::uint8_t {
  Script,
  Frames,
  Clock,
  Journal,
  Resume,
  Repair,
  Replay,
  Speed,
  Cast,
  Plain,
  Bell,
  Pace,
  Roster,
  Help,
  Version
};

// clang-format off
constexpr std::array<OptionRow<Option>, 15> kGameOptions{{
    {"--script", "", "FILE", Option::Script,
     {"take the key presses from FILE ('-': standard input)"}},
    {"--frames", "", "FILE", Option::Frames,
     {"write screen frames to FILE ('-': standard output)"}},
    {"--clock", "", "START[+STEP]", Option::Clock,
     {"time of day START (HH:MM:SS.cc), +STEP hundredths a key"}},
    {"--journal", "", "FILE", Option::Journal,
     {"keep the game in FILE, a new journal, as it is played"}},
    {"--resume", "", "FILE", Option::Resume,
     {"replay the journal FILE, then play on, adding to it"}},
    {"--repair", "", "", Option::Repair,
     {"with --resume: drop a torn last line (a crash, a power",
      "cut), keeping the journal as it was in FILE.torn"}},
    {"--replay", "", "FILE", Option::Replay,
     {"show the journal FILE at its pace; a key stops it",
      "('-': standard input)"}},
    {"--speed", "", "X", Option::Speed,
     {"replay X times as fast as it was played (2, 0.5)"}},
    {"--cast", "", "FILE", Option::Cast,
     {"record the screen as an asciinema cast ('-': stdout)"}},
    {"--plain", "", "", Option::Plain,
     {"play in plain lines on standard output, answers read",
      "as lines from standard input: for screen readers,",
      "braille displays, dumb terminals and pipes"}},
    {"--bell", "", "", Option::Bell,
     {"with --plain: ring the bell (byte 7) as the game does"}},
    {"--pace", "", "SECONDS", Option::Pace,
     {"watch bouts hands-free: at each key wait of a narrated",
      "bout, Enter is pressed SECONDS (0.05 to 10) after the",
      "wait began, unless a key comes first; answers and",
      "other waits are left to the player"}},
    {"--roster", "", "FILE", Option::Roster,
     {"play with the 25 wrestlers of the roster file FILE,",
      "kept in the journal (see zkp roster)"}},
    {"--help", "-h", "", Option::Help, {"show this help and exit"}},
    {"--version", "", "", Option::Version, {"show the version and exit"}},
}};
// clang-format on

// Returns the speed that `text` gives: digits with at most one decimal
// point, above 0 and at least the smallest normal double (no exponent,
// sign, "inf" or "nan"); nullopt for any other text.
std::optional<double> parseSpeed(std::string_view text) {
  // The scan settles the spelling before anything is converted. A second point matches neither
  // branch above the return, so "1.2.3" stops there, as "1e3" stops at its e and "-2" at its sign.
  bool digit = false;
  bool point = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return std::nullopt;
    }
  }
  const DecimalValue d = roundDecimal(text, 0, kDouble);
  // Empty text and a lone "." pass the loop, so the digit test has to refuse them. The fit is
  // tested before the value is used, and the comparison with DBL_MIN refuses "0" as well as
  // numbers too small for a normal double.
  if (!digit || d.fit != DecimalValue::Fit::Finite || d.value < DBL_MIN) return std::nullopt;
  return d.value;
}

// Returns the pace that `text` gives in milliseconds: seconds as --speed
// writes them, from 0.05 to 10; nullopt for any other text.
std::optional<int> parsePace(std::string_view text) {
  const std::optional<double> seconds = parseSpeed(text);
  // The limits hold for the seconds as written, before rounding: "0.049" is refused, and so is
  // "10.0004", although it would round to 10,000 milliseconds.
  if (!seconds || *seconds < 0.05 || *seconds > 10) return std::nullopt;
  // Rounds instead of truncating, because a decimal fraction is seldom exact in a double and the
  // product may fall just under the whole number. "1.5" gives 1500, ".05" gives 50, and the limit
  // above keeps the result well within an int.
  return static_cast<int>(std::lround(*seconds * 1000));
}

// Stores one option's value; returns what is wrong with a malformed one.
std::optional<std::string> apply(const OptionRow<Option>& row, std::string_view value,
                                 Options& out) {
  // Clock, speed and pace are parsed straight into their field, so an empty field right afterwards
  // means a malformed value. Paths are stored as they come, "-" included, and the flags ignore the
  // value. After an error `out` may be partly filled, which does no harm because parseOptions then
  // returns only the error.
  switch (row.id) {
    case Option::Script: out.scriptPath = std::string(value); break;
    case Option::Frames: out.framesPath = std::string(value); break;
    case Option::Clock:
      out.clock = parseClockSetting(value);
      if (!out.clock) {
        return "malformed --clock value " + quoted(value) +
               " (expected HH:MM:SS.cc or HH:MM:SS.cc+STEP)";
      }
      break;
    case Option::Journal: out.journalPath = std::string(value); break;
    case Option::Resume: out.resumePath = std::string(value); break;
    case Option::Replay: out.replayPath = std::string(value); break;
    case Option::Cast: out.castPath = std::string(value); break;
    case Option::Roster: out.rosterPath = std::string(value); break;
    case Option::Speed:
      out.speed = parseSpeed(value);
      if (!out.speed) {
        return "malformed --speed value " + quoted(value) +
               " (expected a number above 0, such as 2 or 0.5)";
      }
      break;
    case Option::Pace:
      out.paceMilliseconds = parsePace(value);
      if (!out.paceMilliseconds) {
        return "malformed --pace value " + quoted(value) +
               " (expected seconds from 0.05 to 10, such as 1.5)";
      }
      break;
    case Option::Repair: out.repair = true; break;
    case Option::Plain: out.plain = true; break;
    case Option::Bell: out.bell = true; break;
    case Option::Help: out.help = true; break;
    case Option::Version: out.version = true; break;
  }
  return std::nullopt;
}

// The game's command line takes no argument but its options.
bool refuseArgument(std::string_view arg, Options&, std::optional<std::string>& error) {
  // False leaves the word to be read as an option, so "--foo" is reported as an unknown option and
  // not as a stray argument. A lone "-" names no option and is refused here.
  if (arg.starts_with("-") && arg != "-") return false;
  error = "unexpected argument " + quoted(arg);
  return true;
}

// Has no finishing check: a rule between two options, such as --bell needing --plain, is not
// enforced by this grammar.
constexpr Grammar<Option, Options> kGame{
    .prefix = "zkp: ",
    .options = kGameOptions,
    .positional = refuseArgument,
    .apply = apply,
};

// The options after the word almanac, each the file of one more page.
enum class AlmanacOption : std::uint8_t { Html, Json };

// One table for three uses: parsing after the word almanac, almanacOptionNames, and the second
// option list in the help.
constexpr std::array<OptionRow<AlmanacOption>, 2> kAlmanacOptions{{
    {"--html",
     "",
     "FILE",
     AlmanacOption::Html,
     {"also a web page of it, with charts and every card",
      "('-': standard output, in place of the text)"}},
    {"--json",
     "",
     "FILE",
     AlmanacOption::Json,
     {"also the facts as JSON ('-': standard output, and", "then no text)"}},
}};

// The journal is the one argument that is not an option ('-' included,
// once).
bool takeJournal(std::string_view arg, Options& out, std::optional<std::string>& error) {
  // "-" counts as the journal only while none is stored. In "almanac - -" the first "-" becomes
  // the path, and the second returns false and is left to the option reading.
  if (arg.starts_with("-") && !(arg == "-" && !out.almanacPath)) return false;
  if (out.almanacPath) {
    error = "unexpected argument " + quoted(arg);
  } else {
    out.almanacPath = std::string(arg);
  }
  return true;
}

// There are only two rows, so whatever is not Html is Json. Nothing can be malformed here, because
// a path is stored without being opened.
std::optional<std::string> applyAlmanac(const OptionRow<AlmanacOption>& row, std::string_view value,
                                        Options& out) {
  (row.id == AlmanacOption::Html ? out.htmlPath : out.jsonPath) = std::string(value);
  return std::nullopt;
}

// The journal may stand before or after the options, so only the complete command line can show
// that it is missing. An unset path does not equal "-", so the second test holds only when both
// pages were asked for on standard output.
std::optional<std::string> checkAlmanac(Options& out) {
  if (!out.almanacPath) return "almanac needs a journal: zkp almanac JOURNAL";
  if (out.htmlPath == "-" && out.jsonPath == "-") {
    return "'--html -' and '--json -' cannot both go to standard output";
  }
  return std::nullopt;
}

// An option outside this table, such as --script, is answered with the `stranger` wording: "option
// '--script' does not go with almanac".
constexpr Grammar<AlmanacOption, Options> kAlmanac{
    .prefix = "zkp: ",
    .options = kAlmanacOptions,
    .equalsAfterOneDash = true,
    .stranger = "does not go with almanac",
    .positional = takeJournal,
    .apply = applyAlmanac,
    .finish = checkAlmanac,
};

// zkp roster check FILE, or zkp roster show: words and a file, no option.
enum class RosterOption : std::uint8_t {};

// Keeps its place in the command in the two Options fields alone. A rosterCheckPath that is set
// but still empty means that check was read and its file is due. In "check a b", "a" fills the
// path and "b" then finds it filled and is refused; in "check show" the second word is the file,
// since show is a command only at the start. The function claims every word, so "--roster" is an
// unexpected argument here and not an option.
bool takeRosterWord(std::string_view arg, Options& out, std::optional<std::string>& error) {
  const bool checking = out.rosterCheckPath.has_value();
  if (!out.rosterShow && !checking && arg == "show") {
    out.rosterShow = true;
  } else if (!out.rosterShow && !checking && arg == "check") {
    out.rosterCheckPath = "";
  } else if (checking && out.rosterCheckPath->empty() && !arg.empty()) {
    out.rosterCheckPath = std::string(arg);
  } else {
    error = "unexpected argument " + quoted(arg);
  }
  return true;
}

// Catches a command that stops too early, which no single word can reveal: a bare "roster", or
// "roster check" without its file.
std::optional<std::string> checkRosterCommand(Options& out) {
  if (out.rosterShow || (out.rosterCheckPath && !out.rosterCheckPath->empty())) {
    return std::nullopt;
  }
  return std::string("roster takes 'check FILE' or 'show': zkp roster check FILE");
}

// With an empty option table there is no row to apply, so `apply` can be null. It would need a
// function as soon as a row was added.
constexpr Grammar<RosterOption, Options> kRosterCommand{
    .prefix = "zkp: roster: ",
    .options = {},
    .positional = takeRosterWord,
    .apply = nullptr,
    .finish = checkRosterCommand,
};

}  // namespace

// Only the first word can choose a command: in "--plain almanac" the second word is an ordinary
// argument of the game and is refused.
std::variant<Options, std::string> parseOptions(std::span<const std::string_view> args) {
  Options out;
  if (!args.empty() && args[0] == "simulate") {
    auto simulate = parseSimulate(args.subspan(1));
    // The error has to be returned first, because std::get throws when the variant holds the other
    // alternative.
    if (auto* error = std::get_if<std::string>(&simulate)) return *error;
    out.simulate = std::get<SimulateOptions>(std::move(simulate));
    return out;
  }
  if (!args.empty() && args[0] == "roster") {
    if (auto error = parseCommandLine(kRosterCommand, args.subspan(1), out)) return *error;
    return out;
  }
  // The game has no command word, so its grammar gets all the arguments, where the others get
  // those after the first. An empty command line ends up here too.
  const bool almanac = !args.empty() && args[0] == "almanac";
  if (auto error = almanac ? parseCommandLine(kAlmanac, args.subspan(1), out)
                           : parseCommandLine(kGame, args, out)) {
    return *error;
  }
  return out;
}

std::vector<std::string_view> optionNames() { return namesOf(kGameOptions); }

std::vector<std::string_view> almanacOptionNames() { return namesOf(kAlmanacOptions); }

// The option lists come in a fixed order, the game's, the almanac's, then simulate's, and the test
// of the help expects its option lines in that order.
std::string helpText() {
  std::string help =
      "Usage: zkp [--script FILE] [--frames FILE] [--clock START[+STEP]]\n"
      "           [--journal FILE | --resume FILE [--repair] |\n"
      "            --replay FILE [--speed X]] [--cast FILE] [--plain [--bell]]\n"
      "           [--pace SECONDS] [--roster FILE]\n"
      "       zkp almanac JOURNAL [--html FILE] [--json FILE]\n"
      "       zkp roster check FILE | zkp roster show\n"
      "       zkp simulate [--careers N] [--years Y] [--strategy NAMES] [--seed S]\n"
      "                    [--threads T] [--shard I/N] [--json FILE] [--html FILE]\n"
      "                    [--csv FILE] [--roster FILE]\n"
      "       zkp simulate --career K --journal FILE [--strategy NAME] [--seed S]\n"
      "       zkp simulate merge A.json B.json ... [--json FILE] [--html FILE]\n"
      "                          [--csv FILE]\n"
      "Zenith Kombat Pro: book the shows of a wrestling promotion.\n"
      "\n";
  help += optionHelp(kGameOptions);
  help +=
      "\n"
      "Frames and a cast go to standard output only where it is not the game's\n"
      "terminal: in script mode, or in a replay without a terminal; never with\n"
      "--plain, whose standard output is the game.\n"
      "\n"
      "zkp almanac replays the journal JOURNAL at once ('-': standard input) and\n"
      "writes the career's history to standard output: games, years, the title\n"
      "lineage, every wrestler's record, the best shows and matches, campaigns.\n";
  help += optionHelp(kAlmanacOptions);
  help +=
      "\n"
      "zkp roster check FILE says whether FILE is a good roster file; zkp roster\n"
      "show prints the game's own roster as one, a start for a roster of your own.\n"
      "\n"
      "zkp simulate lets bots play careers on every core, nothing drawn and no\n"
      "card file written, and sums them up on standard output (SIMULATION in zkp(6)):\n";
  help += simulateOptionHelp();
  help += "merge joins the shards' JSON files into the whole run's outputs.\n";
  return help;
}

// The literals around ZKP_VERSION are joined at compile time, so the macro has to expand to a
// string literal.
std::string versionText() { return "zkp " ZKP_VERSION "\n"; }

}  // namespace zkp
