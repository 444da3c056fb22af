#include "sim/json.h"

#include <cinttypes>
#include <cstdio>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <vector>

#include "almanac/shortest_float.h"
#include "console/concat.h"
#include "roster/roster_file.h"
#include "sim/strategies.h"

namespace zkp::sim {
namespace {

// The reader compares the whole string, so a change here makes it refuse all files written before
// the change.
constexpr std::string_view kFormat = "zkp-simulate 1";
// The writer of histograms leaves out the comma before 5, so 5 must stay first and appear once.
constexpr int kPercentiles[] = {5, 25, 50, 75, 95};

// An overload for each type that the figures use: whole numbers keep all their digits, and a float
// gets the shortest text that reads back as the same float.
std::string num(std::int64_t n) { return std::to_string(n); }
std::string num(std::uint64_t n) { return std::to_string(n); }
std::string num(std::int32_t n) { return std::to_string(n); }
std::string num(float v) { return shortestText(v); }

// Every text written is a strategy's name, the version or a roster's name
// (UTF-8 with no control character or quote), escaped all the same.
std::string str(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The count and the percentiles follow from the values and are written for whoever reads the file.
// On the way back the count serves as a check and the percentiles are not read.
template <class T>
std::string histogram(const Histogram<T>& h) {
  std::string out = "{\"count\": " + num(h.total) + ", \"percentiles\": ";
  // percentile may only be asked of a histogram that holds values, so an empty one has null there.
  if (h.total == 0) {
    out += "null";
  } else {
    out += "{";
    for (int p : kPercentiles) {
      out += (p == 5 ? "\"P" : ", \"P") + std::to_string(p) + "\": " + num(h.percentile(p));
    }
    out += "}";
  }
  out += ", \"values\": [";
  bool first = true;
  for (const auto& [value, n] : h.counts) {
    out += (first ? "[" : ", [") + num(value) + ", " + num(n) + "]";
    first = false;
  }
  return out + "]}";
}

std::string named(const std::optional<Named>& n) {
  if (!n) return "null";
  return "{\"career\": " + num(n->career) + ", \"popularity\": " + num(n->popularity) + "}";
}

// The shards are read back with nlohmann's JSON (Debian's
// nlohmann-json3-dev), its floats single-precision: a number with a
// fraction is read by strtof, so that the shortest text of a float reads
// back as that very float, as the figures were written.
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

// The parser keeps whole numbers without a sign as unsigned 64-bit. Above this limit such a number
// has no signed counterpart, so Reader::number refuses it before converting.
constexpr auto kMostSigned = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

// Only types narrower than 64 bits need the test: as an int32, 2147483647 fits and 2147483648 does
// not. For a 64-bit type the answer is yes, the value being one already.
template <class T>
bool fits(std::int64_t n) {
  if constexpr (sizeof(T) < sizeof(std::int64_t)) {
    return n >= std::numeric_limits<T>::min() && n <= std::numeric_limits<T>::max();
  } else {
    return true;
  }
}

// Reads the values back; `ok` turns false at the first that does not fit.
struct Reader {
  bool ok = true;

  // A missing key, or a value that is no object, yields a shared null instead of an exception, so
  // calls can be chained and the next read fails quietly as well. A found value is returned by
  // reference into the document, which must outlive its use.
  const Json& at(const Json& v, const char* key) {
    static const Json kNull;
    const auto found = v.is_object() ? v.find(key) : v.end();
    if (!v.is_object() || found == v.end()) {
      ok = false;
      return kNull;
    }
    return *found;
  }
  // An array's items; none for anything else.
  const Json& items(const Json& v) {
    static const Json kNone = Json::array();
    if (v.is_array()) return v;
    ok = false;
    return kNone;
  }
  template <class T>
  T number(const Json& v) {
    if constexpr (std::is_same_v<T, float>) {
      // Takes whole numbers too, since a float written without a fraction, such as 50, is parsed
      // as an integer.
      if (v.is_number()) return v.get<float>();
    } else if constexpr (std::is_unsigned_v<T>) {
      static_assert(sizeof(T) == sizeof(std::uint64_t));
      // The parser marks only numbers without a minus sign as unsigned, so -1 is refused, while a
      // seed above the signed range is kept in full.
      if (v.is_number_unsigned()) return v.get<T>();
    } else if (v.is_number_integer() &&
               !(v.is_number_unsigned() && v.get<std::uint64_t>() > kMostSigned)) {
      const auto n = v.get<std::int64_t>();
      if (fits<T>(n)) return static_cast<T>(n);
    }
    ok = false;
    return T{};
  }
  template <class T>
  T number(const Json& v, const char* key) {
    return number<T>(at(v, key));
  }
  std::string text(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    ok = false;
    return "";
  }
  bool truth(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    ok = false;
    return false;
  }
  template <class T>
  Histogram<T> histogram(const Json& v) {
    Histogram<T> h;
    for (const Json& pair : items(at(v, "values"))) {
      if (!pair.is_array() || pair.size() != 2) {
        ok = false;
        continue;
      }
      // Goes through add, so the total is built afresh from the pairs, and a value listed twice
      // has its counts summed.
      h.add(number<T>(pair[0]), number<std::int64_t>(pair[1]));
    }
    // The total just built must equal the count in the file, which shows up a pair that was lost
    // or altered.
    if (h.total != number<std::int64_t>(v, "count")) ok = false;
    return h;
  }
  std::optional<Named> named(const Json& v) {
    // A null says that no career was named and is no misfit. A missing key also arrives as null,
    // but at() has by then turned the flag.
    if (v.is_null()) return std::nullopt;
    return Named{number<float>(v, "popularity"), number<std::int64_t>(v, "career")};
  }
};

// A roster of its own, as the arguments' `roster`: its entries in order,
// each [star value, name]. Nothing for the game's own roster.
std::string rosterJson(const std::optional<Roster>& roster) {
  // With no roster the key is left out altogether, and the reader takes its absence for the same
  // thing. Otherwise the text starts with a comma, as it continues the list of arguments.
  if (!roster) return "";
  std::string out = ",\n    \"roster\": [";
  for (int n = 1; n <= Roster::kEntries; ++n) {
    const RosterEntry& e = roster->entry(n);
    out += concat({n == 1 ? "" : ", ", "[", std::to_string(e.starValue), ", ", str(e.name), "]"});
  }
  return out + "]";
}

// The arguments' roster read back, checked as a roster file is; nullopt
// with `ok` false where it is not one.
std::optional<Roster> readRoster(Reader& r, const Json& entries) {
  // Each pair is turned back into a line of star value and name and handed to the builder, so that
  // the rules for a roster file hold here without being repeated.
  RosterBuilder builder;
  const Json& list = r.items(entries);
  for (const Json& entry : list) {
    // Leaving early needs no flag of its own: the builder then lacks entries, or the list is
    // longer than a roster, and the test after the loop catches both.
    if (!entry.is_array() || entry.size() != 2) break;
    const int stars = r.number<int>(entry[0]);
    if (builder.add(concat({std::to_string(stars), " ", r.text(entry[1])}))) break;
  }
  if (!builder.full() || list.size() != Roster::kEntries) r.ok = false;
  // The flag may also have been turned by an argument read earlier. The roster is then dropped,
  // which does no harm since the caller refuses the whole text.
  if (!r.ok) return std::nullopt;
  return builder.roster();
}

}  // namespace

std::string figuresJson(const Settings& settings, const Outcome& outcome,
                        std::string_view version) {
  const Figures& f = outcome.figures;
  std::string out = "{\n  \"format\": " + str(kFormat) + ",\n  \"version\": " + str(version) +
                    ",\n  \"arguments\": {\"careers\": " + num(settings.careers) +
                    ", \"years\": " + std::to_string(settings.years) + ", \"strategies\": [";
  for (std::size_t i = 0; i < settings.strategies.size(); ++i) {
    // Strategies are written by name, not by index; the reader looks the names up again, so the
    // file does not depend on their order in strategies().
    out += (i == 0 ? "" : ", ") + str(strategies()[settings.strategies[i]].name);
  }
  out += "], \"seed\": " + num(settings.seed) + ", \"shard\": " + std::to_string(settings.shard) +
         ", \"shards\": " + std::to_string(settings.shards) + rosterJson(settings.roster) +
         "},\n  \"partial\": " + (outcome.partial ? "true" : "false") + ",\n  \"strategies\": [";
  // Totals come in the order of the arguments' strategies, and the reader pairs them by that
  // order. The name, year and show numbers inside are not read back.
  for (std::size_t i = 0; i < f.strategies.size(); ++i) {
    const StrategyTotals& s = f.strategies[i];
    out += std::string(i == 0 ? "" : ",") +
           "\n    {\"name\": " + str(strategies()[settings.strategies[i]].name) +
           ", \"careers\": " + num(s.careers) + ", \"shows\": " + num(s.shows) +
           ", \"faults\": " + num(s.faults) + ", \"best\": " + named(s.best) +
           ", \"worst\": " + named(s.worst) + ",\n     \"years\": [";
    for (std::size_t y = 0; y < s.years.size(); ++y) {
      const YearTotals& t = s.years[y];
      out += std::string(y == 0 ? "" : ",") + "\n      {\"year\": " + std::to_string(y + 1) +
             ", \"inGame\": " + num(t.inGame) + ", \"fired\": " + num(t.fired) +
             ", \"bankrupt\": " + num(t.bankrupt) +
             ",\n       \"popularity\": " + histogram(t.popularity) +
             ",\n       \"money\": " + histogram(t.money) +
             ",\n       \"averageRatingHundredths\": " + histogram(t.ratingHundredths) +
             ",\n       \"wonAgainstQVR\": " + histogram(t.won) +
             ",\n       \"titleChanges\": " + histogram(t.titleChanges) + "}";
    }
    out += "],\n     \"byShow\": [";
    for (std::size_t k = 0; k < s.perShow.size(); ++k) {
      const ShowTotals& t = s.perShow[k];
      out += std::string(k == 0 ? "" : ",") + "\n      {\"show\": " + std::to_string(k + 1) +
             ", \"inGame\": " + num(t.inGame) + ", \"popularity\": " + histogram(t.popularity) +
             ", \"money\": " + histogram(t.money) + "}";
    }
    out += "]}";
  }
  return out + "\n  ]\n}\n";
}

std::variant<ReadRun, std::string> readFiguresJson(std::string_view text) {
  // With exceptions off, a syntax error gives a discarded value, which has to be tested for before
  // anything is read from it.
  const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return std::string("not JSON");
  Reader r;
  const Json& format = r.at(doc, "format");
  // Checked before all else, so that other JSON is refused with a message of its own and not as
  // arguments that do not fit. The type is tested first because get would throw on anything but a
  // string.
  if (!format.is_string() || format.get<std::string>() != kFormat) {
    return std::string("not the JSON of zkp simulate (\"zkp-simulate 1\")");
  }
  ReadRun run;
  run.version = r.text(r.at(doc, "version"));
  const Json& args = r.at(doc, "arguments");
  run.settings.careers = r.number<std::int64_t>(args, "careers");
  run.settings.years = r.number<int>(args, "years");
  run.settings.seed = r.number<std::uint64_t>(args, "seed");
  run.settings.shard = r.number<int>(args, "shard");
  run.settings.shards = r.number<int>(args, "shards");
  for (const Json& name : r.items(r.at(args, "strategies"))) {
    const std::string known = r.text(name);
    const std::optional<int> index = strategyIndex(known);
    if (!index) return "an unknown strategy '" + known + "'";
    run.settings.strategies.push_back(*index);
  }
  // Asked with contains, because at() would count the missing key as a misfit, and a run without a
  // roster of its own is in order.
  if (args.is_object() && args.contains("roster")) {
    run.settings.roster = readRoster(r, args["roster"]);
  }
  // Must come before the figures are made, since their size follows from the years and strategies:
  // the limit of 100 years bounds what a file can make the program allocate. Shards count from
  // one, so 4 of 4 passes and 5 of 4 does not.
  if (!r.ok || run.settings.years < 1 || run.settings.years > 100 || run.settings.careers < 1 ||
      run.settings.shards < 1 || run.settings.shard < 1 ||
      run.settings.shard > run.settings.shards || run.settings.strategies.empty()) {
    return std::string("its arguments do not fit");
  }
  run.outcome.partial = r.truth(r.at(doc, "partial"));
  // Made at full size from the arguments, so the loops below fill slots that exist, and the lists
  // in the file must match those sizes.
  run.outcome.figures = Figures(run.settings.strategies.size(), run.settings.years);
  const Json& list = r.items(r.at(doc, "strategies"));
  if (list.size() != run.settings.strategies.size()) return std::string("its figures do not fit");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& v = list[i];
    StrategyTotals& s = run.outcome.figures.strategies[i];
    s.careers = r.number<std::int64_t>(v, "careers");
    s.shows = r.number<std::int64_t>(v, "shows");
    s.faults = r.number<std::int64_t>(v, "faults");
    s.best = r.named(r.at(v, "best"));
    s.worst = r.named(r.at(v, "worst"));
    const Json& years = r.items(r.at(v, "years"));
    const Json& shows = r.items(r.at(v, "byShow"));
    // Both lengths are compared before the loops, because indexing a constant JSON array past its
    // end is undefined.
    if (years.size() != s.years.size() || shows.size() != s.perShow.size()) {
      return std::string("its figures do not fit");
    }
    for (std::size_t y = 0; y < s.years.size(); ++y) {
      const Json& u = years[y];
      YearTotals& t = s.years[y];
      t.inGame = r.number<std::int64_t>(u, "inGame");
      t.fired = r.number<std::int64_t>(u, "fired");
      t.bankrupt = r.number<std::int64_t>(u, "bankrupt");
      t.popularity = r.histogram<float>(r.at(u, "popularity"));
      t.money = r.histogram<std::int32_t>(r.at(u, "money"));
      t.ratingHundredths = r.histogram<std::int32_t>(r.at(u, "averageRatingHundredths"));
      t.won = r.histogram<std::int32_t>(r.at(u, "wonAgainstQVR"));
      t.titleChanges = r.histogram<std::int32_t>(r.at(u, "titleChanges"));
    }
    for (std::size_t k = 0; k < s.perShow.size(); ++k) {
      const Json& u = shows[k];
      ShowTotals& t = s.perShow[k];
      t.inGame = r.number<std::int64_t>(u, "inGame");
      t.popularity = r.histogram<float>(r.at(u, "popularity"));
      t.money = r.histogram<std::int32_t>(r.at(u, "money"));
    }
  }
  // Misfits inside the loops do not stop them, so the figures may hold zeros in place of bad
  // fields until this test has passed.
  if (!r.ok) return std::string("its figures do not fit");
  return run;
}

}  // namespace zkp::sim
