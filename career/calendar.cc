/*
 * Moves the career's calendar on by one show and holds the board's review once the twelfth month
 * is over. advanceCalendar carries week into month; past December it hands over to yearEndReview,
 * which puts the month back to January and raises the year. Both change the shared GameState and
 * return the next Scene.
 */
#include <array>
#include <string_view>

#include "career/career.h"

namespace zkp {
namespace {

constexpr std::array<const char*, kMonthsPerYear> MonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// The board's word on each band; the first one fires the promoter.
std::string_view reviewVerdict(PopularityBand band) {
  switch (band) {
    case PopularityBand::Down:
      return "Our popularity has gone down since you joined, you're fired!!";
    case PopularityBand::Same:
      return "Our popularity is the same as it was when you took over,you must improve it next "
             "year!";
    case PopularityBand::Improving:
      return "Our popularity is improving, next years aim is to be Number 1!";
    case PopularityBand::Great: break;
  }
  return "You have done a great job here since you have took over. We are the number one "
         "Wrestling promotion, keep it up!";
}

}  // namespace

Scene advanceCalendar(Game& game) {
  GameState& s = game.state;
  s.week = s.week + 1;
  // Week 9 is still a show of the month; 9 + 1 = 10 turns the month and restarts at week 1.
  if (s.week > kShowsPerMonth) {
    s.month = s.month + 1;
    s.week = 1;
  }
  // Month 13 must leave before the lookup below, as MonthNames.at(12) would throw. monthName stays
  // "December" until the review resets it.
  if (s.month > kMonthsPerYear) return Scene::YearEndReview;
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
  const PopularityBand band = popularityBand(s.popularity);
  con.printText(reviewVerdict(band), kEndOfLine);
  // The year was raised above, so the one under review is s.year - 1.
  game.listener->reviewGiven(s, s.year - 1, reviewVerdict(band));
  if (band == PopularityBand::Down) game.listener->gameEnded(s, GameEnd::Fired);
  con.waitKey();
  return band == PopularityBand::Down ? Scene::NewGame : Scene::HubWithBonus;
}

}  // namespace zkp
