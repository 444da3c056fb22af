/*
 * Turns the argument list into an Options value or a single error line, and supplies the help and
 * version texts. parseOptions walks the arguments once, finds each name in kOptions, settles its
 * value and hands it to apply, which stores it. The first fault ends the walk, so a partly filled
 * Options is not returned.
 */
#include "app/options.h"

#include <array>
#include <optional>

namespace zkp {
namespace {

enum class Option { Script, Frames, Clock, Help, Version };

struct OptionSpec {
  std::string_view name;
  Option option;
  bool takesValue;
};

// A row's position also picks its flag in parseOptions' seen array, which takes its size from
// here. A new row needs a case in apply as well, or its value is dropped.
constexpr std::array<OptionSpec, 5> kOptions{{
    {"--script", Option::Script, true},
    {"--frames", Option::Frames, true},
    {"--clock", Option::Clock, true},
    {"--help", Option::Help, false},
    {"--version", Option::Version, false},
}};

std::string errorLine(std::string_view what) {
  return "zkp: " + std::string(what) + "; try 'zkp --help'";
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

const OptionSpec* findOption(std::string_view name) {
  for (const auto& spec : kOptions) {
    if (spec.name == name) return &spec;
  }
  return nullptr;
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
    case Option::Help: out.help = true; break;
    case Option::Version: out.version = true; break;
  }
  return std::nullopt;
}

}  // namespace

std::variant<Options, std::string> parseOptions(std::span<const std::string_view> args) {
  Options out;
  std::array<bool, kOptions.size()> seen{};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!arg.starts_with("-") || arg == "-") {
      return errorLine("unexpected argument " + quoted(arg));
    }
    // Splits at the first '=' only: --frames=a=b gives the name --frames and the value a=b.
    // Without a split eq is npos, and substr keeps the whole argument as the name.
    const std::size_t eq = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    const std::string_view name = arg.substr(0, eq);
    const OptionSpec* spec = findOption(name);
    if (spec == nullptr) return errorLine("unknown option " + quoted(name));
    // spec points into kOptions, so the subtraction yields its row number: 2 for --clock.
    bool& wasSeen = seen[static_cast<std::size_t>(spec - kOptions.data())];
    if (wasSeen) return errorLine("option " + quoted(name) + " given more than once");
    wasSeen = true;
    std::string_view value;
    if (!spec->takesValue) {
      if (eq != std::string_view::npos) {
        return errorLine("option " + quoted(name) + " takes no value");
      }
    } else {
      if (eq != std::string_view::npos) {
        value = arg.substr(eq + 1);
      } else if (i + 1 < args.size()) {
        // Moves i past the value so that the loop does not read it as an option; in `--script
        // --help`, --help becomes the script path.
        value = args[++i];
      }
      // Covers an option that comes last, `--script=` and an empty next argument alike.
      if (value.empty()) return errorLine("option " + quoted(name) + " needs a value");
    }
    if (auto error = apply(spec->option, value, out)) return *error;
  }
  return out;
}

std::string helpText() {
  return "Usage: zkp [--script FILE] [--frames FILE] [--clock START[+STEP]]\n"
         "Zenith Kombat Pro: book the shows of a wrestling promotion.\n"
         "\n"
         "  --script FILE         take the key presses from FILE ('-': standard input)\n"
         "  --frames FILE         write screen frames to FILE ('-': standard output)\n"
         "  --clock START[+STEP]  time of day START (HH:MM:SS.cc), +STEP hundredths a key\n"
         "  --help                show this help and exit\n"
         "  --version             show the version and exit\n";
}

// Adjacent literals are joined here, so ZKP_VERSION must expand to a string literal.
std::string versionText() { return "zkp " ZKP_VERSION "\n"; }

}  // namespace zkp
