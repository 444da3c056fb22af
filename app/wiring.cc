#include "app/wiring.h"

#include <utility>

#include "console/console.h"
#include "console/memory_card.h"
#include "console/null_seams.h"
#include "console/random.h"
#include "platform/disk_card_store.h"
#include "platform/local_clock.h"
#include "replay/cast.h"
#include "replay/frame_writer.h"
#include "replay/journal.h"
#include "replay/journal_card_store.h"
#include "replay/resume_view.h"
#include "replay/script_clock.h"
#include "scenes/game_loop.h"

namespace zkp {
namespace {

// A replay's cast keeps the journal's pace, at the replay's speed.
class ReplayCastTime : public CastTime {
 public:
  ReplayCastTime(const JournalSession& session, double speed) : session_(session), speed_(speed) {}
  double seconds() override { return session_.elapsedSeconds() / speed_; }

 private:
  const JournalSession& session_;
  double speed_;
};

// Every frame to two sinks: the frames file and the display's own.
class BothFrames : public FrameSink {
 public:
  BothFrames(FrameSink& first, FrameSink& second) : first_(first), second_(second) {}
  void frame(const Screen& screen, FrameReason reason) override {
    first_.frame(screen, reason);
    second_.frame(screen, reason);
  }

 private:
  FrameSink& first_;
  FrameSink& second_;
};

// What a mode makes of its runs: all that differs from one mode to another.
struct Plan {
  // The journal's events to replay, whether the run keeps or replays a
  // journal, the live keys, the recorder and the pacer; the live clock is
  // the run's own.
  JournalSession::Setup session;
  std::optional<ScriptClockSetting> clock;  // nullopt: the local time of day
  Display* display = nullptr;               // null: nothing is shown
  FrameSink* waits = nullptr;               // the display's frames, all of them
  KeyWaits* keyWaits = nullptr;             // told what each key is asked for
  RunOutputs out;
  const std::string* journalPath = nullptr;  // the journal replayed, for the error line
  bool resumed = false;               // nothing is shown or framed until the journal runs out
  std::optional<double> replaySpeed;  // a replay: its cast keeps the journal's time
  CareerListener* listener = &kNobodyListens;  // told the career's facts
  const Roster* roster = &builtInRoster();     // the wrestlers the game is booked from
  bool cardOnDisk = true;           // false: the card is kept in memory (a run that only reads)
  CardStore* memoryCard = nullptr;  // that memory, where the front end gives it
};

// The seams of one run, layered from its plan, and the game.
class Run {
 public:
  // `backTo`: for a resumed game that ended within its journal, the line of
  // the event that begins the wait to go on from; the replay stops short of
  // it.
  Run(const Plan& plan, std::optional<int> backTo);
  RunEnd play();
  // For a game that was to be resumed but ended within its journal: the
  // replayed event to go back to (see JournalSession::endingWait), the run
  // to be played again with the replay stopping short of it.
  std::optional<int> goBackTo() const;

 private:
  JournalSession::Setup sessionSetup();
  Display& wireDisplay();
  FrameSink* wireFrames();
  FrameSink* withWaits(FrameSink* frames);
  std::optional<std::string> failure() const;

