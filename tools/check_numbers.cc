// Checks the text of every single-precision value against a second
// computation of the same rule. The console's formatter works the digits
// out in 64-bit integers (printf's "%.15e" for the values too large or too
// small for that); this program takes them from the exact decimal expansion
// of the value, worked out with integer arithmetic on base-10^9 limbs, and
// then rounds and lays them out on its own. All 2^32 bit patterns are
// formatted; NaN and the infinities are outside the rule and are only
// checked to give their own fixed texts.
//
//   check_numbers [--threads N] [--from HEX] [--to HEX]
//
// Exit status 0 when every text agrees, 1 on the first differences (the
// first few are listed), 2 for a bad command line.

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/number_text.h"
#include "tools/exact_decimal.h"

namespace zkp::tools {
namespace {

struct Range {
  std::uint64_t from = 0;
  std::uint64_t to = 0xFFFFFFFF;  // inclusive
  unsigned threads = std::max(1U, std::thread::hardware_concurrency());
};

struct Tally {
  std::atomic<std::uint64_t> finite{0};
  std::atomic<std::uint64_t> special{0};
  std::atomic<std::uint64_t> differences{0};
  std::mutex listLock;
  std::vector<std::string> firstDifferences;  // at most kListed
};

constexpr std::size_t kListed = 20;
constexpr std::uint64_t kChunk = 1 << 20;

// The fixed texts of the values the rule does not cover.
std::string specialText(float v) {
  if (std::isnan(v)) return " NaN";
  return v < 0 ? "-Inf" : " Inf";
}

void note(Tally& tally, std::uint32_t bits, const std::string& got, const std::string& want) {
  tally.differences.fetch_add(1);
  const std::lock_guard<std::mutex> hold(tally.listLock);
  if (tally.firstDifferences.size() >= kListed) return;
  char line[160];
  std::snprintf(line, sizeof line, "%08" PRIX32 " (%.9g): formatter \"%s\", exact \"%s\"", bits,
                static_cast<double>(std::bit_cast<float>(bits)), got.c_str(), want.c_str());
  tally.firstDifferences.emplace_back(line);
}

void checkChunk(std::uint64_t first, std::uint64_t last, Tally& tally) {
  std::uint64_t finite = 0;
  std::uint64_t special = 0;
  for (std::uint64_t b = first; b <= last; ++b) {
    const auto bits = static_cast<std::uint32_t>(b);
    const float v = std::bit_cast<float>(bits);
    const std::string got = formatSingle(v);
    const bool isFinite = std::isfinite(v);
    const std::string want = isFinite ? referenceText(bits) : specialText(v);
    (isFinite ? finite : special) += 1;
    if (got != want) note(tally, bits, got, want);
  }
  tally.finite.fetch_add(finite);
  tally.special.fetch_add(special);
}

void run(const Range& range, Tally& tally) {
  std::atomic<std::uint64_t> next{range.from};
  auto worker = [&] {
    for (;;) {
      const std::uint64_t first = next.fetch_add(kChunk);
      if (first > range.to) return;
      checkChunk(first, std::min(first + kChunk - 1, range.to), tally);
    }
  };
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < range.threads; ++i) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
}

// The reference itself must first give the known texts of a dozen values,
// one for each way the rule lays out digits.
bool referenceGivesKnownTexts() {
  const struct {
    float value;
    const char* text;
  } examples[] = {
      {3, " 3"},
      {0, " 0"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {6.234375f, " 6.234375"},
      {1.0f / 3, " .3333333"},
      {10.0f / 6, " 1.666667"},
      {1234567, " 1234567"},
      {12345678, " 1.234568E+07"},
      {10000000, " 1E+07"},
      {0.0000001f, " .0000001"},
      {0.00000012f, " 1.2E-07"},
  };
  bool ok = true;
  for (const auto& x : examples) {
    const std::string got = referenceText(std::bit_cast<std::uint32_t>(x.value));
    if (got != x.text) {
      std::printf("reference gives \"%s\" for the example \"%s\"\n", got.c_str(), x.text);
      ok = false;
    }
  }
  return ok;
}

bool parseArgs(int argc, char** argv, Range& range) {
  for (int i = 1; i + 1 < argc; i += 2) {
    char* end = nullptr;
    const std::string flag = argv[i];
    const bool hex = flag != "--threads";
    const unsigned long long value = std::strtoull(argv[i + 1], &end, hex ? 16 : 10);
    if (*end != '\0' || value > 0xFFFFFFFF) return false;
    if (flag == "--threads" && value > 0) {
      range.threads = static_cast<unsigned>(value);
    } else if (flag == "--from") {
      range.from = value;
    } else if (flag == "--to") {
      range.to = value;
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && range.from <= range.to;
}

}  // namespace
}  // namespace zkp::tools

int main(int argc, char** argv) {
  using namespace zkp::tools;
  Range range;
  if (!parseArgs(argc, argv, range)) {
    std::fprintf(stderr, "usage: check_numbers [--threads N] [--from HEX] [--to HEX]\n");
    return 2;
  }
  std::printf("checking bit patterns %08" PRIX64 " to %08" PRIX64 " on %u threads\n", range.from,
              range.to, range.threads);
  if (!referenceGivesKnownTexts()) return 1;
  std::fflush(stdout);
  Tally tally;
  const auto start = std::chrono::steady_clock::now();
  run(range, tally);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("finite values: %" PRIu64 ", all compared with their exact expansion\n",
              tally.finite.load());
  std::printf("NaN and infinities: %" PRIu64 ", checked for \" NaN\", \" Inf\", \"-Inf\"\n",
              tally.special.load());
  for (const std::string& line : tally.firstDifferences) std::printf("  %s\n", line.c_str());
  std::printf("differences: %" PRIu64 "\ntime: %.1f s\n", tally.differences.load(), took.count());
  return tally.differences.load() == 0 ? 0 : 1;
}
