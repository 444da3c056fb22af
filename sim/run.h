#pragma once
// A simulation run: careers handed out to threads in small batches, each
// thread gathering its careers' figures as they finish, the threads'
// figures joined at the end. Which thread plays which career changes
// nothing: every career's clock follows from the seed and its number, and
// the figures are sums.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "roster/roster.h"
#include "sim/figures.h"

namespace zkp::sim {

struct Settings {
  std::int64_t careers = 1000;  // per strategy
  int years = 1;
  std::vector<int> strategies;  // indexes into strategies()
  std::uint64_t seed = 1;
  int threads = 1;
  int shard = 1, shards = 1;     // play only the careers of shard `shard` of `shards`
  std::optional<Roster> roster;  // a roster file's; nullopt: the game's own
  friend bool operator==(const Settings&, const Settings&) = default;

  const Roster& rosterPlayed() const { return roster ? *roster : builtInRoster(); }
};

// The careers of the settings' shard: numbers first to last, from 1.
struct CareerRange {
  std::int64_t first = 1, last = 0;
  std::int64_t size() const { return last - first + 1; }
};
CareerRange shardRange(const Settings& settings);

struct Outcome {
  Figures figures;
  bool partial = false;  // stopped before every career was played
};

// Plays the run. `stop` is read between batches; `done` (may be empty) is
// told the careers played so far, from one thread at a time; `each` (may be
// empty) is given every career, one thread at a time and in order: the
// strategies as named, each one's careers by number. Careers that finish
// early wait for those before them, a few batches at most.
Outcome simulate(const Settings& settings, const std::atomic<bool>& stop,
                 const std::function<void(std::int64_t)>& done,
                 const std::function<void(const CareerResult&)>& each = {});

// The CSV of a run: its header line, and the rows of one career, one for
// each year of the run.
std::string csvHeader();
std::string csvRows(const Settings& settings, const CareerResult& career);

// The summary for a terminal, 80 columns wide.
std::string summaryText(const Settings& settings, const Outcome& outcome);

}  // namespace zkp::sim
