/*
 * Answers the game's prompts in place of a player, in one of five ways. Flow handles what the
 * strategies share and passes the hub, the booking of wrestlers and the remaining prompts to Stars
 * or RandomPlay through virtual methods. Stars works as a small state machine: its flags carry the
 * purpose of a hub choice over to the prompts that follow it. RandomPlay keeps just a generator
 * state, so the same seed and the same prompts give the same answers. Prompts are told apart by
 * their exact text, including case.
 */
#include "sim/strategies.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "roster/roster.h"

namespace zkp::sim {
namespace {

// The order is relied on: strategyIndex returns a place in this table and makeAnswers switches on
// it, so a change here needs the same change there.
constexpr std::array<StrategyInfo, 5> kStrategies{{
    {"random", "every answer drawn from those the prompt takes"},
    {"stars", "the highest-star names, quick results, the free campaign before each show"},
    {"stars-narrated", "as stars, with every match narrated"},
    {"campaigns", "as stars, buying the dearest campaign the money allows before each show"},
    {"frugal", "as stars, never a campaign, not even the free one"},
}};

enum class Campaign : std::uint8_t { None, Free, Dearest };

constexpr std::string_view kMoneyLine = "you have $";

// The year the hub shows on its second row ("January  2001 ").
int hubYear(const Screen& screen) {
  const std::string row = screen.rowText(2);
  const std::size_t space = row.find_last_of(' ');
  // A row without a space, or without digits after the last one, gives 0, which is below the year
  // a career ends at, so play goes on.
  return space == std::string::npos ? 0 : std::atoi(row.c_str() + space + 1);
}

// The first output row that begins with `line`, read from the cells, so
// that rows which do not are never made into text; 0 when none does.
int rowBeginning(const Screen& screen, std::string_view line) {
  for (int row = 1; row <= Screen::kOutputRows; ++row) {
    std::size_t i = 0;
    // Screen columns count from 1 and the characters of `line` from 0. The loop stops at the first
    // mismatch, so most rows cost a single comparison.
    while (i < line.size() &&
           screen.at(row, static_cast<int>(i) + 1) == static_cast<char32_t>(line[i]))
      ++i;
    if (i == line.size()) return row;
  }
  return 0;
}

// The money the office's report shows, if the screen holds one.
std::optional<std::int64_t> moneyShown(const Screen& screen) {
  const int row = rowBeginning(screen, kMoneyLine);
  if (row == 0) return std::nullopt;
  // Parsing starts right after the dollar sign and stops at the first character that is not a
  // digit.
  return std::strtoll(screen.rowText(row).c_str() + kMoneyLine.size(), nullptr, 10);
}

// The champion as match 6's booking prints it.
std::string championShown(const Screen& screen) {
  constexpr std::string_view kLine = "Match 6 Wrestler 1/team 1? ";
  const int row = rowBeginning(screen, kLine);
  // An empty result matches no wrestler's name, so Stars::wrestler then takes its first name.
  return row == 0 ? std::string() : screen.rowText(row).substr(kLine.size());
}

// The match and side a booking prompt ("Match 3 Wrestler 2/team 2?") asks
// for; false for another prompt.
bool bookingPrompt(std::string_view prompt, int& match, int& side) {
  constexpr std::string_view kMatch = "Match ";
  constexpr std::string_view kWrestler = " Wrestler ";
  constexpr std::size_t kMatchAt = kMatch.size();
  constexpr std::size_t kSideAt = kMatchAt + 1 + kWrestler.size();
  // In "Match 3 Wrestler 2/team 2?" the match digit is at 6 and the side digit at 17. The length
  // test comes first, as it keeps the later indexing and substr within the prompt. `match` and
  // `side` are written on success alone.
  if (prompt.size() <= kSideAt || !prompt.starts_with(kMatch) ||
      prompt.substr(kMatchAt + 1, kWrestler.size()) != kWrestler ||
      !prompt.substr(kSideAt + 1).starts_with("/team")) {
    return false;
  }
  const char m = prompt[kMatchAt];
  const char s = prompt[kSideAt];
  if (m < '1' || m > '9' || s < '1' || s > '2') return false;
  match = m - '0';
  side = s - '0';
  return true;
}

// What every strategy shares: the welcome, the options that set match
// text, the end of the career.
class Flow : public Answers {
 public:
  // A career of 1 year ends when the hub shows 2001, one of 3 years when it shows 2003.
  explicit Flow(int years) : lastYear_(2000 + years) {}

