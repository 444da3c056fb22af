#pragma once
// A career's history as the almanac keeps it: every show with its six
// matches, the title's reigns, the campaigns, the reviews and the games.
// Numbers are the game's own values; shows are counted from 1 across the
// whole journal.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "career/career_listener.h"

namespace zkp {

enum class TitleOutcome : std::uint8_t { None, Defended, Changed };
enum class Verdict : std::uint8_t { Won, Lost, Level };

struct MatchFact {
  int slot = 0;              // 1 to 6
  std::string side1, side2;  // as the sequencer paired them
  std::string type;          // the slot's match type, as booked
  bool narrated = false;
  bool side1Won = false;
  float rating = 0;
  TitleOutcome title = TitleOutcome::None;

  const std::string& winner() const { return side1Won ? side1 : side2; }
  const std::string& loser() const { return side1Won ? side2 : side1; }
};

struct ShowFact {
  int number = 0;  // from 1, across the whole journal
  int game = 0;    // from 1
  std::string monthName;
  float month = 0, year = 0, week = 0;  // the calendar's, when the show ran
  std::string name, rivalName, promoter;
  std::vector<MatchFact> matches;  // the six, in card order
  float rating = 0, rivalRating = 0;
  float popularity = 0;       // after the aftermath
  float rivalPopularity = 0;  // base and drift after the aftermath
  std::int32_t money = 0;     // after the aftermath

  Verdict verdict() const {
    if (rating > rivalRating) return Verdict::Won;
    if (rivalRating > rating) return Verdict::Lost;
    return Verdict::Level;
  }
};

struct ReignFact {
  std::string champion;
  int game = 0;
  int fromShow = 0;  // the show it began in; a game's first reign: one before its first show
  std::optional<int> toShow;  // the show it ended in; nullopt: open at the journal's end
  int defences = 0;
  std::optional<std::string> lostTo;  // nullopt: it ended with its game, or is open
  std::optional<MatchFact> lostIn;    // the match that ended it
};

struct CampaignFact {
  int afterShow = 0;  // shows run before it, across the journal
  int game = 0;
  CampaignKind kind = CampaignKind::Free;
  std::int32_t cost = 0;
  std::string monthName;
  float year = 0, week = 0;  // the calendar when it was bought
};

struct ReviewFact {
  float year = 0;  // the year under review
  int game = 0;
  float popularity = 0;
  std::string text;  // the board's verdict line
};

struct GameFact {
  int firstShow = 0;  // the number its first show has (or would have had)
  int lastShow = 0;   // firstShow - 1 for a game without a show
  GameEnd end = GameEnd::Running;
};

struct Almanac {
  std::vector<ShowFact> shows;
  std::vector<ReignFact> reigns;
  std::vector<CampaignFact> campaigns;
  std::vector<ReviewFact> reviews;
  std::vector<GameFact> games;
};

std::string_view nameOf(GameEnd end);           // "bankrupt", "fired", ...
std::string_view nameOf(CampaignKind kind);     // "free", "daytime", "prime time"
std::string_view nameOf(TitleOutcome outcome);  // "none", "defended", "changed"
std::string_view nameOf(Verdict verdict);       // "won", "lost", "level"

}  // namespace zkp
