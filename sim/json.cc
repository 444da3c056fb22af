#include "sim/json.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "almanac/shortest_float.h"
#include "sim/strategies.h"

namespace zkp::sim {
namespace {

constexpr std::string_view kFormat = "zkp-simulate 1";
constexpr int kPercentiles[] = {5, 25, 50, 75, 95};

std::string num(std::int64_t n) { return std::to_string(n); }
std::string num(std::uint64_t n) { return std::to_string(n); }
std::string num(std::int32_t n) { return std::to_string(n); }
std::string num(float v) { return shortestText(v); }

// Every text written is a strategy's name or the version: plain ASCII with
// no quote or backslash, but escaped all the same.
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

template <class T>
std::string histogram(const Histogram<T>& h) {
  std::string out = "{\"count\": " + num(h.total) + ", \"percentiles\": ";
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

// A JSON value, as far as the reader needs one.
struct Value {
  enum Kind : std::uint8_t { Null, Bool, Number, String, Array, Object } kind = Null;
  std::string text;  // a number's or a string's
  bool truth = false;
  std::vector<Value> items;       // an array's, or an object's values
  std::vector<std::string> keys;  // an object's keys, one for each of its items

  const Value* get(std::string_view key) const {
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (keys[k] == key) return &items[k];
    }
    return nullptr;
  }
};

class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  std::optional<Value> document() {
    std::optional<Value> v = value(0);
    space();
    if (!v || i_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  void space() {
    while (i_ < s_.size() &&
           (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\t' || s_[i_] == '\r')) {
      ++i_;
    }
  }
  bool eat(char c) {
    space();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }
  std::optional<std::string> string() {
    if (!eat('"')) return std::nullopt;
    std::string out;
    while (i_ < s_.size() && s_[i_] != '"') {
      char c = s_[i_++];
      if (c == '\\') {
        if (i_ >= s_.size()) return std::nullopt;
        c = s_[i_++];
        if (c == 'u') {
          if (i_ + 4 > s_.size()) return std::nullopt;
          c = static_cast<char>(std::strtol(std::string(s_.substr(i_, 4)).c_str(), nullptr, 16));
          i_ += 4;
        } else if (c != '"' && c != '\\' && c != '/') {
          return std::nullopt;
        }
      }
      out += c;
    }
    if (i_ >= s_.size()) return std::nullopt;
    ++i_;
    return out;
  }
  std::optional<Value> value(int depth) {
    if (depth > 16) return std::nullopt;
    space();
    if (i_ >= s_.size()) return std::nullopt;
    Value v;
    const char c = s_[i_];
    if (c == '{') {
      ++i_;
      v.kind = Value::Object;
      if (eat('}')) return v;
      do {
        auto key = string();
        if (!key || !eat(':')) return std::nullopt;
        auto item = value(depth + 1);
        if (!item) return std::nullopt;
        v.keys.push_back(std::move(*key));
        v.items.push_back(std::move(*item));
      } while (eat(','));
      if (!eat('}')) return std::nullopt;
    } else if (c == '[') {
      ++i_;
      v.kind = Value::Array;
      if (eat(']')) return v;
      do {
        auto item = value(depth + 1);
        if (!item) return std::nullopt;
        v.items.push_back(std::move(*item));
      } while (eat(','));
      if (!eat(']')) return std::nullopt;
    } else if (c == '"') {
      auto text = string();
      if (!text) return std::nullopt;
      v.kind = Value::String;
      v.text = std::move(*text);
    } else if (word("null")) {
    } else if (word("true") || word("false")) {
      v.kind = Value::Bool;
      v.truth = s_[i_ - 1] == 'e' && s_[i_ - 2] == 'u';
    } else {
      const std::size_t start = i_;
      while (i_ < s_.size() &&
             std::string_view("+-0123456789.eE").find(s_[i_]) != std::string_view::npos) {
        ++i_;
      }
      if (i_ == start) return std::nullopt;
      v.kind = Value::Number;
      v.text = std::string(s_.substr(start, i_ - start));
    }
    return v;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

// Reads the values back; `ok` turns false at the first that does not fit.
struct Reader {
  bool ok = true;

  const Value& at(const Value& v, std::string_view key) {
    static const Value kNull;
    const Value* found = v.kind == Value::Object ? v.get(key) : nullptr;
    if (found == nullptr) ok = false;
    return found != nullptr ? *found : kNull;
  }
  template <class T>
  T number(const Value& v) {
    if (v.kind != Value::Number) {
      ok = false;
      return T{};
    }
    if constexpr (std::is_same_v<T, float>) {
      char* end = nullptr;
      const float f = std::strtof(v.text.c_str(), &end);
      if (end != v.text.c_str() + v.text.size()) ok = false;
      return f;
    } else {
      T n{};
      const auto [end, ec] = std::from_chars(v.text.data(), v.text.data() + v.text.size(), n);
      if (ec != std::errc{} || end != v.text.data() + v.text.size()) ok = false;
      return n;
    }
  }
  template <class T>
  T number(const Value& v, std::string_view key) {
    return number<T>(at(v, key));
  }
  template <class T>
  Histogram<T> histogram(const Value& v) {
    Histogram<T> h;
    const Value& values = at(v, "values");
    for (const Value& pair : values.items) {
      if (pair.items.size() != 2) {
        ok = false;
        continue;
      }
      h.add(number<T>(pair.items[0]), number<std::int64_t>(pair.items[1]));
    }
    if (h.total != number<std::int64_t>(v, "count")) ok = false;
    return h;
  }
  std::optional<Named> named(const Value& v) {
    if (v.kind == Value::Null) return std::nullopt;
    return Named{number<float>(v, "popularity"), number<std::int64_t>(v, "career")};
  }
};

}  // namespace

std::string figuresJson(const Settings& settings, const Outcome& outcome,
                        std::string_view version) {
  const Figures& f = outcome.figures;
  std::string out = "{\n  \"format\": " + str(kFormat) + ",\n  \"version\": " + str(version) +
                    ",\n  \"arguments\": {\"careers\": " + num(settings.careers) +
                    ", \"years\": " + std::to_string(settings.years) + ", \"strategies\": [";
  for (std::size_t i = 0; i < settings.strategies.size(); ++i) {
    out += (i == 0 ? "" : ", ") + str(strategies()[settings.strategies[i]].name);
  }
  out += "], \"seed\": " + num(settings.seed) + ", \"shard\": " + std::to_string(settings.shard) +
         ", \"shards\": " + std::to_string(settings.shards) +
         "},\n  \"partial\": " + (outcome.partial ? "true" : "false") + ",\n  \"strategies\": [";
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
  const std::optional<Value> doc = Parser(text).document();
  if (!doc) return std::string("not JSON");
  Reader r;
  const Value& format = r.at(*doc, "format");
  if (format.kind != Value::String || format.text != kFormat) {
    return std::string("not the JSON of zkp simulate (\"zkp-simulate 1\")");
  }
  ReadRun run;
  run.version = r.at(*doc, "version").text;
  const Value& args = r.at(*doc, "arguments");
  run.settings.careers = r.number<std::int64_t>(args, "careers");
  run.settings.years = r.number<int>(args, "years");
  run.settings.seed = r.number<std::uint64_t>(args, "seed");
  run.settings.shard = r.number<int>(args, "shard");
  run.settings.shards = r.number<int>(args, "shards");
  for (const Value& name : r.at(args, "strategies").items) {
    const std::optional<int> index = strategyIndex(name.text);
    if (!index) return "an unknown strategy '" + name.text + "'";
    run.settings.strategies.push_back(*index);
  }
  if (!r.ok || run.settings.years < 1 || run.settings.years > 100 || run.settings.careers < 1 ||
      run.settings.shards < 1 || run.settings.shard < 1 ||
      run.settings.shard > run.settings.shards || run.settings.strategies.empty()) {
    return std::string("its arguments do not fit");
  }
  run.outcome.partial = r.at(*doc, "partial").truth;
  run.outcome.figures = Figures(run.settings.strategies.size(), run.settings.years);
  const Value& list = r.at(*doc, "strategies");
  if (list.items.size() != run.settings.strategies.size())
    return std::string("its figures do not fit");
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const Value& v = list.items[i];
    StrategyTotals& s = run.outcome.figures.strategies[i];
    s.careers = r.number<std::int64_t>(v, "careers");
    s.shows = r.number<std::int64_t>(v, "shows");
    s.faults = r.number<std::int64_t>(v, "faults");
    s.best = r.named(r.at(v, "best"));
    s.worst = r.named(r.at(v, "worst"));
    const Value& years = r.at(v, "years");
    const Value& shows = r.at(v, "byShow");
    if (years.items.size() != s.years.size() || shows.items.size() != s.perShow.size()) {
      return std::string("its figures do not fit");
    }
    for (std::size_t y = 0; y < s.years.size(); ++y) {
      const Value& u = years.items[y];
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
      const Value& u = shows.items[k];
      ShowTotals& t = s.perShow[k];
      t.inGame = r.number<std::int64_t>(u, "inGame");
      t.popularity = r.histogram<float>(r.at(u, "popularity"));
      t.money = r.histogram<std::int32_t>(r.at(u, "money"));
    }
  }
  if (!r.ok) return std::string("its figures do not fit");
  return run;
}

}  // namespace zkp::sim
