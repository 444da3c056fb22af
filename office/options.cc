#include "office/office.h"

namespace zkp {
namespace {

// No line confirms the choice; an answer other than 1 or 2 changes nothing.
void matchTextScreen(Game& game) {
  Console& con = game.console;
  con.clearScreen();
  con.printText("1. Turn Match Text off", kEndOfLine);
  con.printText("2. Turn Match Text on", kEndOfLine);
  const float answer = con.askNumber("What do you want to do");
  if (answer == 1) game.state.matchText = "off";
  if (answer == 2) game.state.matchText = "on";
  con.clearScreen();
}

// Any answer the console accepts becomes the name, the empty text too.
void renameScreen(Game& game) {
  Console& con = game.console;
  con.clearScreen();
  game.state.promoterName = con.askText("What do you want to change the name to");
  con.printText("Your name is now ", kSemicolon);
  con.printText(game.state.promoterName, kEndOfLine);
  con.waitKey();
}

}  // namespace

Scene runOptions(Game& game) {
  Console& con = game.console;
  // The menu comes back after every change and every unlisted answer; only
  // its exit leaves.
  for (;;) {
    con.clearScreen();
    for (const char* line : {"Options", "1. Match text", "2. Change Promoters name", "3. Exit"}) {
      con.printText(line, kEndOfLine);
    }
    // The one prompt of the game that gets no "? ".
    const float answer = con.askNumber("Which one do you want to change?", false);
    if (answer == 1) {
      matchTextScreen(game);
    } else if (answer == 2) {
      renameScreen(game);
    } else if (answer == 3) {
      return Scene::Hub;
    }
  }
}

}  // namespace zkp