  std::optional<std::string> atAnswer(std::string_view prompt, const Screen& screen) override {
    if (prompt == "What is your name?") {
      if (named_) return std::nullopt;  // a second game: the career has ended
      named_ = true;
      return "Sim";
    }
    if (prompt == "Press Return to continue?") return "";
    if (prompt == "What do you want to go to?") {
      // Tested before hub() is asked, so that the exit does not depend on a strategy and leaves
      // its flags untouched.
      if (hubYear(screen) >= lastYear_) return "5";
      return hub(screen);
    }
    if (prompt == "What do you want the show to be called?") return "Sim Show";
    if (prompt == "What do you want the QVR show to be called?") return "QVR Show";
    int match = 0;
    int side = 0;
    if (bookingPrompt(prompt, match, side)) return wrestler(match, side, screen);
    return other(prompt, screen);
  }

  std::optional<char> atKey(const Screen&) override { return 'x'; }

 protected:
  virtual std::string hub(const Screen& screen) = 0;
  virtual std::string wrestler(int match, int side, const Screen& screen) = 0;
  virtual std::optional<std::string> other(std::string_view prompt, const Screen& screen) = 0;

 private:
  int lastYear_;
  bool named_ = false;
};

// Books the highest-star names in every match, sets match text once, and
// runs its campaign (if any) before every show.
class Stars : public Flow {
 public:
  Stars(int years, bool narrated, Campaign campaign, const Roster& roster)
      : Flow(years), narrated_(narrated), campaign_(campaign), names_(topNames(roster)) {}

  std::optional<char> atKey(const Screen& screen) override {
    // Set when the report was asked for, so the screen is searched at the next key press and not
    // at each one. If no money line is found, the last known sum stays.
    if (readMoney_) {
      readMoney_ = false;
      if (auto m = moneyShown(screen)) money_ = *m;
    }
    return 'x';
  }

 protected:
  std::string hub(const Screen&) override {
    // The order matters: match text first, then the money, then the campaign, then the show. Each
    // step returns to this method with its flag changed, so the next visit moves on. Starting the
    // show clears both campaign flags, which makes Dearest read the money afresh before the next
    // one.
    if (textOn_ != narrated_) return "4";
    if (campaign_ == Campaign::Dearest && !moneyKnown_) return "2";
    if (campaign_ != Campaign::None && !campaignDone_) {
      buying_ = true;
      return "2";
    }
    moneyKnown_ = false;
    campaignDone_ = false;
    return "1";
  }

  std::string wrestler(int match, int side, const Screen& screen) override {
    const std::size_t n = names_.size();
    // Match 1 takes places 3 and 4, match 5 places 11 and 12, wrapped to the list. The two sides
    // are neighbours, so they differ if there are at least two names. The list must not be empty,
    // as n divides here.
    if (match < 6) return names_[(2 * static_cast<std::size_t>(match) + side) % n];
    // From match 6 on the opponent is the first name that is not the champion's; if the champion
    // is the sole name, it is booked anyway.
    const std::string champion = championShown(screen);
    for (const std::string& name : names_) {
      if (name != champion) return name;
    }
    return names_.front();
  }

