/*
 * Runs the hub menu and the short screens around it. enterHubWithBonus raises popularity and
 * passes on to enterHub, which checks for bankruptcy, prints the status and turns the typed number
 * into the next Scene. showChampion goes back to the plain Hub, which adds no bonus, while
 * exitGame ends the program and returns no scene.
 */
#include "career/career.h"

namespace zkp {

Scene enterHubWithBonus(Game& game) {
  // The bonus stays until the next show clears it, so every return through
  // here adds it again.
  game.state.popularity = game.state.popularity + game.state.promotionBonus;
  return Scene::Hub;
}

Scene enterHub(Game& game) {
  Console& con = game.console;
  GameState& s = game.state;
  con.clearScreen();
  // Money of exactly 0 passes; -1 ends the game before the status or menu is printed.
  if (s.money < 0) {
    con.printText("ZKP is now bankrupt, you're fired!", kEndOfLine);
    // Reported while the state still holds the bankrupt game; the NewGame scene overwrites it with
    // start values.
    game.listener->gameEnded(s, GameEnd::Bankrupt);
    con.waitKey();
    return Scene::NewGame;
  }
  con.printText("ZKP Promoter version 1.1", kEndOfLine);
  con.printText(s.monthName, kSemicolon);
  con.printText(" ", kSemicolon);
  con.printNumber(s.year, kEndOfLine);
  con.printText("Popularity = ", kSemicolon);
  // The bonus shows here on top of popularity, which already holds it.
  con.printNumber(s.promotionBonus + s.popularity, kEndOfLine);
  con.printText("QVR Popularity = ", kSemicolon);
  con.printNumber(s.rivalPopularityBonus + s.rivalBasePopularity, kEndOfLine);
  for (const char* line :
       {"1. Run new card", "2. ZKP Business", "3. Champions", "4. Options", "5. Exit game"}) {
    con.printText(line, kEndOfLine);
  }
  // The answer is a float compared with whole numbers, so 2.5 matches none of them and books a
  // show.
  const float answer = con.askNumber("What do you want to go to");
  if (answer == 2) return Scene::BusinessOffice;
  if (answer == 3) return Scene::Champion;
  if (answer == 4) return Scene::Options;
  if (answer == 5) return Scene::ExitGame;
  return Scene::BookShow;  // 1, and every other number
}

Scene showChampion(Game& game) {
  Console& con = game.console;
  con.clearScreen();
  con.printText("The world Champion is....", kEndOfLine);
  con.printText(game.state.champion, kEndOfLine);
  con.waitKey();
  return Scene::Hub;
}

Scene exitGame(Game& game) {
  std::string line = "Thanks for playing, plese visit ";
  line += kMakerWebAddress;
  line += " for more Quillon Games!";
  game.console.printText(line, kEndOfLine);
  game.listener->gameEnded(game.state, GameEnd::Left);
  // Leaves by throwing ProgramEnd, so no return follows and the listener has to be told first.
  game.console.endProgram();
}

}  // namespace zkp
