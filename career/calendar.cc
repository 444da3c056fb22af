#include <array>

#include "career/career.h"

namespace zkp {
namespace {

constexpr std::array<const char*, 12> MonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

}  // namespace

Scene advanceCalendar(Game& game) {
  GameState& s = game.state;
  s.week = s.week + 1;
  if (s.week > 9) {
    s.month = s.month + 1;
    s.week = 1;
  }
  if (s.month > 12) return Scene::YearEndReview;
  s.monthName = MonthNames.at(static_cast<std::size_t>(s.month) - 1);
  return Scene::HubWithBonus;
}

Scene yearEndReview(Game& game) {
  GameState& s = game.state;
  Console& con = game.console;
  s.month = 1;
  s.monthName = "January";
  s.year = s.year + 1;
  con.printText("Your popularity is ", kSemicolon);
  con.printNumber(s.popularity, kEndOfLine);
  const float p = s.popularity;
  bool fired = false;
  if (p < 3) {
    con.printText("Our popularity has gone down since you joined, you're fired!!", kEndOfLine);
    fired = true;
  } else if (p == 3) {
    con.printText(
        "Our popularity is the same as it was when you took over,you must improve it next year!",
        kEndOfLine);
  } else if (p <= 5) {
    // Exactly 5 is improvement too: it is no reason to fire anyone.
    con.printText("Our popularity is improving, next years aim is to be Number 1!", kEndOfLine);
  } else {
    con.printText(
        "You have done a great job here since you have took over. We are the number one "
        "Wrestling promotion, keep it up!",
        kEndOfLine);
  }
  con.waitKey();
  return fired ? Scene::NewGame : Scene::HubWithBonus;
}

}  // namespace zkp
