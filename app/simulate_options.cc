/*
 * Turns the arguments of zkp simulate into SimulateOptions, or into a text that tells what is
 * wrong. kSimOptions names the options, and kSimulate hands that table and the hooks to
 * parseCommandLine. The apply hook checks and stores a single value; finish fills in the default
 * strategy and then has checkSimulate look at how the options go together. The simulation relies
 * on these checks when it takes the first strategy or a career's journal path without looking
 * again.
 */
#include "app/simulate_options.h"

#include <array>
#include <charconv>
#include <limits>

#include "app/option_table.h"
#include "console/concat.h"
#include "sim/strategies.h"

namespace zkp {
namespace {

// A new option needs a value here, a row in kSimOptions and a case in apply; merge refuses it
// unless refusedByMerge names it as well.
enum class Sim : std::uint8_t {
  Careers,
  Years,
  Strategy,
  Seed,
  Threads,
  Shard,
  Json,
  Html,
  Csv,
  Career,
  Journal,
  Roster
};

// clang-format off
constexpr std::array<OptionRow<Sim>, 12> kSimOptions{{
    {"--careers", "", "N", Sim::Careers, {"careers for each strategy (default 1000)"}},
    {"--years", "", "Y", Sim::Years, {"years a career plays at most (default 1)"}},
    {"--strategy", "", "NAMES", Sim::Strategy,
     {"the ways of playing, by commas (default stars);", "'list' lists them"}},
    {"--seed", "", "S", Sim::Seed,
     {"the seed the careers' clocks follow from (default 1)"}},
    {"--threads", "", "T", Sim::Threads,
     {"threads to play on (default: one a processor)"}},
    {"--shard", "", "I/N", Sim::Shard,
     {"play only the I-th of N shares of the careers"}},
    {"--json", "", "FILE", Sim::Json,
     {"also the figures as JSON ('-': standard output, and", "then no text)"}},
    {"--html", "", "FILE", Sim::Html,
     {"also a web page of the figures, with charts ('-':", "standard output, and then no text)"}},
    {"--csv", "", "FILE", Sim::Csv, {"also one row for each career and year"}},
    {"--career", "", "K", Sim::Career,
     {"with --journal: play career K alone and keep it in",
      "the journal FILE, for --replay and almanac"}},
    {"--journal", "", "FILE", Sim::Journal, {}},
    {"--roster", "", "FILE", Sim::Roster,
     {"play the careers with the roster file FILE, the",
      "strategies booking by its star values"}},
}};
// clang-format on

// The most years a run plays: a century of shows keeps its curves small.
constexpr int kMostYears = 100;
constexpr int kMostThreads = 4096;

// Returns the number that `text` gives: decimal digits only, within
// [low, high]; nullopt for any other text.
std::optional<std::uint64_t> whole(std::string_view text, std::uint64_t low, std::uint64_t high) {
  std::uint64_t n = 0;
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  // A number too large for 64 bits, such as 99999999999999999999, is reported through ec. Leading
  // zeros are accepted, so 007 gives 7.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc{} || end != text.data() + text.size() || n < low || n > high) {
    return std::nullopt;
  }
  return n;
}

// Stores in `out` the count that `value` gives, from 1 to `high`; returns
// what is wrong with any other value.
std::optional<std::string> count(std::string_view name, std::string_view value, std::uint64_t high,
                                 auto& out) {
  const auto n = whole(value, 1, high);
  if (!n) {
    return quoted(name) + " needs a whole number from 1 to " + std::to_string(high) + ", not " +
           quoted(value);
  }
  // The cast checks nothing, so the caller's limit has to fit the type of out.
  out = static_cast<std::remove_reference_t<decltype(out)>>(*n);
  return std::nullopt;
}

// Stores the strategies named by commas, or that they are to be listed;
// returns what is wrong with an unknown or twice-named one.
std::optional<std::string> strategiesOf(std::string_view value, SimulateOptions& out) {
  // Only the whole value asks for the list; in stars,list the second word is looked up as a
  // strategy's name.
  if (value == "list") {
    out.listStrategies = true;
    return std::nullopt;
  }
  for (std::size_t start = 0;;) {
    const std::size_t comma = value.find(',', start);
    // For a,b the first turn takes a and goes on from position 2. There comma is npos, and substr
    // cuts the overlong count at the end of the text, which gives b. The empty name after a
    // trailing comma is looked up like any other.
    const std::string_view name = value.substr(start, comma - start);
    const std::optional<int> index = sim::strategyIndex(name);
    if (!index) return "unknown strategy " + quoted(name) + " (zkp simulate --strategy list)";
    for (int known : out.strategies) {
      if (known == *index) return "strategy " + quoted(name) + " named twice";
    }
    out.strategies.push_back(*index);
    if (comma == std::string_view::npos) return std::nullopt;
    start = comma + 1;
  }
}

// Stores the shard I/N; returns what is wrong with a malformed one.
std::optional<std::string> shardOf(std::string_view value, SimulateOptions& out) {
  const std::size_t slash = value.find('/');
  // N is read first because it is the limit for I: 3/8 is shard 3 of 8, while 9/8, 0/8 and a value
  // without a slash are refused. The largest N, 4096 * 1024 = 4194304, fits an int.
  const auto total = slash == std::string_view::npos
                         ? std::nullopt
                         : whole(value.substr(slash + 1), 1, kMostThreads * 1024ULL);
  const auto shard = slash == std::string_view::npos || !total
                         ? std::nullopt
                         : whole(value.substr(0, slash), 1, *total);
  if (!shard) return "'--shard' needs I/N with I from 1 to N, not " + quoted(value);
  out.shard = static_cast<int>(*shard);
  out.shards = static_cast<int>(*total);
  return std::nullopt;
}

// Stores one option's value; returns what is wrong with a malformed one.
std::optional<std::string> apply(const OptionRow<Sim>& o, std::string_view value,
                                 SimulateOptions& out) {
  constexpr auto kMost = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / 4);
  switch (o.id) {
    case Sim::Careers: return count(o.name, value, kMost, out.careers);
    case Sim::Years: return count(o.name, value, kMostYears, out.years);
    case Sim::Threads: {
      // Read into a plain number first, so that out.threads stays unset when the value is refused.
      int n = 0;
      if (auto e = count(o.name, value, kMostThreads, n)) return e;
      out.threads = n;
      return std::nullopt;
    }
    case Sim::Career: {
      std::int64_t n = 0;
      if (auto e = count(o.name, value, kMost, n)) return e;
      out.career = n;
      return std::nullopt;
    }
    case Sim::Seed: {
      // Zero is a seed too, so this does not go through count, which starts at 1.
      const auto n = whole(value, 0, std::numeric_limits<std::uint64_t>::max());
      if (!n) return "'--seed' needs a whole number from 0, not " + quoted(value);
      out.seed = *n;
      return std::nullopt;
    }
    case Sim::Strategy: return strategiesOf(value, out);
    case Sim::Shard: return shardOf(value, out);
    case Sim::Json: out.jsonPath = std::string(value); break;
    case Sim::Html: out.htmlPath = std::string(value); break;
    case Sim::Csv: out.csvPath = std::string(value); break;
    case Sim::Journal: out.journalPath = std::string(value); break;
    case Sim::Roster: out.rosterPath = std::string(value); break;
  }
  return std::nullopt;
}

