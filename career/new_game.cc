/*
 * Puts a career at its start and leads the player through the welcome to the hub. newGame calls
 * setStartValues first, so the listener's gameStarted report and everything after it see the new
 * values; the promoter's name is still the old one at that report.
 */
#include "career/career.h"

namespace zkp {

void setStartValues(GameState& s) {
  s.money = kStartMoney;
  s.popularity = kStartPopularity;
  s.promotionBonus = 0;
  s.rivalBasePopularity = kRivalBasePopularity;
  s.rivalPopularityBonus = 0;
  s.week = 1;
  s.month = 1;
  s.year = kStartYear;
  s.monthName = "January";
  s.matchText = "on";
  // The roster must be set and hold entry 24 before this call.
  s.champion = s.roster->entry(kFirstChampionEntry).name;
}

Scene newGame(Game& game) {
  setStartValues(game.state);
  game.listener->gameStarted(game.state);
  Console& con = game.console;
  con.clearScreen();
  con.printText("Welcome to ZKP Pronoter", kEndOfLine);
  game.state.promoterName = con.askText("What is your name");
  con.printText("Welcome to Zenith Kombat Pro ", kSemicolon);
  con.printText(game.state.promoterName, kSemicolon);
  con.printText("!", kEndOfLine);
  con.askText("Press Return to continue");
  return Scene::Hub;
}

}  // namespace zkp
