// The long soak: plays a career of many shows in-process to make its key
// script, replays it with the real binary, and prints the figures.
//
//   soak [--shows N] [--narrate-every N] [--clock HH:MM:SS.cc+STEP] [--dir DIR]
//
// Exit status 0 when the run was sound and its memory and stack stayed
// flat after the first show, 1 otherwise.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "replay/clock_setting.h"
#include "tests/soak/soak_bot.h"
#include "tests/soak/soak_run.h"
#include "tests/temp_dir.h"

namespace {

// Reads the options into a plan, has makeSoakScript play the career in-process, and hands the
// resulting keys to runSoak, which replays them with the binary. The order matters: the replay is
// checked against the frames and money reports that the bot saw, so a bot that stopped early ends
// the program before any replay. printReport then shows the measurements, and judge turns them
// into the exit status.
struct Args {
  zkp::soak::SoakPlan plan{100000};
  std::string dir;
};

bool parseArgs(int argc, char** argv, Args& args) {
  // Options are read as flag and value pairs, and a last flag without a value is never looked at
  // here. The parity test at the end refuses it: "soak --shows" has an argc of 2, which is even.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (flag == "--shows") {
      // atoi gives 0 for text that is not a number, and the final check refuses 0.
      args.plan.shows = std::atoi(argv[i + 1]);
    } else if (flag == "--clock") {
      const auto clock = zkp::parseClockSetting(argv[i + 1]);
      if (!clock) return false;
      args.plan.clock = *clock;
    } else if (flag == "--narrate-every") {
      args.plan.narrateEvery = std::atoi(argv[i + 1]);
    } else if (flag == "--dir") {
      args.dir = argv[i + 1];
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && args.plan.shows > 0 && args.plan.narrateEvery > 0;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void printReport(const zkp::soak::SoakScript& script, const zkp::soak::SoakReport& report) {
  std::printf("replay: %lld frames, %zu money reports, money at %d from show %d on\n",
              static_cast<long long>(report.frames), report.money.size(), zkp::soak::kMoneyCeiling,
              report.firstShowAtCeiling);
  std::printf("  %10s %12s %10s\n", "show", "VmRSS kB", "VmStk kB");
  for (const auto& s : report.samples) {
    std::printf("  %10d %12ld %10ld\n", s.show, s.residentKb, s.stackKb);
  }
  // The script's share is reckoned at eight bytes for each key press, so 1,280,000 keys count as
  // 10,000 kB.
  std::printf(
      "peak RSS %ld kB (the parsed script is %lld kB of it); user %.1f s, system %.1f s, "
      "wall %.1f s\n",
      report.peakResidentKb, static_cast<long long>(script.keyCount * 8 / 1024), report.userSeconds,
      report.systemSeconds, report.wallSeconds);
}

// The run's verdict: sound, money at its ceiling, no growth after show 1.
int judge(const zkp::soak::SoakReport& report) {
  const zkp::soak::Growth growth = zkp::soak::growthAfter(report, 1);
  std::printf("growth after show 1: RSS %ld kB, stack %ld kB\n", growth.residentKb, growth.stackKb);
  // The comma operator drops printf's result and returns 1. The checks run in order, so the first
  // failure is the one reported.
  if (!report.problem.empty()) return std::printf("FAILED: %s\n", report.problem.c_str()), 1;
  // A negative show means that the ceiling was never seen, so a career too short to reach it fails
  // as well.
  if (report.firstShowAtCeiling < 0) {
    return std::printf("FAILED: money never reached %d\n", zkp::soak::kMoneyCeiling), 1;
  }
  // There is no tolerance: a single kB above the first sample counts as growth.
  if (growth.residentKb > 0 || growth.stackKb > 0) return std::printf("FAILED: growth\n"), 1;
  std::printf("soak: sound\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!parseArgs(argc, argv, args)) {
    std::fprintf(stderr,
                 "usage: soak [--shows N] [--narrate-every N] [--clock HH:MM:SS.cc+STEP] "
                 "[--dir DIR]\n");
    // Status 2 tells a bad command line from a failed soak, which gives 1.
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const zkp::soak::SoakScript script = zkp::soak::makeSoakScript(args.plan);
  std::printf(
      "script: %d shows (%d narrated), %lld keys (%zu bytes), at most %lld key waits in a show; "
      "played in %.1f s\n",
      script.shows, script.narratedShows, static_cast<long long>(script.keyCount),
      script.keys.size(), static_cast<long long>(script.mostKeyWaits), secondsSince(start));
  if (!script.error.empty())
    return std::printf("FAILED: the bot stopped: %s\n", script.error.c_str()), 1;
  // Flushing brings the script's figures out before the long replay, even when output goes to a
  // file.
  std::fflush(stdout);

  // Declared outside the if so that the temporary directory's object lives until main returns,
  // well past the replay that uses its path.
  std::optional<zkp::testing::TempDir> ownDir;
  if (args.dir.empty()) {
    args.dir = ownDir.emplace().path();
    if (args.dir.empty()) return std::perror("mkdtemp"), 1;
  }
  const zkp::soak::SoakReport report = zkp::soak::runSoak(ZKP_BINARY, script, args.plan, args.dir);
  printReport(script, report);
  return judge(report);
}