  std::optional<std::string> other(std::string_view prompt, const Screen&) override {
    if (prompt == "what do you want to do?") {
      // The same office prompt serves two visits: buying a campaign, or asking for the report
      // whose sum atKey then reads.
      if (buying_) return "1";
      moneyKnown_ = true;
      readMoney_ = true;
      return "2";
    }
    if (prompt == "which one?") {
      buying_ = false;
      campaignDone_ = true;
      // With 1200000 the answer is 3, with 700000 it is 2, and below 500000 it is 1, the answer
      // the Free strategies give as well.
      if (campaign_ == Campaign::Dearest && money_ >= 1000000) return "3";
      if (campaign_ == Campaign::Dearest && money_ >= 500000) return "2";
      return "1";
    }
    // Asked again after the change, when the flag matches and 3 leaves the menu.
    if (prompt == "Which one do you want to change?") return textOn_ == narrated_ ? "3" : "1";
    if (prompt == "What do you want to do?") {
      textOn_ = narrated_;
      return narrated_ ? "2" : "1";
    }
    if (prompt == "do you want the match to be a gimmick match (y/n)?") return "n";
    return std::nullopt;
  }

 private:
  bool narrated_;
  Campaign campaign_;
  std::vector<std::string> names_;
  bool textOn_ = true;  // as a new game sets it
  bool moneyKnown_ = false;
  bool readMoney_ = false;
  bool buying_ = false;
  bool campaignDone_ = false;
  std::int64_t money_ = 0;
};

// Every answer drawn from those the prompt takes (the exit only at the
// career's end), names from the roster.
class RandomPlay : public Flow {
 public:
  RandomPlay(int years, std::uint64_t draws, const Roster& roster)
      : Flow(years), roster_(roster), state_(draws) {}

 protected:
  // Leaves out 5, the exit, which Flow gives when the years are over.
  std::string hub(const Screen&) override { return pick(1, 4); }
  std::string wrestler(int, int, const Screen&) override {
    // Entries are numbered from 1, draws from 0.
    return roster_.entry(static_cast<int>(draw(std::uint64_t{Roster::kEntries})) + 1).name;
  }
  std::optional<std::string> other(std::string_view prompt, const Screen&) override {
    if (prompt == "what do you want to do?") return pick(1, 4);
    if (prompt == "which one?") return pick(1, 3);
    if (prompt == "Which one do you want to change?") return pick(1, 3);
    if (prompt == "What do you want to do?") return pick(1, 2);
    if (prompt == "What do you want to change the name to?") return "Sim";
    if (prompt == "do you want the match to be a gimmick match (y/n)?") {
      return draw(2) == 0 ? "y" : "n";
    }
    if (prompt == "?") return pick(1, 3);
    return std::nullopt;
  }

 private:
  // splitmix64: small, fast and the same everywhere.
  std::uint64_t draw(std::uint64_t below) {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return (z ^ (z >> 31)) % below;
  }
  std::string pick(int low, int high) {
    const auto choices = static_cast<std::uint64_t>(high - low) + 1;
    return std::to_string(low + static_cast<int>(draw(choices)));
  }

  // A reference, so the roster must outlive these answers; Stars copies the names it needs.
  const Roster& roster_;
  std::uint64_t state_;
};

}  // namespace

std::span<const StrategyInfo> strategies() { return kStrategies; }

std::optional<int> strategyIndex(std::string_view name) {
  for (std::size_t i = 0; i < kStrategies.size(); ++i) {
    if (kStrategies[i].name == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::unique_ptr<Answers> makeAnswers(int index, int years, std::uint64_t draws,
                                     const Roster& roster) {
  switch (index) {
    case 0: return std::make_unique<RandomPlay>(years, draws, roster);
    case 1: return std::make_unique<Stars>(years, false, Campaign::Free, roster);
    case 2: return std::make_unique<Stars>(years, true, Campaign::Free, roster);
    case 3: return std::make_unique<Stars>(years, false, Campaign::Dearest, roster);
    // Index 4, "frugal", and also an index outside the table.
    default: return std::make_unique<Stars>(years, false, Campaign::None, roster);
  }
}

std::vector<std::string> topNames(const Roster& roster) {
  // Two passes: the highest value must be known before names are kept, and all that share it are.
  int top = 0;
  for (const RosterEntry& e : roster.entries) top = std::max(top, e.starValue);
  std::vector<std::string> names;
  for (const RosterEntry& e : roster.entries) {
    if (e.starValue == top) names.push_back(e.name);
  }
  return names;
}

}  // namespace zkp::sim
