// Bytes sent to the terminal for the game's typical updates, beside the
// least they could be, under each TERM tested; how soon Esc acts; and how
// much CPU a wait for a key takes. Run it by hand:
//   build/bench/bench/terminal_bench --benchmark_counters_tabular=true
// The counters are per update: `bytes` sent, `minimal` the changed
// characters and one cursor move, and their `ratio`.

#include <benchmark/benchmark.h>

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "console/screen.h"
#include "terminal/curses_view.h"
#include "tests/terminal/pty_session.h"

namespace zkp {
namespace {

const char* const kTerms[] = {"xterm-256color", "screen-256color", "tmux-256color", "linux"};

// curses drawing on a pseudo-terminal of the given size; every byte it
// sends is read back from the other side and counted.
class CountingTerminal {
 public:
  CountingTerminal(const char* term, int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    openpty(&master_, &slave_, nullptr, nullptr, &size);
    fcntl(master_, F_SETFL, O_NONBLOCK);
    out_ = fdopen(dup(slave_), "w");
    in_ = fdopen(dup(slave_), "r");
    screen_ = newterm(term, out_, in_);
    set_term(screen_);
    CursesView::prepare();
  }
  ~CountingTerminal() {
    endwin();
    delscreen(screen_);
    std::fclose(out_);
    std::fclose(in_);
    close(slave_);
    close(master_);
  }

  // The bytes sent since the last call.
  std::size_t drain() {
    std::size_t total = 0;
    char buffer[65536];
    for (ssize_t n; (n = read(master_, buffer, sizeof buffer)) > 0;)
      total += static_cast<std::size_t>(n);
    return total;
  }

  void resize(int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &size);
    resizeterm(rows, cols);
  }

