// zkp simulate's rate: career-years a second on one core for the strategies
// the targets name (stars: 1,000; stars-narrated: 200), and a whole run on
// 1, 2, 4, 8 and 15 threads, whose rate over wall time against one thread's is the
// scaling (targets: 0.8 of linear; on a machine with that many free cores).

#include <benchmark/benchmark.h>

#include <atomic>

#include "sim/career.h"
#include "sim/run.h"
#include "sim/strategies.h"

namespace zkp::bench {
namespace {

void careerYears(benchmark::State& state, const char* strategy) {
  const int index = *sim::strategyIndex(strategy);
  std::int64_t career = 0;
  for (auto _ : state) {
    const sim::CareerResult c = sim::playCareer(index, ++career, 1, 1);
    benchmark::DoNotOptimize(c.shows);
  }
  state.counters["career-years/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(careerYears, stars, "stars")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(careerYears, stars_narrated, "stars-narrated")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(careerYears, random, "random")->Unit(benchmark::kMillisecond);

// A run of 50 careers a thread of stars (about 50 ms of work a thread, so
// that starting the threads counts for little): rate over wall time.
void threads(benchmark::State& state) {
  sim::Settings s;
  s.threads = static_cast<int>(state.range(0));
  s.careers = std::int64_t{50} * s.threads;
  s.strategies = {*sim::strategyIndex("stars")};
  const std::atomic<bool> stop{false};
  for (auto _ : state) {
    const sim::Outcome o = sim::simulate(s, stop, {});
    benchmark::DoNotOptimize(o.figures.strategies[0].shows);
  }
  state.counters["career-years/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * s.careers), benchmark::Counter::kIsRate);
}
BENCHMARK(threads)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(15)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zkp::bench
