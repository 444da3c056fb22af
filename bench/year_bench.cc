// A scripted year: the 108 shows of one calendar year, every match
// narrated (standard, Cage, Table and Ladder bouts in turn), the money
// report after every show and the year-end review, replayed in-process on
// script mode's wiring: the script keyboard, the stepping script clock, the
// generator and the console. The key script is made once by the soak's bot.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <variant>
#include <vector>

#include "bench/bench_seams.h"
#include "replay/frame_writer.h"
#include "replay/key_script.h"
#include "replay/script_clock.h"
#include "scenes/game_loop.h"
#include "tests/soak/soak_bot.h"

namespace zkp::bench {
namespace {

constexpr int kShowsInAYear = 108;

const soak::SoakPlan& yearPlan() {
  static const soak::SoakPlan plan{kShowsInAYear, {{12, 0, 0, 0}, 7}};
  return plan;
}

const std::vector<Key>& yearKeys() {
  static const std::vector<Key> keys = [] {
    const soak::SoakScript script = soak::makeSoakScript(yearPlan());
    if (!script.error.empty()) std::fprintf(stderr, "year script: %s\n", script.error.c_str());
    return std::get<std::vector<Key>>(parseKeyScript(script.keys));
  }();
  return keys;
}

// Plays the year once; frames go to `frames` when it is not null.
void playYear(FrameSink* frames) {
  ScriptKeyboard script(yearKeys());
  ScriptClock clock(yearPlan().clock);
  SteppingKeyboard keys(script, clock);
  NoDisplay display;
  NoCardStore card;
  Console console({keys, display, card, frames});
  Random random(clock);
  Game game{GameState{}, console, random};
  runGame(game);
  benchmark::DoNotOptimize(game.state.money);
}

void BM_ScriptedYear(benchmark::State& state) {
  const auto keys = static_cast<std::int64_t>(yearKeys().size());
  for (auto _ : state) playYear(nullptr);
  state.counters["keys"] = static_cast<double>(keys);
  state.counters["keys/s"] =
      benchmark::Counter(static_cast<double>(keys), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ScriptedYear)->Unit(benchmark::kMillisecond);

// The same with every frame written as --frames writes it, to /dev/null.
void BM_ScriptedYearWithFrames(benchmark::State& state) {
  std::FILE* sink = std::fopen("/dev/null", "w");
  FrameWriter frames(sink);
  for (auto _ : state) playYear(&frames);
  std::fclose(sink);
}
BENCHMARK(BM_ScriptedYearWithFrames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zkp::bench
