/*
 * Runs the six matches of a show in card order. Each gets either a narrated bout or a one-line
 * quick result, and is rated before the next begins. The quick path leaves its draw in the game
 * state, where the title step of match 6 reads it again, so a quick result has to run before its
 * rating.
 */
#include "show/show.h"

#include <string_view>

#include "show/bout.h"
#include "show/card_file.h"
#include "show/show_steps.h"
#include "show/title.h"

namespace zkp {
namespace {

// A quick result's draw is 0 to 5; side 1 takes four of the six.
bool side1WinsQuick(float draw) { return draw <= 3; }

}  // namespace

MatchSides matchSides(const GameState& s, int k) {
  if (k == 6) return {s.champion, s.slot(6).side2};
  return {s.slot(k).side1, s.slot(k).side2};
}

bool isNarrated(const GameState& s, int k) {
  if (s.matchText != "on") return false;
  const MatchType& type = s.slot(k).matchType;
  // The comparison is exact, case included: "standard" and "Cage" are narrated, "Standard" and
  // "cage" get a quick result.
  for (std::string_view bout : {kStandard, kCage, kTable, kLadder}) {
    if (type == bout) return true;
  }
  return false;
}

void runQuickResult(Game& game, int k) {
  Console& con = game.console;
  GameState& s = game.state;
  const MatchSides sides = matchSides(s, k);
  con.clearScreen();
  // Kept in the state because settleQuickTitle decides from the same draw.
  s.quickDraw = static_cast<float>(game.random.drawBelow(6));
  const bool side1Wins = side1WinsQuick(s.quickDraw);
  con.printText(side1Wins ? sides.side1 : sides.side2, kSemicolon);
  con.printText(" def ", kSemicolon);
  con.printText(side1Wins ? sides.side2 : sides.side1, kEndOfLine);
  game.listener->matchDecided(s, sides.side1, sides.side2, side1Wins, false);
}

void rateMatch(Game& game, int k, bool quick) {
  Console& con = game.console;
  MatchSlot& slot = game.state.slot(k);
  // The tally is a whole number, so the conversion loses nothing.
  slot.stars = static_cast<float>(game.random.drawBelow(static_cast<int>(slot.stars)));
  con.printText("Rating = ", kSemicolon);
  con.printNumber(slot.stars, kEndOfLine);
  writeCardRating(con, slot.stars);
  game.listener->matchRated(game.state, slot.stars);
  // A narrated match 6 has settled the title in its own finish.
  if (k == 6 && quick) settleQuickTitle(game);
  con.waitKey();
}

void settleQuickTitle(Game& game) {
  const GameState& s = game.state;
  // The winner is worked out again from the stored draw, so the title agrees with the result line:
  // a 4 there printed side 2 as winner and crowns side 2 here.
  settleTitle(game, s.champion, s.slot(6).side2, side1WinsQuick(s.quickDraw),
              TitleWording::QuickResult);
}

Scene runShow(Game& game) {
  GameState& s = game.state;
  openCard(game.console, s.showName, s.promoterName);
  for (int k = 1; k <= 6; ++k) {
    s.boutCursor = static_cast<float>(k);
    // Decided once, so that rateMatch is told about the same path the match took.
    const bool narrated = isNarrated(s, k);
    if (narrated) {
      const MatchSides sides = matchSides(s, k);
      s.bout.sideA = sides.side1;
      s.bout.sideB = sides.side2;
      runNarratedBout(game, s.slot(k).matchType);
    } else {
      runQuickResult(game, k);
    }
    rateMatch(game, k, !narrated);
  }
  return Scene::RateShow;
}

}  // namespace zkp
