#pragma once
// The figures of a run as JSON, "zkp-simulate 1" (doc/simulate.md): the
// arguments that made it, the percentiles shown in the text, and the exact
// histograms behind them, so that the JSON of shards can be read back and
// joined into exactly the whole run's figures.

#include <string>
#include <string_view>
#include <variant>

#include "sim/run.h"

namespace zkp::sim {

std::string figuresJson(const Settings& settings, const Outcome& outcome, std::string_view version);

// A run read back from its JSON.
struct ReadRun {
  Settings settings;  // threads left at 1
  Outcome outcome;
  std::string version;
};

// Reads what figuresJson wrote; an error (no line end) for anything else.
std::variant<ReadRun, std::string> readFiguresJson(std::string_view text);

}  // namespace zkp::sim
