// The binary measured as a whole process: each run is started with fork and
// exec in the current directory, and its CPU time (user plus system) and
// peak resident memory come from wait4's rusage, so the load that other
// programs put on the machine does not count.
//
//   process_bench year ZKP KEYS RUNS
//     plays the key script KEYS with `--clock 08:00:00.00+37` and no
//     frames; gives the CPU time a key (start-up included) and the peak RSS.
//   process_bench startup ZKP TRIVIAL RUNS
//     start-up to the first frame (an empty key script: the name prompt's
//     frame, then the end) against the program TRIVIAL started the same
//     way, in pairs whose order alternates; gives the median ratio.
//
// A run that does not exit 0 or writes anything on standard error fails the
// measurement (exit status 1). Standard output goes to /dev/null.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "replay/key_script.h"

namespace {

struct Run {
  long long cpuNs = 0;  // user plus system
  long peakKb = 0;
};

long long nanoseconds(const timeval& t) {
  return static_cast<long long>(t.tv_sec) * 1000000000LL + static_cast<long long>(t.tv_usec) * 1000;
}

// Runs `args` once with standard output on /dev/null and standard error
// into `errPath`; a run that fails ends the measurement.
Run runOnce(const std::vector<std::string>& args, const std::string& errPath) {
  const pid_t child = fork();
  if (child < 0) std::perror("fork"), std::exit(1);
  if (child == 0) {
    const int out = open("/dev/null", O_WRONLY);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) std::perror("wait4"), std::exit(1);
  std::ifstream err(errPath, std::ios::binary);
  const std::string errText((std::istreambuf_iterator<char>(err)),
                            std::istreambuf_iterator<char>());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !errText.empty()) {
    std::fprintf(stderr, "process_bench: %s failed (status %d): %s\n", args[0].c_str(), status,
                 errText.c_str());
    std::exit(1);
  }
  return {nanoseconds(usage.ru_utime) + nanoseconds(usage.ru_stime), usage.ru_maxrss};
}

template <typename T>
T median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long long keyCount(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto parsed = zkp::parseKeyScript(bytes);
  const auto* keys = std::get_if<std::vector<zkp::Key>>(&parsed);
  if (!in || keys == nullptr || keys->empty()) {
    std::fprintf(stderr, "process_bench: %s is not a key script\n", path.c_str());
    std::exit(1);
  }
  return static_cast<long long>(keys->size());
}

int year(const std::string& zkp, const std::string& keysPath, int runs) {
  const long long keys = keyCount(keysPath);
  const std::vector<std::string> args{zkp, "--script", keysPath, "--clock", "08:00:00.00+37"};
  std::vector<long long> cpu;
  long peak = 0;
  runOnce(args, "stderr.txt");  // warms the file cache
  for (int i = 0; i < runs; ++i) {
    const Run r = runOnce(args, "stderr.txt");
    cpu.push_back(r.cpuNs);
    peak = std::max(peak, r.peakKb);
  }
  const long long best = *std::min_element(cpu.begin(), cpu.end());
  const long long mid = median(cpu);
  std::printf(
      "year: %lld keys, %d runs: CPU (user+sys) %.0f ns a key (median; best %.0f), "
      "%.2f ms a run; peak RSS %ld kB\n",
      keys, runs, static_cast<double>(mid) / static_cast<double>(keys),
      static_cast<double>(best) / static_cast<double>(keys), static_cast<double>(mid) / 1e6, peak);
  return 0;
}

int startup(const std::string& zkp, const std::string& trivial, int runs) {
  { std::ofstream empty("empty.keys", std::ios::binary | std::ios::trunc); }
  const std::vector<std::string> game{zkp,         "--script", "empty.keys", "--frames",
                                      "/dev/null", "--clock",  "12:00:00.00"};
  const std::vector<std::string> plain{trivial};
  std::vector<long long> gameNs;
  std::vector<long long> plainNs;
  std::vector<double> ratio;
  runOnce(game, "stderr.txt");
  runOnce(plain, "stderr.txt");
  for (int i = 0; i < runs; ++i) {
    // The order alternates, so neither side always runs on a warmer cache.
    Run g;
    Run p;
    if (i % 2 == 0) {
      g = runOnce(game, "stderr.txt");
      p = runOnce(plain, "stderr.txt");
    } else {
      p = runOnce(plain, "stderr.txt");
      g = runOnce(game, "stderr.txt");
    }
    gameNs.push_back(g.cpuNs);
    plainNs.push_back(p.cpuNs);
    if (p.cpuNs > 0) ratio.push_back(static_cast<double>(g.cpuNs) / static_cast<double>(p.cpuNs));
  }
  if (ratio.empty()) return std::fprintf(stderr, "process_bench: no CPU time measured\n"), 1;
  std::printf(
      "start-up to the first frame, %d paired runs: CPU (user+sys) %.0f us against %.0f us "
      "for a trivial C program (medians); median ratio %.2f\n",
      runs, static_cast<double>(median(gameNs)) / 1e3, static_cast<double>(median(plainNs)) / 1e3,
      median(ratio));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const int runs = args.size() == 4 ? std::atoi(std::string(args[3]).c_str()) : 0;
  if (runs <= 0 || (args[0] != "year" && args[0] != "startup")) {
    std::fprintf(stderr,
                 "usage: process_bench year ZKP KEYS RUNS | process_bench startup ZKP TRIVIAL "
                 "RUNS\n");
    return 2;
  }
  const std::string zkp(args[1]);
  const std::string other(args[2]);
  return args[0] == "year" ? year(zkp, other, runs) : startup(zkp, other, runs);
}
