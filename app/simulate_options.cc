#include "app/simulate_options.h"

#include <array>
#include <charconv>
#include <limits>

#include "app/command_line.h"
#include "console/concat.h"
#include "sim/strategies.h"

namespace zkp {
namespace {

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
  Journal
};

struct SimOption {
  std::string_view name;
  Sim option;
};

constexpr std::array<SimOption, 11> kSimOptions{{
    {"--careers", Sim::Careers},
    {"--years", Sim::Years},
    {"--strategy", Sim::Strategy},
    {"--seed", Sim::Seed},
    {"--threads", Sim::Threads},
    {"--shard", Sim::Shard},
    {"--json", Sim::Json},
    {"--html", Sim::Html},
    {"--csv", Sim::Csv},
    {"--career", Sim::Career},
    {"--journal", Sim::Journal},
}};

// The most years a run plays: a century of shows keeps its curves small.
constexpr int kMostYears = 100;
constexpr int kMostThreads = 4096;

std::string errorLine(std::string_view what) {
  return "zkp: simulate: " + std::string(what) + "; try 'zkp --help'";
}

std::string quoted(std::string_view text) { return concat({"'", text, "'"}); }

// Decimal digits only, within [low, high].
std::optional<std::uint64_t> whole(std::string_view text, std::uint64_t low, std::uint64_t high) {
  std::uint64_t n = 0;
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc{} || end != text.data() + text.size() || n < low || n > high) {
    return std::nullopt;
  }
  return n;
}

std::optional<std::string> count(std::string_view name, std::string_view value, std::uint64_t high,
                                 auto& out) {
  const auto n = whole(value, 1, high);
  if (!n) {
    return errorLine(quoted(name) + " needs a whole number from 1 to " + std::to_string(high) +
                     ", not " + quoted(value));
  }
  out = static_cast<std::remove_reference_t<decltype(out)>>(*n);
  return std::nullopt;
}

std::optional<std::string> strategiesOf(std::string_view value, SimulateOptions& out) {
  if (value == "list") {
    out.listStrategies = true;
    return std::nullopt;
  }
  for (std::size_t start = 0;;) {
    const std::size_t comma = value.find(',', start);
    const std::string_view name = value.substr(start, comma - start);
    const std::optional<int> index = sim::strategyIndex(name);
    if (!index) {
      return errorLine("unknown strategy " + quoted(name) + " (zkp simulate --strategy list)");
    }
    for (int known : out.strategies) {
      if (known == *index) return errorLine("strategy " + quoted(name) + " named twice");
    }
    out.strategies.push_back(*index);
    if (comma == std::string_view::npos) return std::nullopt;
    start = comma + 1;
  }
}

std::optional<std::string> shardOf(std::string_view value, SimulateOptions& out) {
  const std::size_t slash = value.find('/');
  const auto total = slash == std::string_view::npos
                         ? std::nullopt
                         : whole(value.substr(slash + 1), 1, kMostThreads * 1024ULL);
  const auto shard = slash == std::string_view::npos || !total
                         ? std::nullopt
                         : whole(value.substr(0, slash), 1, *total);
  if (!shard) {
    return errorLine("'--shard' needs I/N with I from 1 to N, not " + quoted(value));
  }
  out.shard = static_cast<int>(*shard);
  out.shards = static_cast<int>(*total);
  return std::nullopt;
}

std::optional<std::string> apply(const SimOption& o, std::string_view value, SimulateOptions& out) {
  constexpr auto kMost = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / 4);
  switch (o.option) {
    case Sim::Careers: return count(o.name, value, kMost, out.careers);
    case Sim::Years: return count(o.name, value, kMostYears, out.years);
    case Sim::Threads: {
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
      const auto n = whole(value, 0, std::numeric_limits<std::uint64_t>::max());
      if (!n) return errorLine("'--seed' needs a whole number from 0, not " + quoted(value));
      out.seed = *n;
      return std::nullopt;
    }
    case Sim::Strategy: return strategiesOf(value, out);
    case Sim::Shard: return shardOf(value, out);
    case Sim::Json: out.jsonPath = std::string(value); break;
    case Sim::Html: out.htmlPath = std::string(value); break;
    case Sim::Csv: out.csvPath = std::string(value); break;
    case Sim::Journal: out.journalPath = std::string(value); break;
  }
  return std::nullopt;
}