// Returns why outputs would overwrite one another or options do not go
// together, or nullopt.
std::optional<std::string> checkSimulate(const SimulateOptions& o) {
  std::vector<std::pair<std::string_view, const std::optional<std::string>*>> outputs{
      {"--json", &o.jsonPath},
      {"--html", &o.htmlPath},
      {"--csv", &o.csvPath},
      {"--journal", &o.journalPath}};
  // Compares each pair once, by the paths as spelt. The name - counts like any other, so the JSON
  // and the page cannot both take standard output.
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      if (*outputs[i].second && *outputs[j].second && **outputs[i].second == **outputs[j].second) {
        return quoted(outputs[i].first) + " and " + quoted(outputs[j].first) +
               " name the same file " + quoted(**outputs[i].second);
      }
    }
  }
  if (o.journalPath == "-") return "'--journal' needs a file, not '-'";
  // The CSV is written to a new file beside its path and then renamed over it, which needs a real
  // file name.
  if (o.csvPath == "-") return "'--csv' needs a file, not '-'";
  if (o.rosterPath == "-") return "'--roster' needs a file, not '-'";
  if (o.career.has_value() != o.journalPath.has_value()) {
    return "'--career' and '--journal' go together";
  }
  // o.threads is set whenever the option was given, so even --threads 1 is refused, while --shard
  // 1/1, the whole run, passes.
  if (o.career && (o.jsonPath || o.htmlPath || o.csvPath || o.shards > 1 || o.threads)) {
    return "'--career' writes one journal: no '--json', '--html', '--csv', '--shard' or "
           "'--threads' with it";
  }
  if (o.career && o.strategies.size() > 1) return "'--career' takes one strategy";
  if (o.merge && o.mergePaths.empty()) {
    return "merge needs the shards' JSON files: zkp simulate merge A.json B.json ...";
  }
  for (const std::string& path : o.mergePaths) {
    // The shards' files are inputs; an output of the same name would replace one of them with the
    // merged figures.
    for (const auto& [name, out] : outputs) {
      if (*out == path) return quoted(name) + " would overwrite the shard " + quoted(path);
    }
  }
  return std::nullopt;
}

