/*
 * Turns the reports of a running game into the records of an Almanac. The matches of a show gather
 * in pending_, where titleSettled and matchRated complete the latest one; showRated then moves
 * them into a ShowFact and applies their title changes to the reigns. The last entries of games
 * and reigns are the current ones, so a game has to be opened before anything is added to it.
 */
#include "almanac/collector.h"

#include <utility>

namespace zkp {

void Collector::gameStarted(const GameState& state) {
  const int shows = static_cast<int>(almanac_.shows.size());
  // The range starts out empty: after one show a new game gets first show 2 and last show 1. Its
  // opening reign starts at 1, below the first show, which tells it from a title won in a show.
  almanac_.games.push_back(GameFact{shows + 1, shows, GameEnd::Running});
  ReignFact reign;
  reign.champion = state.champion;
  reign.game = static_cast<int>(almanac_.games.size());
  reign.fromShow = shows;
  almanac_.reigns.push_back(std::move(reign));
  pending_.clear();
  gameOpen_ = true;
}

void Collector::matchDecided(const GameState& state, const std::string& side1,
                             const std::string& side2, bool side1Won, bool narrated) {
  const int slot = static_cast<int>(state.boutCursor);
  if (slot < 1 || slot > 6) return;
  // Matches still pending here belong to a show that was never rated.
  if (slot == 1) pending_.clear();  // a new show
  MatchFact m;
  m.slot = slot;
  m.side1 = side1;
  m.side2 = side2;
  m.type = state.slot(slot).matchType;
  m.narrated = narrated;
  m.side1Won = side1Won;
  pending_.push_back(std::move(m));
}

MatchFact* Collector::pendingMatch(const GameState& state) {
  // The slot has to agree with the cursor; otherwise a report for a match that matchDecided turned
  // away would land on the match before it.
  if (pending_.empty() || pending_.back().slot != static_cast<int>(state.boutCursor)) {
    return nullptr;
  }
  return &pending_.back();
}

void Collector::titleSettled(const GameState& state, bool changed) {
  if (MatchFact* m = pendingMatch(state)) {
    m->title = changed ? TitleOutcome::Changed : TitleOutcome::Defended;
  }
}

void Collector::matchRated(const GameState& state, float rating) {
  if (MatchFact* m = pendingMatch(state)) m->rating = rating;
}

void Collector::showRated(const GameState& state, float rating) {
  if (almanac_.games.empty()) gameStarted(state);  // listening began mid-game
  ShowFact show;
  show.number = static_cast<int>(almanac_.shows.size()) + 1;
  show.game = static_cast<int>(almanac_.games.size());
  show.monthName = state.monthName;
  show.month = state.month;
  show.year = state.year;
  show.week = state.week;
  show.name = state.showName;
  show.rivalName = state.rivalShowName;
  show.promoter = state.promoterName;
  show.matches = std::move(pending_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly for the next show.
  pending_.clear();
  show.rating = rating;
  show.rivalRating = state.rivalRating;
  show.popularity = state.popularity;
  show.rivalPopularity = state.rivalBasePopularity + state.rivalPopularityBonus;
  show.money = state.money;
  // The title's moves count once the show is done.
  for (const MatchFact& m : show.matches) {
    // Looked up anew for each match, since push_back below may move the reigns and changes which
    // is last. After a change in match 3, a defence in match 6 counts for the new champion.
    ReignFact& reign = almanac_.reigns.back();
    if (m.title == TitleOutcome::Defended) ++reign.defences;
    if (m.title != TitleOutcome::Changed) continue;
    reign.toShow = show.number;
    reign.lostTo = m.winner();
    reign.lostIn = m;
    ReignFact next;
    next.champion = m.winner();
    next.game = show.game;
    next.fromShow = show.number;
    almanac_.reigns.push_back(std::move(next));
  }
  almanac_.games.back().lastShow = show.number;
  almanac_.shows.push_back(std::move(show));
}

void Collector::campaignBought(const GameState& state, CampaignKind kind, std::int32_t cost) {
  CampaignFact c;
  c.afterShow = static_cast<int>(almanac_.shows.size());
  c.game = static_cast<int>(almanac_.games.size());
  c.kind = kind;
  c.cost = cost;
  c.monthName = state.monthName;
  c.year = state.year;
  c.week = state.week;
  almanac_.campaigns.push_back(std::move(c));
}

void Collector::reviewGiven(const GameState& state, float year, std::string_view verdict) {
  almanac_.reviews.push_back(ReviewFact{year, static_cast<int>(almanac_.games.size()),
                                        state.popularity, std::string(verdict)});
}

void Collector::gameEnded(const GameState&, GameEnd end) { closeGame(end); }

void Collector::closeGame(GameEnd end) {
  // The first ending stands: programEnded after a bankruptcy changes nothing.
  if (!gameOpen_) return;
  gameOpen_ = false;
  almanac_.games.back().end = end;
  pending_.clear();
  // A game that gives way to a new one closes its reign with it; the last
  // game's reign stays open at the journal's end.
  if (end == GameEnd::Bankrupt || end == GameEnd::Fired) {
    // In a game without a show this equals the reign's fromShow, giving a reign of no length.
    almanac_.reigns.back().toShow = almanac_.games.back().lastShow;
  }
}

void Collector::programEnded(EndCause cause) {
  switch (cause) {
    case EndCause::Break:
    case EndCause::Program: closeGame(GameEnd::Left); break;
    case EndCause::Fault: closeGame(GameEnd::Fault); break;
    case EndCause::None:
    case EndCause::InputEnded: closeGame(GameEnd::Running); break;
  }
}

}  // namespace zkp
