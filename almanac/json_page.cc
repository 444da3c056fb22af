/*
 * Builds the whole almanac as one JSON object and ends it with a newline. almanacJson passes a
 * single writer through the sections in turn, and the helpers for a match, show, reign and
 * wrestler each append one object to it. The writer holds the text so far and one flag that
 * decides on commas, so calls must come in document order: an open needs its close, and a key
 * needs exactly one value after it. Strings go through validUtf8 before they are quoted.
 */
#include <optional>
#include <string>
#include <type_traits>

#include "almanac/pages.h"
#include "almanac/records.h"
#include "almanac/shortest_float.h"
#include "console/json_string.h"
#include "console/utf8.h"

namespace zkp {

std::string validUtf8(std::string_view bytes) {
  // Text that is already valid is copied as it stands; the decode and encode round trip is for the
  // rest.
  if (isValidUtf8(bytes)) return std::string(bytes);
  return encodeUtf8(decodeUtf8(bytes));
}

namespace {

// A JSON writer that knows where commas go.
class Json {
 public:
  std::string out;

  // The bracket is itself an item of its parent, so the comma is settled before the flag is reset
  // for the contents.
  void open(char bracket) {
    comma();
    out += bracket;
    first_ = true;
  }
  // No comma is asked for, so an empty list comes out as []. Clearing the flag makes the parent's
  // next item start with a comma.
  void close(char bracket) {
    out += bracket;
    first_ = false;
  }
  // Setting the flag again after the colon keeps the value from taking a comma of its own. Two
  // fields a and b in one object thus give "a":1,"b":2.
  void key(std::string_view k) {
    comma();
    string(k);
    out += ':';
    first_ = true;
  }
  void text(std::string_view s) {
    comma();
    string(s);
  }
  void number(float v) { raw(shortestText(v)); }
  void number(long long v) { raw(std::to_string(v)); }
  void boolean(bool b) { raw(b ? "true" : "false"); }
  void null() { raw("null"); }

  // A member: its key, then its value. Floating values are written as the
  // shortest text of their float, whole numbers as they are, and an empty
  // optional as null.
  template <typename V>
  void field(std::string_view k, const V& v) {
    key(k);
    value(v);
  }

