// The console's small steps: the text of a number, one draw, one line
// printed into the screen model, one key through the line editor.

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_seams.h"
#include "console/console.h"
#include "console/line_editor.h"
#include "console/number_text.h"
#include "console/random.h"

namespace zkp::bench {
namespace {

// Values as the game prints them: ratings, popularity, the year.
void BM_FormatSingleGameValues(benchmark::State& state) {
  const float values[] = {0, 3, 6.5f, 7, 2000, 4.833333f, 11.5f, 9.999999f};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(formatSingle(values[i++ % std::size(values)]));
  }
}
BENCHMARK(BM_FormatSingleGameValues);

// Finite values spread over every exponent: a fixed walk through the bit
// patterns.
void BM_FormatSingleAnyValue(benchmark::State& state) {
  std::vector<float> values;
  for (std::uint32_t bits = 0x00012345; values.size() < 4096; bits += 0x000FF0F1) {
    const float v = std::bit_cast<float>(bits);
    if (v == v && v - v == 0) values.push_back(v);  // finite
  }
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(formatSingle(values[i++ % values.size()]));
}
BENCHMARK(BM_FormatSingleAnyValue);

void BM_FormatWholeMoney(benchmark::State& state) {
  std::int32_t money = 40000000;
  for (auto _ : state) benchmark::DoNotOptimize(formatWhole(money += 950000));
}
BENCHMARK(BM_FormatWholeMoney);

// One draw: the reseed from the clock, the step, the scaling.
void BM_DrawBelow(benchmark::State& state) {
  FixedClock clock;
  Random random(clock);
  for (auto _ : state) benchmark::DoNotOptimize(random.drawBelow(12));
}
BENCHMARK(BM_DrawBelow);

// One narration line, printed and ended: most of them scroll the screen.
void BM_PrintLine(benchmark::State& state) {
  NoKeys keys;
  NoDisplay display;
  NoCardStore card;
  Console console({keys, display, card, nullptr});
  for (auto _ : state) {
    console.printText("The Iron Dynamo", PrintSeparator::Semicolon);
    console.printText(" exicutes a ", PrintSeparator::Semicolon);
    console.printText("Death Valley Driver", PrintSeparator::Semicolon);
    console.printText(" on ", PrintSeparator::Semicolon);
    console.printText("Rory Vantassel", PrintSeparator::EndOfLine);
  }
}
BENCHMARK(BM_PrintLine);

// A printable key typed into an answer; the answer starts again when full.
void BM_LineEditorTypeKey(benchmark::State& state) {
  LineEditor editor;
  for (auto _ : state) {
    if (editor.apply(Key::character(U'k')) == LineEditor::Result::Refused) editor = LineEditor();
  }
}
BENCHMARK(BM_LineEditorTypeKey);

// A word move in a long answer of several words.
void BM_LineEditorWordMove(benchmark::State& state) {
  LineEditor editor;
  for (char32_t c : std::u32string(U"Brick Lowe and Moose Kilbride against KVX")) {
    editor.apply(Key::character(c));
  }
  bool left = true;
  for (auto _ : state) {
    if (editor.cursor() == 0) left = false;
    if (editor.cursor() == editor.text().size()) left = true;
    editor.apply(Key::named(left ? KeyName::CtrlLeft : KeyName::CtrlRight));
  }
}
BENCHMARK(BM_LineEditorWordMove);

}  // namespace
}  // namespace zkp::bench
