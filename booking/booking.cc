#include "booking/booking.h"

#include <array>
#include <string>
#include <string_view>

#include "career/career.h"
#include "console/utf8.h"

namespace zkp {
namespace {

// The show names of the weeks that do not ask for them.
struct WeekShows {
  std::array<float, 4> weeks;
  std::string_view home;
  std::string_view rival;
};

constexpr std::array<WeekShows, 2> kWeekShows = {{
    {{1, 3, 5, 7}, "ZKP Monday Blitz", "QVR Steel Riot"},
    {{2, 4, 6, 8}, "ZKP Uproar", "QVR Slamfest"},
}};

// The first four roster lines have a second column, which starts in the
// same column on all four; blanks fill the gap after the first name.
struct TwoColumnLine {
  int left;
  int right;
};

constexpr std::array<TwoColumnLine, 4> kTwoColumnLines = {{{1, 23}, {2, 24}, {3, 25}, {4, 13}}};
constexpr std::size_t kSecondColumn = 20;                         // counted from 1
constexpr std::string_view kGapOfBlanks = "                   ";  // kSecondColumn - 1 of them
static_assert(kGapOfBlanks.size() == kSecondColumn - 1);
static_assert(Roster::kLongestName < kSecondColumn - 1, "a first-column name leaves a gap");

void nameShows(Game& game) {
  GameState& s = game.state;
  if (s.week == kShowsPerMonth) {  // the month's last show is named by the promoter
    s.showName = game.console.askText("What do you want the show to be called");
    s.rivalShowName = game.console.askText("What do you want the QVR show to be called");
    return;
  }
  for (const WeekShows& names : kWeekShows) {
    for (float w : names.weeks) {
      if (s.week == w) {
        s.showName = std::string(names.home);
        s.rivalShowName = std::string(names.rival);
      }
    }
  }
}

// The two side prompts of matches 1 to 6; match 6's first side is printed
// with the champion, not asked.
constexpr std::array<std::array<std::string_view, 2>, 6> kSidePrompts = {{
    {"Match 1 Wrestler 1/team 1", "Match 1 Wrestler 2/team 2"},
    {"Match 2 Wrestler 1/team 1", "Match 2 Wrestler 2/team 2"},
    {"Match 3 Wrestler 1/team 1", "Match 3 Wrestler 2/team 2"},
    {"Match 4 Wrestler 1/team 1", "Match 4 Wrestler 2/team 2"},
    {"Match 5 Wrestler 1/team 1", "Match 5 Wrestler 2/team 2"},
    {"Match 6 Wrestler 1/team 1", "Match 6 Wrestler 2/team 2"},
}};

std::string_view sidePrompt(int k, int side) {
  return kSidePrompts[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(side - 1)];
}

float tally(const Roster& roster, std::string_view side1, std::string_view side2) {
  return static_cast<float>(roster.starsOf(side1) + roster.starsOf(side2));
}

void bookMatch(Game& game, int k) {
  Console& con = game.console;
  MatchSlot& slot = game.state.slot(k);
  if (k > 1) con.clearScreen();  // match 1 stays under the name prompts
  printRoster(con, *game.state.roster);
  slot.side1 = con.askText(sidePrompt(k, 1));
  slot.side2 = con.askText(sidePrompt(k, 2));
  slot.stars = tally(*game.state.roster, slot.side1, slot.side2);
  con.clearScreen();
  askMatchType(game, k);
}

// The title match: the champion defends and only the challenger is asked.
void bookTitleMatch(Game& game) {
  Console& con = game.console;
  GameState& s = game.state;
  MatchSlot& slot = s.slot(6);
  con.clearScreen();
  printRoster(con, *game.state.roster);
  con.printText("Match 6 Wrestler 1/team 1? ", kSemicolon);
  con.printText(s.champion, kEndOfLine);
  slot.side2 = con.askText(sidePrompt(6, 2));
  slot.stars = tally(*s.roster, s.champion, slot.side2);
  con.clearScreen();
  askMatchType(game, 6);
}

}  // namespace

Scene bookShow(Game& game) {
  game.console.clearScreen();
  nameShows(game);
  for (int k = 1; k <= 5; ++k) bookMatch(game, k);
  bookTitleMatch(game);
  return Scene::RunShow;
}

void printRoster(Console& con, const Roster& roster) {
  for (const TwoColumnLine& line : kTwoColumnLines) {
    const std::string_view left = roster.entry(line.left).name;
    con.printText(left, kSemicolon);
    // A name takes a cell a character (a roster file's names are checked
    // for it), and is never so long that the gap would vanish.
    con.printText(kGapOfBlanks.substr(0, kSecondColumn - 1 - codePointCount(left)), kSemicolon);
    con.printText(roster.entry(line.right).name, kEndOfLine);
  }
  // Entry 13 already stands at the end of line 4.
  for (int n = 5; n <= 22; ++n) {
    if (n != 13) con.printText(roster.entry(n).name, kEndOfLine);
  }
}

void askMatchType(Game& game, int k) {
  MatchSlot& slot = game.state.slot(k);
  slot.gimmickAnswer = game.console.askText("do you want the match to be a gimmick match (y/n)");
  if (slot.gimmickAnswer == "Y" || slot.gimmickAnswer == "y") {
    chooseGimmick(game, k);
  } else if (slot.gimmickAnswer == "N" || slot.gimmickAnswer == "n") {
    slot.matchType = kStandard;
  }
}

void chooseGimmick(Game& game, int k) {
  Console& con = game.console;
  con.clearScreen();
  for (const char* line :
       {"What gimmick do you want to use?", "1. Cage match", "2. Table match", "3. Ladder match"}) {
    con.printText(line, kEndOfLine);
  }
  const float answer = con.askNumber("");
  MatchSlot& slot = game.state.slot(k);
  if (answer == 1) slot.matchType = kCage;
  if (answer == 2) slot.matchType = kTable;
  if (answer == 3) slot.matchType = kLadder;
}

}  // namespace zkp