  const Plan& plan_;
  std::optional<int> backTo_;
  std::optional<LocalClock> localClock_;  // made only where it is read
  std::optional<ScriptClock> scriptClock_;
  std::optional<JournalSession> session_;
  std::optional<SteppingKeyboard> stepping_;
  NoDisplay noDisplay_;
  std::optional<SteadyCastTime> steadyTime_;
  std::optional<ReplayCastTime> replayTime_;
  std::optional<CastDisplay> cast_;
  std::optional<LiveDisplay> liveDisplay_;
  std::optional<FrameWriter> frames_;
  std::optional<LiveFrames> liveFrames_;
  std::optional<WaitMarks> waitMarks_;
  std::optional<BothFrames> bothFrames_;
  DiskCardStore card_;
  MemoryCard memoryCard_;
  std::optional<JournalCardStore> journalCard_;
};

Run::Run(const Plan& plan, std::optional<int> backTo) : plan_(plan), backTo_(backTo) {
  if (plan_.clock) scriptClock_.emplace(*plan_.clock);
  session_.emplace(sessionSetup());
  // Every key taken from the input moves a set clock on, replayed keys too,
  // so that a resumed game reads the clock the uncut one read.
  if (scriptClock_) stepping_.emplace(session_->keyboard(), *scriptClock_);
}

JournalSession::Setup Run::sessionSetup() {
  JournalSession::Setup setup = plan_.session;
  if (backTo_) setup.takeBackFrom = *backTo_;
  if (setup.liveKeys != nullptr) {
    setup.liveClock = scriptClock_ ? static_cast<Clock*>(&*scriptClock_) : &localClock_.emplace();
  }
  return setup;
}

// The player's display (or nothing), under the cast, under what hides a
// resumed run's replay.
Display& Run::wireDisplay() {
  Display* display = plan_.display != nullptr ? plan_.display : &noDisplay_;
  if (plan_.out.cast != nullptr) {
    CastTime& time =
        plan_.replaySpeed
            ? static_cast<CastTime&>(replayTime_.emplace(*session_, *plan_.replaySpeed))
            : steadyTime_.emplace();
    display = &cast_.emplace(*display, plan_.out.cast, time, castTimestampNow());
  }
  if (plan_.resumed) {
    display = &liveDisplay_.emplace(*display);
    session_->addListener(*liveDisplay_);
  }
  return *display;
}

// A resumed run's frames tell the session where its waits begin.
FrameSink* Run::wireFrames() {
  std::FILE* out = plan_.out.frames;
  if (!plan_.resumed) return withWaits(out != nullptr ? &frames_.emplace(out) : nullptr);
  FrameSink* frames = nullptr;
  if (out != nullptr) {
    frames = &liveFrames_.emplace(out);
    session_->addListener(*liveFrames_);
  }
  return &waitMarks_.emplace(*session_, withWaits(frames));
}

// The display that writes at waits is told of every one, replayed or live.
FrameSink* Run::withWaits(FrameSink* frames) {
  if (plan_.waits == nullptr) return frames;
  if (frames == nullptr) return plan_.waits;
  return &bothFrames_.emplace(*frames, *plan_.waits);
}

RunEnd Run::play() {
  Keyboard& keys = stepping_ ? static_cast<Keyboard&>(*stepping_) : session_->keyboard();
  Display& display = wireDisplay();
  FrameSink* frames = wireFrames();
  CardStore* card = plan_.cardOnDisk   ? static_cast<CardStore*>(&card_)
                    : plan_.memoryCard ? plan_.memoryCard
                                       : &memoryCard_;
  Console console({keys, display, journalCard_.emplace(*card, *session_), frames, plan_.keyWaits});
  Random random(session_->clock());
  Game game{GameState{}, console, random, plan_.listener};
  game.state.roster = plan_.roster;
  runGame(game);
  session_->gameEnded();
  return RunEnd{failure(), console.screen(), console.endCause()};
}

std::optional<int> Run::goBackTo() const {
  if (backTo_) return std::nullopt;
  return session_->endingWait();
}

// A run ended by its journal: the one line that says why.
std::optional<std::string> Run::failure() const {
  if (session_->recordingFailed()) return plan_.out.journal->error();
  if (!session_->error()) return std::nullopt;
  const JournalError& e = *session_->error();
  return "zkp: " + *plan_.journalPath + ":" + std::to_string(e.line) + ": " + e.message;
}

// A plan whose run replays the journal at `path` first.
Plan replayOf(const std::string& path, JournalEvents& journal, const Player& player,
              const RunOutputs& out) {
  Plan plan;
  plan.session.replay = &journal;
  plan.session.journalled = true;
  plan.display = player.display;
  plan.waits = player.waits;
  plan.keyWaits = player.keyWaits;
  plan.out = out;
  plan.journalPath = &path;
  plan.roster = &journal.header().rosterPlayed();
  return plan;
}

}  // namespace

RunEnd playGame(const Player& player, const std::optional<ScriptClockSetting>& clock,
                const Roster& roster, const RunOutputs& out) {
  Plan plan;
  plan.roster = &roster;
  // A run that keeps a journal marks its start with a session line.
  plan.session.journalled = out.journal != nullptr;
  plan.session.liveKeys = player.keys;
  plan.session.recorder = out.journal;
  plan.clock = clock;
  plan.display = player.display;
  plan.waits = player.waits;
  plan.keyWaits = player.keyWaits;
  plan.out = out;
  return Run(plan, std::nullopt).play();
}

RunEnd playBot(Keyboard& keys, FrameSink& waits, const ScriptClockSetting& clock,
               const Roster& roster, JournalWriter& journal, CareerListener& listener) {
  Plan plan;
  plan.roster = &roster;
  plan.session.journalled = true;
  plan.session.liveKeys = &keys;
  plan.session.recorder = &journal;
  plan.clock = clock;
  plan.waits = &waits;
  plan.out.journal = &journal;
  plan.listener = &listener;
  plan.cardOnDisk = false;
  return Run(plan, std::nullopt).play();
}

RunEnd playScript(Keyboard& script, const std::optional<ScriptClockSetting>& clock,
                  const Roster& roster, const RunOutputs& out) {
  return playGame(Player{&script}, clock, roster, out);
}

RunEnd resumeGame(const std::string& path, JournalEvents& journal, const Player& player,
                  const RunOutputs& out) {
  Plan plan = replayOf(path, journal, player, out);
  plan.session.liveKeys = player.keys;
  plan.session.recorder = out.journal;
  plan.clock = journal.header().clock;
  plan.resumed = true;
  // A game that ended within its journal is played again, up to the wait
  // in which it ended, and goes on from there.
  std::optional<int> backTo;
  for (;;) {
    Run run(plan, backTo);
    RunEnd end = run.play();
    backTo = run.goBackTo();
    if (!backTo) return end;
  }
}

RunEnd replayForFacts(const std::string& path, JournalEvents& journal, CareerListener& listener) {
  Plan plan = replayOf(path, journal, Player{}, RunOutputs{});
  plan.listener = &listener;
  plan.cardOnDisk = false;
  return Run(plan, std::nullopt).play();
}

RunEnd replayJournal(const std::string& path, JournalEvents& journal, const Player& player,
                     double speed, const RunOutputs& out) {
  Plan plan = replayOf(path, journal, player, out);
  // A replay only reads: the watcher's own Show.html stays as it is.
  plan.cardOnDisk = false;
  plan.memoryCard = player.replayCard;
  std::optional<SteadyPacer> pacer;
  if (player.stopKey != nullptr) plan.session.pacer = &pacer.emplace(*player.stopKey, speed);
  plan.replaySpeed = speed;
  return Run(plan, std::nullopt).play();
}

}  // namespace zkp
