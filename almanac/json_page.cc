#include <cstdio>
#include <string>

#include "almanac/pages.h"
#include "almanac/records.h"
#include "almanac/shortest_float.h"
#include "console/utf8.h"

namespace zkp {

std::string validUtf8(std::string_view bytes) {
  if (isValidUtf8(bytes)) return std::string(bytes);
  return encodeUtf8(decodeUtf8(bytes));
}

namespace {

// A JSON writer that knows where commas go.
class Json {
 public:
  std::string out;

  void open(char bracket) {
    comma();
    out += bracket;
    first_ = true;
  }
  void close(char bracket) {
    out += bracket;
    first_ = false;
  }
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

 private:
  void comma() {
    if (!first_) out += ',';
    first_ = false;
  }
  void raw(const std::string& s) {
    comma();
    out += s;
  }
  void string(std::string_view s) {
    out += '"';
    for (char c : validUtf8(s)) {
      const auto u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out += '\\';
        out += c;
      } else if (u < 0x20 || u == 0x7f) {
        char e[8];
        std::snprintf(e, sizeof e, "\\u%04x", u);
        out += e;
      } else {
        out += c;
      }
    }
    out += '"';
  }
  bool first_ = true;
};

void match(Json& j, const MatchFact& m) {
  j.open('{');
  j.key("slot");
  j.number(static_cast<long long>(m.slot));
  j.key("side1");
  j.text(m.side1);
  j.key("side2");
  j.text(m.side2);
  j.key("type");
  j.text(m.type);
  j.key("narrated");
  j.boolean(m.narrated);
  j.key("winner");
  j.text(m.winner());
  j.key("loser");
  j.text(m.loser());
  j.key("rating");
  j.number(m.rating);
  j.key("title");
  j.text(nameOf(m.title));
  j.close('}');
}

void show(Json& j, const ShowFact& s) {
  j.open('{');
  j.key("number");
  j.number(static_cast<long long>(s.number));
  j.key("game");
  j.number(static_cast<long long>(s.game));
  j.key("month");
  j.text(s.monthName);
  j.key("year");
  j.number(s.year);
  j.key("week");
  j.number(s.week);
  j.key("name");
  j.text(s.name);
  j.key("rivalName");
  j.text(s.rivalName);
  j.key("promoter");
  j.text(s.promoter);
  j.key("matches");
  j.open('[');
  for (const MatchFact& m : s.matches) match(j, m);
  j.close(']');
  j.key("rating");
  j.number(s.rating);
  j.key("rivalRating");
  j.number(s.rivalRating);
  j.key("verdict");
  j.text(nameOf(s.verdict()));
  j.key("popularity");
  j.number(s.popularity);
  j.key("rivalPopularity");
  j.number(s.rivalPopularity);
  j.key("money");
  j.number(static_cast<long long>(s.money));
  j.close('}');
}

void reign(Json& j, const ReignFact& r) {
  j.open('{');
  j.key("champion");
  j.text(r.champion);
  j.key("game");
  j.number(static_cast<long long>(r.game));
  j.key("fromShow");
  j.number(static_cast<long long>(r.fromShow));
  j.key("toShow");
  if (r.toShow) {
    j.number(static_cast<long long>(*r.toShow));
  } else {
    j.null();
  }
  j.key("defences");
  j.number(static_cast<long long>(r.defences));
  j.key("lostTo");
  if (r.lostTo) {
    j.text(*r.lostTo);
  } else {
    j.null();
  }
  j.key("lostIn");
  if (r.lostIn) {
    j.open('{');
    j.key("slot");
    j.number(static_cast<long long>(r.lostIn->slot));
    j.key("type");
    j.text(r.lostIn->type);
    j.key("narrated");
    j.boolean(r.lostIn->narrated);
    j.close('}');
  } else {
    j.null();
  }
  j.close('}');
}

void wrestler(Json& j, const WrestlerRecord& w) {
  j.open('{');
  j.key("name");
  j.text(w.name);
  j.key("matches");
  j.number(static_cast<long long>(w.matches));
  j.key("wins");
  j.number(static_cast<long long>(w.wins));
  j.key("losses");
  j.number(static_cast<long long>(w.losses));
  j.key("byType");
  j.open('{');
  for (std::size_t k = 0; k < kRecordKinds.size(); ++k) {
    j.key(kRecordKinds[k]);
    j.open('[');
    j.number(static_cast<long long>(w.byKind[k][0]));
    j.number(static_cast<long long>(w.byKind[k][1]));
    j.close(']');
  }
  j.close('}');
  j.key("titleMatches");
  j.number(static_cast<long long>(w.titleMatches));
  j.key("averageRating");
  j.number(static_cast<float>(w.averageRating()));
  j.close('}');
}

}  // namespace

std::string almanacJson(const Almanac& a) {
  Json j;
  j.open('{');
  j.key("format");
  j.text("zkp-almanac 1");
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
    j.key("afterShow");
    j.number(static_cast<long long>(c.afterShow));
    j.key("game");
    j.number(static_cast<long long>(c.game));
    j.key("kind");
    j.text(nameOf(c.kind));
    j.key("cost");
    j.number(static_cast<long long>(c.cost));
    j.key("month");
    j.text(c.monthName);
    j.key("year");
    j.number(c.year);
    j.key("week");
    j.number(c.week);
    j.close('}');
  }
  j.close(']');
  j.key("reviews");
  j.open('[');
  for (const ReviewFact& r : a.reviews) {
    j.open('{');
    j.key("year");
    j.number(r.year);
    j.key("game");
    j.number(static_cast<long long>(r.game));
    j.key("popularity");
    j.number(r.popularity);
    j.key("text");
    j.text(r.text);
    j.close('}');
  }
  j.close(']');
  j.key("games");
  j.open('[');
  for (const GameFact& g : a.games) {
    j.open('{');
    j.key("firstShow");
    j.number(static_cast<long long>(g.firstShow));
    j.key("lastShow");
    j.number(static_cast<long long>(g.lastShow));
    j.key("end");
    j.text(nameOf(g.end));
    j.close('}');
  }
  j.close(']');
  j.close('}');
  j.out += '\n';
  return std::move(j.out);
}

}  // namespace zkp
