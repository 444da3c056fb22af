#include "app/simulate.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/diagnostic.h"
#include "platform/files.h"
#include "sim/run.h"
#include "sim/strategies.h"

namespace zkp {
namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void stopSimulation(int) { interrupted.store(true); }

int failed(const std::string& line) {
  std::fprintf(stderr, "%s\n", diagnosticText(line).c_str());
  return 2;
}

std::string strategyList() {
  std::string out;
  for (const sim::StrategyInfo& s : sim::strategies()) {
    out += std::string(s.name) + std::string(16 - std::min<std::size_t>(15, s.name.size()), ' ') +
           std::string(s.description) + "\n";
  }
  return out;
}

// The progress line on a terminal: careers done, the rate, the time left.
class Progress {
 public:
  Progress(std::int64_t total, bool shown)
      : total_(total), shown_(shown), start_(std::chrono::steady_clock::now()) {}

  void operator()(std::int64_t done) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    if (done < total_ && now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    const double left = rate > 0 ? static_cast<double>(total_ - done) / rate : 0;
    std::fprintf(stderr, "\r%lld/%lld careers, %.0f a second, %.0f s left   ",
                 static_cast<long long>(done), static_cast<long long>(total_), rate, left);
    std::fflush(stderr);
  }
  void end() {
    if (shown_) std::fputs("\r\033[K", stderr);
  }

 private:
  std::int64_t total_;
  bool shown_;
  std::chrono::steady_clock::time_point start_, last_{};
};

sim::Settings settingsOf(const SimulateOptions& o) {
  sim::Settings s;
  s.careers = o.careers;
  s.years = o.years;
  s.strategies = o.strategies;
  s.seed = o.seed;
  s.threads = o.threads ? *o.threads : static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  s.shard = o.shard;
  s.shards = o.shards;
  return s;
}

}  // namespace

int runSimulation(const SimulateOptions& o) {
  if (o.listStrategies) {
    std::fputs(strategyList().c_str(), stdout);
    return 0;
  }
  for (const auto& [path, what] : {std::pair{&o.jsonPath, "the JSON"}, std::pair{&o.htmlPath, "the web page"},
                                   std::pair{&o.csvPath, "the CSV"}}) {
    if (!*path || **path == "-") continue;
    if (auto refusal = outputRefusal(**path, what)) return failed(*refusal);
  }
  const sim::Settings settings = settingsOf(o);
  const sim::CareerRange range = sim::shardRange(settings);
  Progress progress(range.size() * static_cast<std::int64_t>(settings.strategies.size()),
                    isatty(STDERR_FILENO) == 1);
  struct sigaction action {};
  action.sa_handler = stopSimulation;
  sigemptyset(&action.sa_mask);
  struct sigaction before {};
  sigaction(SIGINT, &action, &before);
  const sim::Outcome outcome =
      sim::simulate(settings, interrupted, [&](std::int64_t done) { progress(done); });
  sigaction(SIGINT, &before, nullptr);
  progress.end();
  const int status = outcome.partial ? 130 : 0;
  if (auto error = writeFileWhole("-", sim::summaryText(settings, outcome), "the summary")) {
    return failed(*error);
  }
  return status;
}

}  // namespace zkp
