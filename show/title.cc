/*
 * Settles the title once a match is decided: a winning champion keeps it, a losing one hands it to
 * side 2, and the listener hears which.
 */
#include "show/title.h"

#include <string_view>

namespace zkp {

void settleTitle(Game& game, const std::string& side1, const std::string& side2, bool side1Won,
                 TitleWording wording) {
  GameState& s = game.state;
  Console& con = game.console;
  if (side1 != s.champion) return;
  if (side1Won) {
    con.printText("A succsesful title defence for ", kSemicolon);
    con.printText(s.champion, kEndOfLine);
    game.listener->titleSettled(s, false);
    return;
  }
  // side1 may refer to this very string, as it does from settleQuickTitle, so don't read it after
  // the assignment.
  s.champion = side2;
  con.printText("We have a new champion ", kSemicolon);
  con.printText(s.champion, kSemicolon);
  const std::string_view tail =
      wording == TitleWording::QuickResult ? " is the new Champion!" : "is the new Champion!";
  con.printText(tail, kEndOfLine);
  game.listener->titleSettled(s, true);
}

}  // namespace zkp
