#include "app/wiring.h"

#include <memory>
#include <utility>
#include <vector>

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

// The seams one run plays through, from the player's side to the console,
// and the parts they are made of, which the chain keeps.
class SeamChain {
 public:
  // Room for the longest chain's parts (13), the list made once: 1,250
  // fewer instructions at start-up.
  SeamChain() { parts_.reserve(16); }
  SeamChain(const SeamChain&) = delete;
  SeamChain& operator=(const SeamChain&) = delete;
  SeamChain(SeamChain&&) = default;
  SeamChain& operator=(SeamChain&&) = delete;
  // Takes the parts down in the reverse of the order they were made: each
  // leans only on those made before it.
  ~SeamChain() {
    while (!parts_.empty()) parts_.pop_back();
  }

  // Makes a part of the chain and returns it; it lasts as long as the
  // chain.
  template <class T, class... Args>
  T& make(Args&&... args) {
    auto part = std::make_unique<Part<T>>(std::forward<Args>(args)...);
    T& made = part->value;
    parts_.push_back(std::move(part));
    return made;
  }

  JournalSession* session = nullptr;  // every run has one, journalled or not
  Keyboard* keys = nullptr;
  Display* display = nullptr;
  FrameSink* frames = nullptr;  // or null
  CardStore* card = nullptr;
  KeyWaits* keyWaits = nullptr;  // or null
  CareerListener* listener = &kNobodyListens;
  const Roster* roster = &builtInRoster();   // the wrestlers the game is booked from
  JournalWriter* journal = nullptr;          // where the live part is recorded, or null
  const std::string* journalPath = nullptr;  // the journal replayed, for the error line

 private:
  struct Kept {
    Kept() = default;
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;
    virtual ~Kept() = default;
  };
  template <class T>
  struct Part : Kept {
    template <class... Args>
    explicit Part(Args&&... args) : value(std::forward<Args>(args)...) {}
    T value;
  };
  std::vector<std::unique_ptr<Kept>> parts_;
};

// Starts the chain at its journal session: a set clock (`clock`) or the
// local time of day for the live part, and the keys the session gives,
// each of which moves a set clock on.
void startSession(SeamChain& chain, JournalSession::Setup setup,
                  const std::optional<ScriptClockSetting>& clock) {
  ScriptClock* scriptClock = clock ? &chain.make<ScriptClock>(*clock) : nullptr;
  if (setup.liveKeys != nullptr && scriptClock != nullptr) setup.liveClock = scriptClock;
  if (setup.liveKeys != nullptr && scriptClock == nullptr) {
    setup.liveClock = &chain.make<LocalClock>();
  }
  chain.session = &chain.make<JournalSession>(setup);
  chain.keys = &chain.session->keyboard();
  // Replayed keys move the clock on too, so that a resumed game reads the
  // clock the uncut one read.
  if (scriptClock != nullptr) chain.keys = &chain.make<SteppingKeyboard>(*chain.keys, *scriptClock);
}

// Sets the display: the player's, or one that shows nothing.
void showOn(SeamChain& chain, Display* display) {
  chain.display = display != nullptr ? display : &chain.make<NoDisplay>();
}

// Puts the cast, where one is recorded, over the display; a live run's cast
// keeps the time of a steady clock.
void castLive(SeamChain& chain, std::FILE* cast) {
  if (cast == nullptr) return;
  CastTime& time = chain.make<SteadyCastTime>();
  chain.display = &chain.make<CastDisplay>(*chain.display, cast, time, castTimestampNow());
}

// Returns the frames file's writer, or null where none is written.
FrameSink* frameWriter(SeamChain& chain, std::FILE* out) {
  return out != nullptr ? &chain.make<FrameWriter>(out) : nullptr;
}

