#include "tests/soak/soak_bot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "console/console.h"
#include "console/null_seams.h"
#include "console/random.h"
#include "replay/script_clock.h"
#include "roster/roster.h"
#include "scenes/game_loop.h"
#include "sim/bot.h"

namespace zkp::soak {
namespace {

constexpr std::string_view kMoneyLine = "you have $";
constexpr char kAnyKey = 'x';  // a letter: typed into a number answer it would be refused

// Answers every prompt as the soak's career goes; the screen bot reads the
// frames and types the answers, and what it types is the script.
class Bot : public sim::Answers {
 public:
  Bot(const SoakPlan& plan, SoakScript& out) : plan_(plan), out_(out) {}

  std::optional<char> atKey(const Screen& screen) override {
    ++keyWaits_;
    if (reportDue_) readMoney(screen);
    if (!out_.error.empty()) return std::nullopt;
    return kAnyKey;
  }

  std::optional<std::string> atAnswer(std::string_view prompt, const Screen&) override {
    std::string answer = answerFor(prompt);
    if (!out_.error.empty()) return std::nullopt;
    return answer;
  }

 private:
  std::nullopt_t stop(std::string why) {
    if (out_.error.empty()) out_.error = std::move(why);
    return std::nullopt;
  }

  void readMoney(const Screen& screen) {
    reportDue_ = false;
    for (int row = 1; row <= Screen::kOutputRows; ++row) {
      const std::string text = screen.rowText(row);
      if (text.starts_with(kMoneyLine)) {
        out_.money.push_back(
            static_cast<std::int32_t>(std::strtol(text.c_str() + kMoneyLine.size(), nullptr, 10)));
        return;
      }
    }
    stop("the money report shows no money line");
  }

  std::string answerFor(std::string_view prompt);
  std::string hubAnswer();
  std::string wrestler(int match, int side) const;

  const SoakPlan& plan_;
  SoakScript& out_;
  bool named_ = false;         // the promoter's name was asked
  bool reportDue_ = false;     // the next key wait shows the money report
  bool reportNext_ = true;     // the hub goes to the money report next
  bool matchTextOn_ = true;    // as a new game sets it
  bool wantText_ = true;       // match text for the next show
  int match_ = 0;              // the match being booked
  int gimmick_ = 0;            // its kind: 0 standard, 1 Cage, 2 Table, 3 Ladder
  std::int64_t keyWaits_ = 0;  // key waits since the last hub
};

std::string Bot::answerFor(std::string_view prompt) {
  if (prompt == "What is your name?") {
    if (named_) stop("a new game started: the career ended");
    named_ = true;
    return "Soak";
  }
  if (prompt == "Press Return to continue?") return "";
  if (prompt == "What do you want to go to?") return hubAnswer();
  if (prompt == "what do you want to do?") {
    reportDue_ = true;
    return "2";
  }
  if (prompt == "Which one do you want to change?") return matchTextOn_ == wantText_ ? "3" : "1";
  if (prompt == "What do you want to do?") {
    matchTextOn_ = wantText_;
    return wantText_ ? "2" : "1";
  }
  if (prompt == "What do you want the show to be called?") return "Soak Show";
  if (prompt == "What do you want the QVR show to be called?") return "QVR Soak";
  int side = 0;
  if (std::sscanf(std::string(prompt).c_str(), "Match %d Wrestler %d/team", &match_, &side) == 2) {
    return wrestler(match_, side);
  }
  if (prompt == "do you want the match to be a gimmick match (y/n)?") {
    gimmick_ = (out_.shows + match_) % 4;
    return gimmick_ == 0 ? "n" : "y";
  }
  if (prompt == "?") return std::to_string(gimmick_);
  stop("an unexpected prompt: " + std::string(prompt));
  return "";
}

// Before the first show and after every show the money report; then the
// options when the next show wants match text switched; then the next show,
// or the exit once every show is run.
std::string Bot::hubAnswer() {
  out_.mostKeyWaits = std::max(out_.mostKeyWaits, keyWaits_);
  keyWaits_ = 0;
  if (reportNext_) {
    reportNext_ = false;
    return "2";
  }
  if (out_.shows == plan_.shows) return "5";
  wantText_ = out_.shows % plan_.narrateEvery == 0;
  if (wantText_ != matchTextOn_) return "4";  // the options first
  ++out_.shows;
  out_.narratedShows += matchTextOn_;
  reportNext_ = true;
  return "1";
}

// Wrestlers in turn from the roster, so that names and tallies vary.
std::string Bot::wrestler(int match, int side) const {
  const int entry = (out_.shows * 11 + match * 2 + side) % 25 + 1;
  return builtInRoster().entry(entry).name;
}

}  // namespace

SoakScript makeSoakScript(const SoakPlan& plan) {
  SoakScript out;
  Bot answers(plan, out);
  sim::ScreenBot bot(answers, &out.keys);
  ScriptClock clock(plan.clock);
  SteppingKeyboard keys(bot, clock);
  NoDisplay display;
  NoCardStore card;
  Console console({keys, display, card, &bot});
  Random random(clock);
  Game game{GameState{}, console, random};
  runGame(game);
  out.keyCount = bot.keys();
  out.frames = bot.frames();
  if (out.error.empty()) out.error = bot.error();
  if (out.error.empty() && out.shows != plan.shows) out.error = "the career ended early";
  return out;
}

std::string clockArgument(const ScriptClockSetting& clock) {
  char text[64];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d+%lld", clock.start.hours,
                clock.start.minutes, clock.start.seconds, clock.start.hundredths,
                static_cast<long long>(clock.stepHundredths));
  return text;
}

}  // namespace zkp::soak
