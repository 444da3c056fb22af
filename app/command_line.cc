#include "app/command_line.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <optional>

#include "console/concat.h"
#include "console/decimal_value.h"

namespace zkp {
namespace {

enum class Option {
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
  Help,
  Version
};

// An option the command line knows: how it is spelt, which it is, and
// whether a value follows it. An option may have two spellings (-h).
struct KnownOption {
  std::string_view name;
  Option option;
  bool takesValue;
};

constexpr std::array<KnownOption, 15> kKnownOptions{{
    {"--script", Option::Script, true},
    {"--frames", Option::Frames, true},
    {"--clock", Option::Clock, true},
    {"--journal", Option::Journal, true},
    {"--resume", Option::Resume, true},
    {"--repair", Option::Repair, false},
    {"--replay", Option::Replay, true},
    {"--speed", Option::Speed, true},
    {"--cast", Option::Cast, true},
    {"--plain", Option::Plain, false},
    {"--bell", Option::Bell, false},
    {"--pace", Option::Pace, true},
    {"--help", Option::Help, false},
    {"-h", Option::Help, false},
    {"--version", Option::Version, false},
}};
constexpr std::size_t kOptionCount = static_cast<std::size_t>(Option::Version) + 1;

std::string errorLine(std::string_view what) {
  return "zkp: " + std::string(what) + "; try 'zkp --help'";
}

std::string quoted(std::string_view text) { return concat({"'", text, "'"}); }

const KnownOption* findOption(std::string_view name) {
  for (const auto& entry : kKnownOptions) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// A speed: digits with at most one decimal point, above 0 and at least the
// smallest normal double. No exponent, sign, "inf" or "nan".
std::optional<double> parseSpeed(std::string_view text) {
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
  if (!digit || d.fit != DecimalValue::Fit::Finite || d.value < DBL_MIN) return std::nullopt;
  return d.value;
}

// A pace: seconds as --speed writes them, from 0.05 to 10; in milliseconds.
std::optional<int> parsePace(std::string_view text) {
  const std::optional<double> seconds = parseSpeed(text);
  if (!seconds || *seconds < 0.05 || *seconds > 10) return std::nullopt;
  return static_cast<int>(std::lround(*seconds * 1000));
}

// Stores one option's value; an error line when the value is malformed.
std::optional<std::string> apply(Option option, std::string_view value, Options& out) {
  switch (option) {
    case Option::Script: out.scriptPath = std::string(value); break;
    case Option::Frames: out.framesPath = std::string(value); break;
    case Option::Clock:
      out.clock = parseClockSetting(value);
      if (!out.clock) {
        return errorLine("malformed --clock value " + quoted(value) +
                         " (expected HH:MM:SS.cc or HH:MM:SS.cc+STEP)");
      }
      break;
    case Option::Journal: out.journalPath = std::string(value); break;
    case Option::Resume: out.resumePath = std::string(value); break;
    case Option::Replay: out.replayPath = std::string(value); break;
    case Option::Cast: out.castPath = std::string(value); break;
    case Option::Speed:
      out.speed = parseSpeed(value);
      if (!out.speed) {
        return errorLine("malformed --speed value " + quoted(value) +
                         " (expected a number above 0, such as 2 or 0.5)");
      }
      break;
    case Option::Pace:
      out.paceMilliseconds = parsePace(value);
      if (!out.paceMilliseconds) {
        return errorLine("malformed --pace value " + quoted(value) +
                         " (expected seconds from 0.05 to 10, such as 1.5)");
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

// Options that make no sense together, and why.
std::optional<std::string> checkCombination(const Options& o) {
  struct Clash {
    bool given;
    std::string_view what;
  };
  const Clash clashes[] = {
      {o.journalPath && o.resumePath,
       "'--journal' and '--resume' cannot go together: --resume records in its own journal"},
      {o.replayPath && (o.journalPath || o.resumePath),
       "'--replay' cannot go with '--journal' or '--resume': a replay records nothing"},
      {o.replayPath && o.scriptPath,
       "'--replay' cannot go with '--script': the journal holds the keys"},
      {o.replayPath && o.clock,
       "'--replay' cannot go with '--clock': the journal holds the clock readings"},
      {o.speed && !o.replayPath, "'--speed' works only with '--replay'"},
      {o.repair && !o.resumePath, "'--repair' works only with '--resume'"},
      {o.framesPath == "-" && o.castPath == "-",
       "'--frames -' and '--cast -' cannot both go to standard output"},
      {o.bell && !o.plain, "'--bell' works only with '--plain'"},
      {o.paceMilliseconds && o.scriptPath,
       "'--pace' cannot go with '--script': the script gives every key"},
      {o.paceMilliseconds && o.replayPath,
       "'--pace' cannot go with '--replay': the journal gives every key"},
      {o.plain && o.framesPath == "-",
       "'--frames -' cannot go with '--plain': standard output is the game; give it a file"},
      {o.plain && o.castPath == "-",
       "'--cast -' cannot go with '--plain': standard output is the game; give it a file"},
      {o.journalPath == "-", "option '--journal' needs a file, not '-'"},
      {o.resumePath == "-", "option '--resume' needs a file, not '-'"},
  };
  for (const Clash& clash : clashes) {
    if (clash.given) return errorLine(clash.what);
  }
  return std::nullopt;
}

// The options after the word almanac, each the file of one more page.
struct AlmanacOption {
  std::string_view name;
  std::optional<std::string> Options::*path;
};

constexpr std::array<AlmanacOption, 2> kAlmanacOptions{{
    {"--html", &Options::htmlPath},
    {"--json", &Options::jsonPath},
}};

// zkp almanac JOURNAL [--html FILE] [--json FILE], after the word almanac.
std::variant<Options, std::string> parseAlmanac(std::span<const std::string_view> args) {
  Options out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!arg.starts_with("-") || (arg == "-" && !out.almanacPath)) {
      if (out.almanacPath) return errorLine("unexpected argument " + quoted(arg));
      out.almanacPath = std::string(arg);
      continue;
    }
    const std::size_t eq = arg.find('=');
    const std::string_view name = arg.substr(0, eq);
    std::optional<std::string>* target = nullptr;
    for (const auto& entry : kAlmanacOptions) {
      if (entry.name == name) target = &(out.*entry.path);
    }
    if (target == nullptr) return errorLine("option " + quoted(name) + " does not go with almanac");
    if (*target) return errorLine("option " + quoted(name) + " given more than once");
    std::string_view value;
    if (eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    }
    if (value.empty()) return errorLine("option " + quoted(name) + " needs a value");
    *target = std::string(value);
  }
  if (!out.almanacPath) return errorLine("almanac needs a journal: zkp almanac JOURNAL");
  if (out.htmlPath == "-" && out.jsonPath == "-") {
    return errorLine("'--html -' and '--json -' cannot both go to standard output");
  }
  return out;
}

}  // namespace

std::variant<Options, std::string> parseOptions(std::span<const std::string_view> args) {
  if (!args.empty() && args[0] == "almanac") return parseAlmanac(args.subspan(1));
  if (!args.empty() && args[0] == "simulate") {
    auto simulate = parseSimulate(args.subspan(1));
    if (auto* error = std::get_if<std::string>(&simulate)) return *error;
    Options out;
    out.simulate = std::get<SimulateOptions>(std::move(simulate));
    return out;
  }
  Options out;
  std::array<bool, kOptionCount> seen{};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!arg.starts_with("-") || arg == "-") {
      return errorLine("unexpected argument " + quoted(arg));
    }
    const std::size_t eq = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    const std::string_view name = arg.substr(0, eq);
    const KnownOption* entry = findOption(name);
    if (entry == nullptr) return errorLine("unknown option " + quoted(name));
    bool& wasSeen = seen[static_cast<std::size_t>(entry->option)];
    if (wasSeen) return errorLine("option " + quoted(name) + " given more than once");
    wasSeen = true;
    std::string_view value;
    if (!entry->takesValue) {
      if (eq != std::string_view::npos) {
        return errorLine("option " + quoted(name) + " takes no value");
      }
    } else {
      if (eq != std::string_view::npos) {
        value = arg.substr(eq + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      }
      if (value.empty()) return errorLine("option " + quoted(name) + " needs a value");
    }
    if (auto error = apply(entry->option, value, out)) return *error;
  }
  if (auto error = checkCombination(out)) return *error;
  return out;
}

std::vector<std::string_view> optionNames() { return namesOf(kKnownOptions); }

std::vector<std::string_view> almanacOptionNames() { return namesOf(kAlmanacOptions); }

std::string helpText() {
  return "Usage: zkp [--script FILE] [--frames FILE] [--clock START[+STEP]]\n"
         "           [--journal FILE | --resume FILE [--repair] |\n"
         "            --replay FILE [--speed X]] [--cast FILE] [--plain [--bell]]\n"
         "           [--pace SECONDS]\n"
         "       zkp almanac JOURNAL [--html FILE] [--json FILE]\n"
         "       zkp simulate [--careers N] [--years Y] [--strategy NAMES] [--seed S]\n"
         "                    [--threads T] [--shard I/N] [--json FILE] [--html FILE]\n"
         "                    [--csv FILE]\n"
         "       zkp simulate --career K --journal FILE [--strategy NAME] [--seed S]\n"
         "       zkp simulate merge A.json B.json ... [--json FILE] [--html FILE]\n"
         "                          [--csv FILE]\n"
         "Zenith Kombat Pro: book the shows of a wrestling promotion.\n"
         "\n"
         "  --script FILE         take the key presses from FILE ('-': standard input)\n"
         "  --frames FILE         write screen frames to FILE ('-': standard output)\n"
         "  --clock START[+STEP]  time of day START (HH:MM:SS.cc), +STEP hundredths a key\n"
         "  --journal FILE        keep the game in FILE, a new journal, as it is played\n"
         "  --resume FILE         replay the journal FILE, then play on, adding to it\n"
         "  --repair              with --resume: drop a torn last line (a crash, a power\n"
         "                        cut), keeping the journal as it was in FILE.torn\n"
         "  --replay FILE         show the journal FILE at its pace; a key stops it\n"
         "                        ('-': standard input)\n"
         "  --speed X             replay X times as fast as it was played (2, 0.5)\n"
         "  --cast FILE           record the screen as an asciinema cast ('-': stdout)\n"
         "  --plain               play in plain lines on standard output, answers read\n"
         "                        as lines from standard input: for screen readers,\n"
         "                        braille displays, dumb terminals and pipes\n"
         "  --bell                with --plain: ring the bell (byte 7) as the game does\n"
         "  --pace SECONDS        watch bouts hands-free: at each key wait of a narrated\n"
         "                        bout, Enter is pressed SECONDS (0.05 to 10) after the\n"
         "                        wait began, unless a key comes first; answers and\n"
         "                        other waits are left to the player\n"
         "  -h, --help            show this help and exit\n"
         "  --version             show the version and exit\n"
         "\n"
         "Frames and a cast go to standard output only where it is not the game's\n"
         "terminal: in script mode, or in a replay without a terminal; never with\n"
         "--plain, whose standard output is the game.\n"
         "\n"
         "zkp almanac replays the journal JOURNAL at once ('-': standard input) and\n"
         "writes the career's history to standard output: games, years, the title\n"
         "lineage, every wrestler's record, the best shows and matches, campaigns.\n"
         "  --html FILE           also a web page of it, with charts and every card\n"
         "                        ('-': standard output, in place of the text)\n"
         "  --json FILE           also the facts as JSON ('-': standard output, and\n"
         "                        then no text)\n"
         "\n"
         "zkp simulate lets bots play careers on every core, nothing drawn and no\n"
         "card file written, and sums them up on standard output (SIMULATION in zkp(6)):\n"
         "  --careers N           careers for each strategy (default 1000)\n"
         "  --years Y             years a career plays at most (default 1)\n"
         "  --strategy NAMES      the ways of playing, by commas (default stars);\n"
         "                        'list' lists them\n"
         "  --seed S              the seed the careers' clocks follow from (default 1)\n"
         "  --threads T           threads to play on (default: one a processor)\n"
         "  --shard I/N           play only the I-th of N shares of the careers\n"
         "  --json FILE           also the figures as JSON ('-': standard output, and\n"
         "                        then no text)\n"
         "  --html FILE           also a web page of the figures, with charts ('-':\n"
         "                        standard output, and then no text)\n"
         "  --csv FILE            also one row for each career and year\n"
         "  --career K            with --journal: play career K alone and keep it in\n"
         "                        the journal FILE, for --replay and almanac\n"
         "merge joins the shards' JSON files into the whole run's outputs.\n";
}

std::string versionText() { return "zkp " ZKP_VERSION "\n"; }

}  // namespace zkp
