#pragma once
// The command line, parsed once before anything starts:
//   zkp [--script FILE] [--frames FILE] [--clock START[+STEP]] [--help] [--version]
// Reading the script and opening the frames file are left to the caller.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/clock_setting.h"

namespace zkp {

struct Options {
  std::optional<std::string> scriptPath;  // keys come from here; "-" is stdin
  std::optional<std::string> framesPath;  // frames go here; "-" is stdout
  std::optional<ScriptClockSetting> clock;  // a set clock instead of local time
  bool help = false;
  bool version = false;

  friend bool operator==(const Options&, const Options&) = default;
};

// Parses the arguments after the program name. A value follows its option
// as the next argument (taken whatever it looks like, so `--script -`
// works) or after `=`. An unknown option, a missing or empty value, a value
// given to --help or --version, a malformed --clock, any argument that is
// not an option and an option given twice all give one error line (no line
// end) to show on standard error.
std::variant<Options, std::string> parseOptions(std::span<const std::string_view> args);

// The text that --help and --version print, each ending in a line end.
std::string helpText();
std::string versionText();

}  // namespace zkp