// Returns the sink of every frame: the frames file's, and the display's
// that writes at waits (plain text); either may be null.
FrameSink* withWaits(SeamChain& chain, FrameSink* frames, FrameSink* waits) {
  if (waits == nullptr) return frames;
  if (frames == nullptr) return waits;
  return &chain.make<BothFrames>(*frames, *waits);
}

// Sets the card store: `card` under the journal's, which records and
// replays the card file's faults.
void cardIn(SeamChain& chain, CardStore& card) {
  chain.card = &chain.make<JournalCardStore>(card, *chain.session);
}

// Returns the one line that says why the journal ended the run, or nullopt.
std::optional<std::string> failure(const SeamChain& chain) {
  if (chain.session->recordingFailed()) return chain.journal->error();
  if (!chain.session->error()) return std::nullopt;
  const JournalError& e = *chain.session->error();
  return "zkp: " + *chain.journalPath + ":" + std::to_string(e.line) + ": " + e.message;
}

// Plays the game through the chain; returns how it ended.
RunEnd play(SeamChain& chain) {
  Console console({*chain.keys, *chain.display, *chain.card, chain.frames, chain.keyWaits});
  Random random(chain.session->clock());
  Game game{GameState{}, console, random, chain.listener};
  game.state.roster = chain.roster;
  runGame(game);
  chain.session->gameEnded();
  return RunEnd{failure(chain), console.screen(), console.endCause()};
}

// Starts the chain of a run that replays the journal first, with the
// roster the journal keeps; returns its session's set-up.
JournalSession::Setup replaying(SeamChain& chain, JournalEvents& journal) {
  chain.roster = &journal.header().rosterPlayed();
  JournalSession::Setup setup;
  setup.replay = &journal;
  setup.journalled = true;
  return setup;
}

// Returns the chain of a new game on the player's keys: shown, cast and
// framed as it is played; its card file on disk.
SeamChain newGame(const Player& player, const std::optional<ScriptClockSetting>& clock,
                  const Roster& roster, const RunOutputs& out) {
  SeamChain chain;
  chain.roster = &roster;
  JournalSession::Setup setup;
  // A run that keeps a journal marks its start with a session line.
  setup.journalled = out.journal != nullptr;
  setup.liveKeys = player.keys;
  setup.recorder = out.journal;
  startSession(chain, setup, clock);
  showOn(chain, player.display);
  castLive(chain, out.cast);
  chain.frames = withWaits(chain, frameWriter(chain, out.frames), player.waits);
  cardIn(chain, chain.make<DiskCardStore>());
  chain.keyWaits = player.keyWaits;
  chain.journal = out.journal;
  return chain;
}

// Returns the chain of a new game played by a bot that reads every wait's
// screen: nothing shown, the card kept in memory, every key journalled.
SeamChain botGame(Keyboard& keys, FrameSink& waits, const ScriptClockSetting& clock,
                  const Roster& roster, JournalWriter& journal, CareerListener& listener) {
  SeamChain chain;
  chain.roster = &roster;
  JournalSession::Setup setup;
  setup.journalled = true;
  setup.liveKeys = &keys;
  setup.recorder = &journal;
  startSession(chain, setup, clock);
  showOn(chain, nullptr);
  chain.frames = &waits;
  cardIn(chain, chain.make<MemoryCard>());
  chain.listener = &listener;
  chain.journal = &journal;
  return chain;
}