// Once every argument is read: the strategies listed need nothing more;
// no strategy named is stars.
std::optional<std::string> finish(SimulateOptions& out) {
  // runSimulation prints the list and returns before it looks at any other option, so the checks
  // are skipped.
  if (out.listStrategies) return std::nullopt;
  // Comes before checkSimulate, so a run that goes on has at least one strategy. The dereference
  // needs stars to remain among the known names.
  if (out.strategies.empty()) out.strategies.push_back(*sim::strategyIndex("stars"));
  return checkSimulate(out);
}

// After the word merge, every argument not spelt with two dashes is a
// shard's file.
bool takeShard(std::string_view arg, SimulateOptions& out, std::optional<std::string>&) {
  // Without merge no argument is taken as a file; with it, one that starts with two dashes is left
  // to the option table.
  if (!out.merge || arg.starts_with("--")) return false;
  out.mergePaths.emplace_back(arg);
  return true;
}

// Returns "merge" for the options that merge does not take.
std::string_view refusedByMerge(Sim id, const SimulateOptions& out) {
  // A merged run takes its settings from the shards' JSON, so only the options that say where to
  // write are let through.
  return out.merge && id != Sim::Json && id != Sim::Html && id != Sim::Csv ? "merge" : "";
}

constexpr Grammar<Sim, SimulateOptions> kSimulate{
    .prefix = "zkp: simulate: ",
    .options = kSimOptions,
    .equalsAfterOneDash = true,
    .positional = takeShard,
    .refusedBy = refusedByMerge,
    .apply = apply,
    .finish = finish,
};

}  // namespace

std::variant<SimulateOptions, std::string> parseSimulate(std::span<const std::string_view> args) {
  SimulateOptions out;
  // The word counts only in first place. The flag has to be set before the parsing, because
  // takeShard and refusedByMerge read it.
  if (!args.empty() && args[0] == "merge") {
    out.merge = true;
    args = args.subspan(1);
  }
  if (auto error = parseCommandLine(kSimulate, args, out)) return *error;
  return out;
}

std::vector<std::string_view> simulateOptionNames() { return namesOf(kSimOptions); }

std::string simulateOptionHelp() { return optionHelp(kSimOptions); }

}  // namespace zkp