// Outputs that would overwrite one another, options that do not go together.
std::optional<std::string> checkSimulate(const SimulateOptions& o) {
  std::vector<std::pair<std::string_view, const std::optional<std::string>*>> outputs{
      {"--json", &o.jsonPath},
      {"--html", &o.htmlPath},
      {"--csv", &o.csvPath},
      {"--journal", &o.journalPath}};
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      if (*outputs[i].second && *outputs[j].second && **outputs[i].second == **outputs[j].second) {
        return errorLine(quoted(outputs[i].first) + " and " + quoted(outputs[j].first) +
                         " name the same file " + quoted(**outputs[i].second));
      }
    }
  }
  if (o.journalPath == "-") return errorLine("'--journal' needs a file, not '-'");
  if (o.csvPath == "-") return errorLine("'--csv' needs a file, not '-'");
  if (o.career.has_value() != o.journalPath.has_value()) {
    return errorLine("'--career' and '--journal' go together");
  }
  if (o.career && (o.jsonPath || o.htmlPath || o.csvPath || o.shards > 1 || o.threads)) {
    return errorLine(
        "'--career' writes one journal: no '--json', '--html', '--csv', '--shard' "
        "or '--threads' with it");
  }
  if (o.career && o.strategies.size() > 1) return errorLine("'--career' takes one strategy");
  if (o.merge && o.mergePaths.empty()) {
    return errorLine("merge needs the shards' JSON files: zkp simulate merge A.json B.json ...");
  }
  for (const std::string& path : o.mergePaths) {
    for (const auto& [name, out] : outputs) {
      if (*out == path)
        return errorLine(quoted(name) + " would overwrite the shard " + quoted(path));
    }
  }
  return std::nullopt;
}

}  // namespace

std::variant<SimulateOptions, std::string> parseSimulate(std::span<const std::string_view> args) {
  SimulateOptions out;
  std::size_t i = 0;
  if (!args.empty() && args[0] == "merge") {
    out.merge = true;
    i = 1;
  }
  std::array<bool, kSimOptions.size()> seen{};
  for (; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (out.merge && (!arg.starts_with("--") || arg == "-")) {
      out.mergePaths.emplace_back(arg);
      continue;
    }
    const std::size_t eq = arg.find('=');
    const std::string_view name = arg.substr(0, eq);
    const SimOption* option = nullptr;
    for (const SimOption& known : kSimOptions) {
      if (known.name == name) option = &known;
    }
    if (!arg.starts_with("--") || option == nullptr) {
      return errorLine((arg.starts_with("-") ? "unknown option " : "unexpected argument ") +
                       quoted(name));
    }
    const auto index = static_cast<std::size_t>(option - kSimOptions.data());
    if (seen[index]) return errorLine("option " + quoted(name) + " given more than once");
    seen[index] = true;
    if (out.merge && option->option != Sim::Json && option->option != Sim::Html &&
        option->option != Sim::Csv) {
      return errorLine("option " + quoted(name) + " does not go with merge");
    }
    std::string_view value;
    if (eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    }
    if (value.empty()) return errorLine("option " + quoted(name) + " needs a value");
    if (auto error = apply(*option, value, out)) return *error;
  }
  if (out.listStrategies) return out;
  if (out.strategies.empty()) out.strategies.push_back(*sim::strategyIndex("stars"));
  if (auto error = checkSimulate(out)) return *error;
  return out;
}

std::vector<std::string_view> simulateOptionNames() { return namesOf(kSimOptions); }

}  // namespace zkp