// Returns the chain of a resumed game: the journal replayed unseen under
// its own clock (stopping short of the line `backTo` where not 0), then
// the player's keys, shown, cast, framed and recorded in `out.journal`.
SeamChain resumedGame(const std::string& path, JournalEvents& journal, const Player& player,
                      const RunOutputs& out, int backTo) {
  SeamChain chain;
  JournalSession::Setup setup = replaying(chain, journal);
  setup.liveKeys = player.keys;
  setup.recorder = out.journal;
  setup.takeBackFrom = backTo;
  startSession(chain, setup, journal.header().clock);
  showOn(chain, player.display);
  castLive(chain, out.cast);
  // Nothing is shown or framed until the journal runs out.
  auto& live = chain.make<LiveDisplay>(*chain.display);
  chain.session->addListener(live);
  chain.display = &live;
  FrameSink* frames = nullptr;
  if (out.frames != nullptr) {
    auto& liveFrames = chain.make<LiveFrames>(out.frames);
    chain.session->addListener(liveFrames);
    frames = &liveFrames;
  }
  // The frames tell the session where each wait begins.
  chain.frames = &chain.make<WaitMarks>(*chain.session, withWaits(chain, frames, player.waits));
  cardIn(chain, chain.make<DiskCardStore>());
  chain.keyWaits = player.keyWaits;
  chain.journal = out.journal;
  chain.journalPath = &path;
  return chain;
}

// Returns the chain of a journal played back: shown on the player's display
// (at its pace where someone watches), cast at the replay's pace and
// framed; the card kept in memory, the front end's where it gives one.
SeamChain playedBack(const std::string& path, JournalEvents& journal, const Player& player,
                     double speed, const RunOutputs& out) {
  SeamChain chain;
  JournalSession::Setup setup = replaying(chain, journal);
  if (player.stopKey != nullptr) setup.pacer = &chain.make<SteadyPacer>(*player.stopKey, speed);
  startSession(chain, setup, std::nullopt);
  showOn(chain, player.display);
  if (out.cast != nullptr) {
    CastTime& time = chain.make<ReplayCastTime>(*chain.session, speed);
    chain.display = &chain.make<CastDisplay>(*chain.display, out.cast, time, castTimestampNow());
  }
  chain.frames = withWaits(chain, frameWriter(chain, out.frames), player.waits);
  cardIn(chain, player.replayCard != nullptr ? *player.replayCard : chain.make<MemoryCard>());
  chain.keyWaits = player.keyWaits;
  chain.journalPath = &path;
  return chain;
}

// Returns the chain of a journal replayed for its facts alone: nothing
// shown or written, the card kept in memory, `listener` told.
SeamChain factsOf(const std::string& path, JournalEvents& journal, CareerListener& listener) {
  SeamChain chain;
  startSession(chain, replaying(chain, journal), std::nullopt);
  showOn(chain, nullptr);
  cardIn(chain, chain.make<MemoryCard>());
  chain.listener = &listener;
  chain.journalPath = &path;
  return chain;
}

}  // namespace

RunEnd playGame(const Player& player, const std::optional<ScriptClockSetting>& clock,
                const Roster& roster, const RunOutputs& out) {
  SeamChain chain = newGame(player, clock, roster, out);
  return play(chain);
}

RunEnd playBot(Keyboard& keys, FrameSink& waits, const ScriptClockSetting& clock,
               const Roster& roster, JournalWriter& journal, CareerListener& listener) {
  SeamChain chain = botGame(keys, waits, clock, roster, journal, listener);
  return play(chain);
}

RunEnd resumeGame(const std::string& path, JournalEvents& journal, const Player& player,
                  const RunOutputs& out) {
  std::optional<int> backTo;
  {
    SeamChain chain = resumedGame(path, journal, player, out, 0);
    RunEnd end = play(chain);
    backTo = chain.session->endingWait();
    if (!backTo) return end;
  }
  // A game that ended within its journal is played again, up to the wait
  // in which it ended, and goes on from there.
  SeamChain again = resumedGame(path, journal, player, out, *backTo);
  return play(again);
}

RunEnd replayJournal(const std::string& path, JournalEvents& journal, const Player& player,
                     double speed, const RunOutputs& out) {
  SeamChain chain = playedBack(path, journal, player, speed, out);
  return play(chain);
}

RunEnd replayForFacts(const std::string& path, JournalEvents& journal, CareerListener& listener) {
  SeamChain chain = factsOf(path, journal, listener);
  return play(chain);
}

}  // namespace zkp
