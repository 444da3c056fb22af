#pragma once
// The command line of `zkp simulate`, after the word simulate:
//   zkp simulate [--careers N] [--years Y] [--strategy NAME[,NAME...] | list]
//                [--seed S] [--threads T] [--shard I/N]
//                [--json FILE] [--html FILE] [--csv FILE] [--roster FILE]
//   zkp simulate --career K --journal FILE [--strategy NAME] [--seed S] [--years Y]
//                [--roster FILE]
//   zkp simulate merge A.json B.json ... [--json FILE] [--html FILE] [--csv FILE]

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zkp {

struct SimulateOptions {
  std::int64_t careers = 1000;
  int years = 1;
  std::vector<int> strategies;  // indexes of the strategies named; none: stars
  bool listStrategies = false;  // --strategy list
  std::uint64_t seed = 1;
  std::optional<int> threads;  // nullopt: one for each processor
  int shard = 1, shards = 1;
  std::optional<std::string> jsonPath, htmlPath, csvPath;  // '-': standard output, not --csv
  std::optional<std::int64_t> career;  // with --journal: the one career to write
  std::optional<std::string> journalPath;
  std::optional<std::string> rosterPath;  // the roster file the careers are played with
  std::vector<std::string> mergePaths;    // zkp simulate merge: the shards' JSON files
  bool merge = false;

  friend bool operator==(const SimulateOptions&, const SimulateOptions&) = default;
};

// Parses the arguments after the word simulate; returns the options, or
// the one error line of the first fault.
std::variant<SimulateOptions, std::string> parseSimulate(std::span<const std::string_view> args);

// Returns the options simulate takes ("--careers" ...).
std::vector<std::string_view> simulateOptionNames();

// Returns the --help lines of those options, one after another.
std::string simulateOptionHelp();

}  // namespace zkp
