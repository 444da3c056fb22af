#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "career/career.h"
#include "office/office.h"

namespace zkp {
namespace {

struct Campaign {
  float answer;  // the campaign menu's number for it
  std::string_view line;
  std::int32_t cost;  // taken from money
  float bonus;        // added to promotionBonus
  CampaignKind kind;
};

// The first row is also what every unlisted answer buys.
constexpr std::array<Campaign, 3> kCampaigns = {{
    {1, "1. ZKP live for free?", 0, 0.5f, CampaignKind::Free},
    {2, "2. Daytime Adverts for $500000", 500000, 1.5f, CampaignKind::Daytime},
    {3, "3. Prime time adverts for $1000000", 1000000, 3, CampaignKind::PrimeTime},
}};

const Campaign& campaignFor(float answer) {
  for (const Campaign& c : kCampaigns) {
    if (answer == c.answer) return c;
  }
  return kCampaigns[0];
}

// A campaign is bought whatever the balance, so money may go below 0 and
// the next hub declares bankruptcy. Money that would pass the least 32-bit
// value stays there instead of wrapping round to a fortune; play cannot get
// this far, as the hub fires a promoter long before.
std::int32_t moneyAfterCost(std::int32_t money, std::int32_t cost) {
  const std::int64_t left = std::int64_t{money} - cost;
  constexpr std::int64_t kLeast = std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(left < kLeast ? kLeast : left);
}

// The office's word on each band of popularity.
std::string_view popularityVerdict(float popularity) {
  switch (popularityBand(popularity)) {
    case PopularityBand::Down:
      return "Our popularity has gone down since you joined, you must do better!";
    case PopularityBand::Same:
      return "Our popularity is the same as it was when you took over, our next aim is to "
             "improve it!";
    case PopularityBand::Improving:
      return "Our popularity is improving, our next aim is to catch up to the QVR!";
    case PopularityBand::Great: break;
  }
  return "You have done a great job here since you have took over, keep it up!";
}

Scene runCampaignMenu(Game& game) {
  Console& con = game.console;
  // Printed under the office menu and its answer, without clearing.
  con.printText("What show do you want to promote ZKP on?", kEndOfLine);
  for (const Campaign& c : kCampaigns) con.printText(c.line, kEndOfLine);
  const Campaign& bought = campaignFor(con.askNumber("which one"));
  con.clearScreen();
  GameState& s = game.state;
  s.money = moneyAfterCost(s.money, bought.cost);
  s.promotionBonus = s.promotionBonus + bought.bonus;
  con.printText("The promotion campaign will start right away boss!", kEndOfLine);
  game.listener->campaignBought(s, bought.kind, bought.cost);
  con.waitKey();
  return Scene::HubWithBonus;
}

Scene moneyReport(Game& game) {
  Console& con = game.console;
  con.printText("you have $", kSemicolon);
  con.printNumber(game.state.money, kEndOfLine);
  con.waitKey();
  return Scene::Hub;
}

Scene popularityReport(Game& game) {
  Console& con = game.console;
  con.printText("Your popularity is ", kSemicolon);
  con.printNumber(game.state.popularity, kEndOfLine);
  con.printText(popularityVerdict(game.state.popularity), kEndOfLine);
  con.waitKey();
  return Scene::Hub;
}

}  // namespace

Scene runBusinessOffice(Game& game) {
  Console& con = game.console;
  con.clearScreen();
  for (const char* line :
       {"ZKP Business", "1. Promote ZKP", "2. Money", "3. Popularity", "4. Exit"}) {
    con.printText(line, kEndOfLine);
  }
  const float answer = con.askNumber("what do you want to do");
  if (answer == 2) return moneyReport(game);
  if (answer == 3) return popularityReport(game);
  if (answer == 4) return Scene::Hub;
  return runCampaignMenu(game);  // 1, and every other number
}

}  // namespace zkp
