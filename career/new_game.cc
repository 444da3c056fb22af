#include "career/career.h"
#include "career/roster.h"

namespace zkp {

void setStartValues(GameState& s) {
  s.money = 40000000;
  s.popularity = 3;
  s.promotionBonus = 0;
  s.rivalBasePopularity = 5;
  s.rivalPopularityBonus = 0;
  s.week = 1;
  s.month = 1;
  s.year = 2000;
  s.monthName = "January";
  s.matchText = "on";
  s.champion = std::string(rosterEntry(24).name);
}

Scene newGame(Game& game) {
  setStartValues(game.state);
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
