/*
 * Plays a shard's careers for each strategy asked for on several threads, and turns single careers
 * into CSV rows. Batches are numbered across all the strategies and handed out from one atomic
 * counter. A worker adds careers to figures of its own without a lock, then takes the `gather`
 * mutex to report each batch and, at its end, to join its figures. Careers go to `each` by batch
 * number rather than by finishing time, through the `waiting` map.
 */
#include "sim/run.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

#include "almanac/shortest_float.h"
#include "sim/strategies.h"

namespace zkp::sim {
namespace {

// Careers a thread takes at a time: small, so that the threads end close
// together, and large enough that taking one costs nothing beside playing it.
constexpr std::int64_t kBatch = 4;

}  // namespace

CareerRange shardRange(const Settings& s) {
  // Each shard starts one past where the one before it ends, as both bounds come from the same
  // division: 7 careers in 3 shards give 1-2, 3-4 and 5-7. With more shards than careers some
  // ranges are empty, last being first - 1.
  const std::int64_t first = s.careers * (s.shard - 1) / s.shards + 1;
  const std::int64_t last = s.careers * s.shard / s.shards;
  return {first, last};
}

Outcome simulate(const Settings& settings, const std::atomic<bool>& stop,
                 const std::function<void(std::int64_t)>& done,
                 const std::function<void(const CareerResult&)>& each) {
  const CareerRange range = shardRange(settings);
  const std::size_t strategies = settings.strategies.size();
  const std::int64_t batchesEach = (range.size() + kBatch - 1) / kBatch;
  const std::int64_t batches = batchesEach * static_cast<std::int64_t>(strategies);
  std::atomic<std::int64_t> nextBatch{0};
  std::int64_t played = 0;
  bool stopped = false;
  std::mutex gather;
  std::map<std::int64_t, std::vector<CareerResult>> waiting;  // batches ahead of their turn
  std::int64_t nextInOrder = 0;
  Outcome outcome{Figures(strategies, settings.years), false};

  const auto work = [&] {
    Figures mine(strategies, settings.years);
    for (;;) {
      if (stop.load(std::memory_order_relaxed)) break;
      const std::int64_t batch = nextBatch.fetch_add(1);
      // An empty range makes `batches` 0, so the loop ends here before anything is divided by
      // `batchesEach`.
      if (batch >= batches) break;
      // For careers 1 to 10, batchesEach is 3: batch 5 is the second strategy's third batch,
      // careers 9 to 10, cut short by range.last.
      const auto position = static_cast<std::size_t>(batch / batchesEach);
      const std::int64_t first = range.first + (batch % batchesEach) * kBatch;
      const std::int64_t last = std::min(range.last, first + kBatch - 1);
      std::vector<CareerResult> results;
      for (std::int64_t k = first; k <= last; ++k) {
        CareerResult career = playCareer(settings.strategies[position], k, settings.years,
                                         settings.seed, settings.rosterPlayed());
        // The place in settings.strategies, not in strategies(); csvRows maps it back.
        career.strategy = static_cast<int>(position);
        mine.add(career);
        career.points.clear();
        if (each) results.push_back(std::move(career));
      }
      const std::lock_guard lock(gather);
      played += last - first + 1;
      if (each) {
        waiting[batch] = std::move(results);
        // Batch 1 finishing first stays in the map until batch 0 is in, then both go out. A stop
        // leaves no gap, since a batch once taken is played to its end.
        for (auto it = waiting.begin(); it != waiting.end() && it->first == nextInOrder;
             it = waiting.erase(it), ++nextInOrder) {
          for (const CareerResult& c : it->second) each(c);
        }
      }
      if (done) done(played);
    }
    const std::lock_guard lock(gather);
    outcome.figures.join(mine);
  };
  const int threads = std::max(1, settings.threads);
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  // After the joins `played` and `outcome` can be read without the lock.
  for (std::thread& t : pool) t.join();
  // A stop that came after the last batch was taken stopped nothing.
  stopped = played < range.size() * static_cast<std::int64_t>(strategies);
  outcome.partial = stopped;
  return outcome;
}

std::string csvHeader() {
  return "strategy,career,year,end,popularity,money,average_rating,won,lost,level,"
         "title_changes\n";
}

std::string csvRows(const Settings& settings, const CareerResult& c) {
  std::string out;
  const std::string head =
      std::string(strategies()[settings.strategies[static_cast<std::size_t>(c.strategy)]].name) +
      "," + std::to_string(c.career) + ",";
  for (int y = 1; y <= settings.years; ++y) {
    out += head + std::to_string(y) + ",";
    // Years the career did not reach still get a row, with the reason and seven empty fields, so
    // that the columns match the header.
    if (y <= static_cast<int>(c.years.size())) {
      const YearFigures& f = c.years[static_cast<std::size_t>(y - 1)];
      out += std::string(f.standing == Standing::Fired ? "fired" : "in game") + "," +
             shortestText(f.popularity) + "," + std::to_string(f.money) + "," +
             shortestText(f.averageRating) + "," + std::to_string(f.won) + "," +
             std::to_string(f.lost) + "," + std::to_string(f.level) + "," +
             std::to_string(f.titleChanges) + "\n";
    } else {
      const char* end = c.end == Standing::Fired      ? "fired"
                        : c.end == Standing::Bankrupt ? "bankrupt"
                                                      : "ended";
      out += std::string(end) + ",,,,,,,\n";
    }
  }
  return out;
}

}  // namespace zkp::sim