  // The bytes of one cursor move to `row`, `col` (from 1).
  static std::size_t cursorMove(int row, int col) {
    return std::string(tiparm(tigetstr("cup"), row - 1, col - 1)).size();
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  SCREEN* screen_ = nullptr;
};

// A line of narration, different for each n, about 60 characters.
std::string narration(int n) {
  static const char* const kMoves[] = {"a piledriver", "a dropkick",  "a suplex",  "a clothesline",
                                       "a moonsault",  "a powerbomb", "a leg drop"};
  return "Kaiser Kane hits Rico Vance with " + std::string(kMoves[n % 7]) + " (move " +
         std::to_string(n) + ")!";
}

void printLine(Screen& s, const std::string& line) {
  for (char c : line) s.put(static_cast<unsigned char>(c));
  s.newLine();
}

// A narrated bout well under way: every row full, the cursor on row 24.
Screen fullNarration(int first) {
  Screen s;
  for (int n = first; n < first + 24; ++n) printLine(s, narration(n));
  return s;
}

void report(benchmark::State& state, std::size_t bytes, std::size_t minimal) {
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["minimal"] = static_cast<double>(minimal);
  state.counters["ratio"] = static_cast<double>(bytes) / static_cast<double>(minimal);
}

// One more line of narration below a full screen: the screen scrolls.
// Minimal: one cursor move to row 24, the new line's characters, and CR LF
// to scroll it up to row 23; without the terminal's scrolling every row
// would be sent again.
void BM_NarrationLineScrolls(benchmark::State& state) {
  CountingTerminal t(kTerms[state.range(0)], 24, 80);
  CursesView view;
  std::size_t bytes = 0;
  std::size_t minimal = 0;
  int n = 24;
  Screen s = fullNarration(0);
  view.present(s);
  t.drain();
  for (auto _ : state) {
    const std::string line = narration(n++);
    printLine(s, line);
    view.present(s);
    bytes += t.drain();
    minimal += line.size() + CountingTerminal::cursorMove(24, 1) + 2;
  }
  // Averages over the iterations: the lines differ a little in length.
  const auto count = static_cast<std::size_t>(state.iterations());
  report(state, bytes / count, minimal / count);
  state.SetLabel(kTerms[state.range(0)]);
}

// A line of narration in the first blank row, nothing scrolling.
void BM_NarrationLineBelow(benchmark::State& state) {
  CountingTerminal t(kTerms[state.range(0)], 24, 80);
  CursesView view;
  std::size_t bytes = 0;
  Screen base;
  for (int n = 0; n < 12; ++n) printLine(base, narration(n));
  for (auto _ : state) {
    state.PauseTiming();
    view.present(base);
    t.drain();
    Screen s = base;
    state.ResumeTiming();
    printLine(s, narration(12));
    view.present(s);
    bytes = t.drain();
  }
  report(state, bytes, narration(12).size() + CountingTerminal::cursorMove(13, 1));
  state.SetLabel(kTerms[state.range(0)]);
}

const char* const kMenu[] = {"1. Run new card", "2. ZKP Business", "3. Champions", "4. Options",
                             "5. Exit game"};

// A full screen of narration cleared, then a menu of five lines.
// Minimal: the menu's characters, a clear of the screen and one cursor move.
void BM_ClearedScreenWithMenu(benchmark::State& state) {
  CountingTerminal t(kTerms[state.range(0)], 24, 80);
  CursesView view;
  std::size_t bytes = 0;
  Screen menu;
  std::size_t characters = 0;
  for (const char* line : kMenu) {
    printLine(menu, line);
    characters += std::string(line).size();
  }
  for (auto _ : state) {
    state.PauseTiming();
    view.present(fullNarration(0));
    t.drain();
    state.ResumeTiming();
    view.present(menu);
    bytes = t.drain();
  }
  const char* clear = tigetstr("clear");
  report(state, bytes, characters + std::string(clear).size() + CountingTerminal::cursorMove(6, 1));
  state.SetLabel(kTerms[state.range(0)]);
}

// The full screen of narration drawn anew after the terminal was resized.
// Minimal: every character, a clear of the screen and one cursor move.
void BM_RedrawAfterResize(benchmark::State& state) {
  CountingTerminal t(kTerms[state.range(0)], 24, 80);
  CursesView view;
  std::size_t bytes = 0;
  const Screen s = fullNarration(0);
  std::size_t characters = 0;
  for (int row = 1; row <= Screen::kOutputRows; ++row) characters += s.rowText(row).size();
  view.present(s);
  t.drain();
  int cols = 100;
  for (auto _ : state) {
    t.resize(30, cols);
    view.repaint();
    bytes = t.drain();
    cols = cols == 100 ? 90 : 100;
  }
  const char* clear = tigetstr("clear");
  report(state, bytes,
         characters + std::string(clear).size() + CountingTerminal::cursorMove(24, 1));
  state.SetLabel(kTerms[state.range(0)]);
}

// The time from a key's bytes reaching the terminal to the probe showing
// the key: Esc alone waits out curses' Esc delay, an arrow does not.
void keyLatency(benchmark::State& state, const char* bytes, const char* shown) {
  testing::TempDir dir;
  testing::PtySession probe({{ZKP_PROBE}, kTerms[state.range(0)], dir.path(), {}});
  probe.waitForRow(1, "probe ready");
  int count = 0;
  for (auto _ : state) {
    const std::string row = "key " + std::to_string(++count) + ": " + shown;
    const auto start = std::chrono::steady_clock::now();
    probe.type(bytes);
    if (!probe.waitForText(row)) state.SkipWithError("the key was not shown");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
  }
  state.SetLabel(kTerms[state.range(0)]);
}

void BM_EscLatency(benchmark::State& state) { keyLatency(state, "\033", "Esc"); }
void BM_LeftArrowLatency(benchmark::State& state) { keyLatency(state, "\033[D", "Left"); }

long cpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

// The CPU time the probe uses in a second of waiting for a key (in clock
// ticks of 10 ms): none, the wait being a poll() with no timeout.
void BM_IdleCpu(benchmark::State& state) {
  testing::TempDir dir;
  testing::PtySession probe({{ZKP_PROBE}, "xterm-256color", dir.path(), {}});
  probe.waitForRow(1, "probe ready");
  long ticks = 0;
  for (auto _ : state) {
    const long before = cpuTicks(probe.pid());
    probe.waitFor([] { return false; }, 1000);
    ticks = cpuTicks(probe.pid()) - before;
  }
  state.counters["cpu_ticks"] = static_cast<double>(ticks);
}

BENCHMARK(BM_NarrationLineScrolls)->DenseRange(0, 3);
BENCHMARK(BM_NarrationLineBelow)->DenseRange(0, 3);
BENCHMARK(BM_ClearedScreenWithMenu)->DenseRange(0, 3);
BENCHMARK(BM_RedrawAfterResize)->DenseRange(0, 3);
BENCHMARK(BM_EscLatency)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeftArrowLatency)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleCpu)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zkp

int main(int argc, char** argv) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
