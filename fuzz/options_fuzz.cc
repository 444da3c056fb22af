// The command line: any arguments (the input split at its NUL bytes)
// either give options that keep every rule of how options go together, or
// one error line that points to --help.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "app/modes.h"
#include "fuzz/fuzz_check.h"

namespace zkp::fuzz {
namespace {

// Takes the options of a run without simulate. Each rule is written so that an option left out
// passes it, so an empty Options breaks none of them.
void checkOptions(const Options& o) {
  int modes = 0;
  // has_value() counts as 0 or 1, so the sum is the number of these options given.
  for (const auto* mode : {&o.journalPath, &o.resumePath, &o.replayPath})
    modes += mode->has_value();
  check(modes <= 1, "--journal, --resume and --replay taken together");
  check(!o.replayPath || (!o.scriptPath && !o.clock), "--replay taken with --script or --clock");
  // The order matters: *o.speed is read only once the speed is known to be set.
  check(!o.speed || (o.replayPath && *o.speed > 0), "--speed without --replay, or not above 0");
  check(!o.repair || o.resumePath, "--repair without --resume");
  // An unset optional is unequal to any string, so a path not given passes without a test of its
  // own.
  check(o.journalPath != "-" && o.resumePath != "-", "'-' taken as a journal to write");
  check(!(o.framesPath == "-" && o.castPath == "-"), "frames and cast both on standard output");
  check(!o.rosterPath || (!o.resumePath && !o.replayPath && o.rosterPath != "-"),
        "--roster taken with --resume or --replay, or as '-'");
  check(!o.rosterShow || (!o.rosterCheckPath && !o.rosterPath && !o.scriptPath),
        "zkp roster show taken with more");
  for (const auto* path : {&o.scriptPath, &o.framesPath, &o.journalPath, &o.resumePath,
                           &o.replayPath, &o.castPath, &o.rosterPath, &o.rosterCheckPath}) {
    check(!*path || !(*path)->empty(), "an empty file name taken");
  }
}

void checkSimulate(const SimulateOptions& o) {
  const std::optional<std::string>* outputs[] = {&o.jsonPath, &o.htmlPath, &o.csvPath,
                                                 &o.journalPath};
  for (std::size_t i = 0; i < std::size(outputs); ++i) {
    // Holds for `-` as well, which counts here as a name like any other.
    check(!*outputs[i] || !(*outputs[i])->empty(), "simulate: an empty file name taken");
    // Starting at i + 1 compares each pair once and never a path with itself.
    for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
      // The test for a set path is needed because two unset optionals compare equal.
      check(!*outputs[i] || *outputs[i] != *outputs[j], "simulate: two outputs name one file");
    }
    for (const std::string& shard : o.mergePaths) {
      check(*outputs[i] != shard, "simulate merge: an output overwrites a shard");
    }
  }
  check(o.csvPath != "-" && o.journalPath != "-", "simulate: '-' taken for the CSV or a journal");
  // A request for the list needs no strategies, shard or career, so only the path rules above bind
  // it.
  if (o.listStrategies) return;
  check(!o.strategies.empty(), "simulate: no strategy");
  // Shards count from 1: 3 of 3 fits, 0 of 3 and 4 of 3 do not. The two bounds together also force
  // shards to be at least 1.
  check(o.shard >= 1 && o.shard <= o.shards, "simulate: a shard that does not fit");
  // Equality binds both ways: a journal without a career fails here too.
  check(o.career.has_value() == o.journalPath.has_value(), "simulate: --career without --journal");
  check(!o.career || (!o.jsonPath && !o.htmlPath && !o.csvPath && o.shards == 1 && !o.threads),
        "simulate: --career with another output");
  check(!o.merge || !o.mergePaths.empty(), "simulate merge without shards");
}

// Only the two ends are fixed; the reason between them is free.
void checkError(const std::string& line) {
  check(line.starts_with("zkp: "), "an error line that does not start with 'zkp: '");
  check(line.ends_with("; try 'zkp --help'"), "an error line that does not point to --help");
}

}  // namespace
}  // namespace zkp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> args;
  // With <=, a NUL at the very end still yields a last, empty argument: the bytes a, NUL give "a"
  // and "".
  for (std::size_t at = 0; at <= bytes.size();) {
    // Without a further NUL, find returns npos, which min turns into the end of the input.
    const std::size_t end = std::min(bytes.find('\0', at), bytes.size());
    args.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  // The loop makes one empty argument from empty input; clearing it tries the command line with no
  // arguments at all.
  if (bytes.empty()) args.clear();
  auto read = zkp::readCommandLine(args);
  if (const auto* error = std::get_if<std::string>(&read)) {
    zkp::fuzz::checkError(*error);
  } else {
    const auto& options = std::get<zkp::Invocation>(read).options;
    // Simulate options have their own rules, so the others are not checked beside them.
    if (options.simulate) {
      zkp::fuzz::checkSimulate(*options.simulate);
    } else {
      zkp::fuzz::checkOptions(options);
    }
  }
  return 0;
}