 private:
  void comma() {
    if (!first_) out += ',';
    first_ = false;
  }
  void raw(const std::string& s) {
    comma();
    out += s;
  }
  void string(std::string_view s) { appendJsonString(out, validUtf8(s)); }
  template <typename V>
  void value(const V& v) {
    // bool is an integral type as well, so it has to be tested before the integral branch, or true
    // would be written as 1.
    if constexpr (std::is_same_v<V, bool>) {
      boolean(v);
    } else if constexpr (std::is_floating_point_v<V>) {
      number(static_cast<float>(v));
    } else if constexpr (std::is_integral_v<V>) {
      number(static_cast<long long>(v));
    } else {
      text(v);
    }
  }
  // For an optional this overload is the more specialised and is chosen over the general one. It
  // unwraps the value and dispatches again on the inner type.
  template <typename V>
  void value(const std::optional<V>& v) {
    if (v) {
      value(*v);
    } else {
      null();
    }
  }
  bool first_ = true;
};

void match(Json& j, const MatchFact& m) {
  j.open('{');
  j.field("slot", m.slot);
  j.field("side1", m.side1);
  j.field("side2", m.side2);
  j.field("type", m.type);
  j.field("narrated", m.narrated);
  j.field("winner", m.winner());
  j.field("loser", m.loser());
  j.field("rating", m.rating);
  j.field("title", nameOf(m.title));
  j.close('}');
}

void show(Json& j, const ShowFact& s) {
  j.open('{');
  j.field("number", s.number);
  j.field("game", s.game);
  j.field("month", s.monthName);
  j.field("year", s.year);
  j.field("week", s.week);
  j.field("name", s.name);
  j.field("rivalName", s.rivalName);
  j.field("promoter", s.promoter);
  j.key("matches");
  j.open('[');
  for (const MatchFact& m : s.matches) match(j, m);
  j.close(']');
  j.field("rating", s.rating);
  j.field("rivalRating", s.rivalRating);
  j.field("verdict", nameOf(s.verdict()));
  j.field("popularity", s.popularity);
  j.field("rivalPopularity", s.rivalPopularity);
  j.field("money", s.money);
  j.close('}');
}

void reign(Json& j, const ReignFact& r) {
  j.open('{');
  j.field("champion", r.champion);
  j.field("game", r.game);
  j.field("fromShow", r.fromShow);
  j.field("toShow", r.toShow);
  j.field("defences", r.defences);
  j.field("lostTo", r.lostTo);
  // A nested object cannot go through field, so the key is written by hand. Both branches must
  // then write a value, or the key would be left without one.
  j.key("lostIn");
  if (r.lostIn) {
    j.open('{');
    j.field("slot", r.lostIn->slot);
    j.field("type", r.lostIn->type);
    j.field("narrated", r.lostIn->narrated);
    j.close('}');
  } else {
    j.null();
  }
  j.close('}');
}

void wrestler(Json& j, const WrestlerRecord& w) {
  j.open('{');
  j.field("name", w.name);
  j.field("matches", w.matches);
  j.field("wins", w.wins);
  j.field("losses", w.losses);
  j.key("byType");
  j.open('{');
  for (std::size_t k = 0; k < kRecordKinds.size(); ++k) {
    j.key(kRecordKinds[k]);
    j.open('[');
    // Each kind maps to a pair, wins then losses: three Cage matches won and one lost give
    // "Cage":[3,1]. The cast selects the long long overload, as a plain int would be ambiguous
    // between that and float.
    j.number(static_cast<long long>(w.byKind[k][0]));
    j.number(static_cast<long long>(w.byKind[k][1]));
    j.close(']');
  }
  j.close('}');
  j.field("titleMatches", w.titleMatches);
  j.field("averageRating", w.averageRating());
  j.close('}');
}

}  // namespace

std::string almanacJson(const Almanac& a) {
  Json j;
  j.open('{');
  j.field("format", "zkp-almanac 1");
  j.key("shows");
  j.open('[');
  for (const ShowFact& s : a.shows) show(j, s);
  j.close(']');
  j.key("reigns");
  j.open('[');
  for (const ReignFact& r : a.reigns) reign(j, r);
  j.close(']');
  j.key("wrestlers");
  j.open('[');
  for (const WrestlerRecord& w : wrestlerRecords(a)) wrestler(j, w);
  j.close(']');
  j.key("campaigns");
  j.open('[');
  for (const CampaignFact& c : a.campaigns) {
    j.open('{');
    j.field("afterShow", c.afterShow);
    j.field("game", c.game);
    j.field("kind", nameOf(c.kind));
    j.field("cost", c.cost);
    j.field("month", c.monthName);
    j.field("year", c.year);
    j.field("week", c.week);
    j.close('}');
  }
  j.close(']');
  j.key("reviews");
  j.open('[');
  for (const ReviewFact& r : a.reviews) {
    j.open('{');
    j.field("year", r.year);
    j.field("game", r.game);
    j.field("popularity", r.popularity);
    j.field("text", r.text);
    j.close('}');
  }
  j.close(']');
  j.key("games");
  j.open('[');
  for (const GameFact& g : a.games) {
    j.open('{');
    j.field("firstShow", g.firstShow);
    j.field("lastShow", g.lastShow);
    j.field("end", nameOf(g.end));
    j.close('}');
  }
  j.close(']');
  j.close('}');
  j.out += '\n';
  // out is a member of a local, which a return does not move by itself; the explicit move saves
  // copying the whole text.
  return std::move(j.out);
}

}  // namespace zkp
