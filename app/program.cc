#include "app/program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "app/game_loop.h"
#include "app/options.h"
#include "console/console.h"
#include "console/random.h"
#include "platform/cast.h"
#include "platform/clocks.h"
#include "platform/diagnostic.h"
#include "platform/disk_card_store.h"
#include "platform/frame_writer.h"
#include "platform/journal.h"
#include "platform/journal_card_store.h"
#include "platform/journal_file.h"
#include "platform/journal_gates.h"
#include "platform/journal_pacer.h"
#include "platform/key_script.h"
#include "platform/null_seams.h"
#include "platform/terminal/terminal.h"

namespace zkp {
namespace {

// A replay on the terminal stops at the player's first key.
class TerminalStopKey : public StopKey {
 public:
  explicit TerminalStopKey(Terminal& terminal) : terminal_(terminal) {}
  bool pressedWithin(int milliseconds) override {
    return terminal_.nextWithin(milliseconds).has_value();
  }

 private:
  Terminal& terminal_;
};

// A replay's cast keeps the journal's pace, at the replay's speed.
class ReplayCastTime : public CastTime {
 public:
  ReplayCastTime(const JournalSession& session, double speed) : session_(session), speed_(speed) {}
  double seconds() override { return session_.elapsedSeconds() / speed_; }

 private:
  const JournalSession& session_;
  double speed_;
};

// Every diagnostic goes out here, its bytes made safe for the terminal.
int usageError(const std::string& line) {
  std::fprintf(stderr, "%s\n", diagnosticText(line).c_str());
  return 2;
}

std::optional<std::string> readAll(const std::string& path) {
  if (path == "-") {
    std::ostringstream s;
    s << std::cin.rdbuf();
    if (std::cin.bad()) return std::nullopt;
    return s.str();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// The keys of a key script, or an error line.
std::variant<std::vector<Key>, std::string> loadScript(const std::string& path) {
  const std::optional<std::string> bytes = readAll(path);
  if (!bytes) {
    return "zkp: cannot read key script '" + path + "': " + std::strerror(errno);
  }
  auto parsed = parseKeyScript(*bytes);
  if (auto* e = std::get_if<KeyScriptError>(&parsed)) {
    return "zkp: " + path + ":" + std::to_string(e->line) + ":" + std::to_string(e->column) + ": " +
           e->message;
  }
  return std::get<std::vector<Key>>(std::move(parsed));
}

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr && f != stdout) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// An output file ("-": standard output), or an error line.
std::variant<File, std::string> openOutput(const std::string& path, const char* what) {
  File file(path == "-" ? stdout : std::fopen(path.c_str(), "w"));
  if (!file)
    return "zkp: cannot write " + std::string(what) + " to '" + path + "': " + std::strerror(errno);
  return file;
}

std::string clockText(const std::optional<ScriptClockSetting>& clock) {
  if (!clock) return "the local time of day";
  return "--clock " + timeOfDayText(clock->start) + "+" + std::to_string(clock->stepHundredths);
}

// What a run is made of, made ready before the game starts: everything
// that can refuse the command line does so here.
struct Prepared {
  std::optional<ScriptKeyboard> script;
  std::optional<JournalText> journal;  // to resume or replay
  std::optional<ScriptClockSetting> clock;
  File frames;
  File cast;
  std::unique_ptr<JournalWriter> writer;
  std::unique_ptr<Terminal> terminal;
};

// Loads the script and the journal to go on with; an error line.
std::optional<std::string> loadInputs(const Options& o, Prepared& p) {
  if (o.scriptPath) {
    auto keys = loadScript(*o.scriptPath);
    if (auto* error = std::get_if<std::string>(&keys)) return *error;
    p.script.emplace(std::get<std::vector<Key>>(std::move(keys)));
  }
  p.clock = o.clock;
  const std::optional<std::string>& path = o.resumePath ? o.resumePath : o.replayPath;
  if (!path) return std::nullopt;
  const JournalUse use = !o.resumePath ? JournalUse::Replay
                         : o.repair    ? JournalUse::Repair
                                       : JournalUse::Resume;
  auto loaded = loadJournal(*path, use);
  if (auto* error = std::get_if<std::string>(&loaded)) return *error;
  p.journal = std::get<JournalText>(std::move(loaded));
  if (!o.resumePath) return std::nullopt;
  // A resumed game goes on with the clock it was played with.
  const std::optional<ScriptClockSetting>& played = p.journal->header.clock;
  if (o.clock && o.clock != played) {
    return "zkp: " + *path + ": the journal was played with " + clockText(played) +
           "; leave --clock out to go on with it";
  }
  p.clock = played;
  return std::nullopt;
}

// Opens the frames and cast files and starts a new journal; an error line.
std::optional<std::string> openOutputs(const Options& o, Prepared& p) {
  for (auto [path, file, what] : {std::tuple{&o.framesPath, &p.frames, "frames"},
                                  std::tuple{&o.castPath, &p.cast, "the cast"}}) {
    if (!*path) continue;
    auto opened = openOutput(**path, what);
    if (auto* error = std::get_if<std::string>(&opened)) return *error;
    *file = std::get<File>(std::move(opened));
  }
  if (o.journalPath) {
    auto created = JournalWriter::create(*o.journalPath, JournalHeader{p.clock});
    if (auto* error = std::get_if<std::string>(&created)) return *error;
    p.writer = std::get<std::unique_ptr<JournalWriter>>(std::move(created));
  }
  if (o.resumePath) p.writer = JournalWriter::appendLater(*o.resumePath);
  return std::nullopt;
}

// Takes over the terminal when the run has one: always for live keys from
// the keyboard; for a replay only where there is a terminal to show it on.
std::optional<std::string> openTerminal(const Options& o, Prepared& p) {
  if (p.script) return std::nullopt;
  std::string error;
  p.terminal = Terminal::open(&error);
  if (p.terminal || o.replayPath) return std::nullopt;
  // A journal just made for a run that cannot start is taken back.
  if (o.journalPath && p.writer) p.writer->discard();
  return "zkp: " + error;
}

// The seams of one run, wired from what was prepared, and the game.
class Run {
 public:
  // `backTo`: for a resumed game that ended within its journal, the event
  // that begins the wait to go on from; the replay stops short of it.
  Run(const Options& options, Prepared& prepared, std::optional<std::size_t> backTo);
  // Plays the game; gives the exit status.
  int play();
  // For a game that was to be resumed but ended within its journal: the
  // replayed event to go back to (see JournalSession::endingWait), the run
  // to be played again with the replay stopping short of it.
  std::optional<std::size_t> goBackTo() const;

 private:
  JournalSession::Setup sessionSetup();
  Display& wireDisplay();
  FrameSink* wireFrames();
  int report();

  const Options& o_;
  Prepared& p_;
  std::optional<std::size_t> backTo_;
  LocalClock localClock_;
  std::optional<ScriptClock> scriptClock_;
  std::optional<TerminalStopKey> stopKey_;
  std::optional<SteadyPacer> pacer_;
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
  DiskCardStore card_;
  std::optional<JournalCardStore> journalCard_;
};

Run::Run(const Options& options, Prepared& prepared, std::optional<std::size_t> backTo)
    : o_(options), p_(prepared), backTo_(backTo) {
  if (p_.clock) scriptClock_.emplace(*p_.clock);
  session_.emplace(sessionSetup());
  // Every key taken from the input moves a set clock on, replayed keys too,
  // so that a resumed game reads the clock the uncut one read.
  if (scriptClock_) stepping_.emplace(session_->keyboard(), *scriptClock_);
}

JournalSession::Setup Run::sessionSetup() {
  JournalSession::Setup setup;
  setup.replaying = o_.journalPath || o_.resumePath || o_.replayPath;
  if (p_.journal) setup.replay = gameEvents(*p_.journal);
  if (backTo_) {
    setup.takeBackFrom = setup.replay[*backTo_].line;
    setup.replay.resize(*backTo_);
  }
  setup.recorder = p_.writer.get();
  if (o_.replayPath) {
    if (p_.terminal) {
      stopKey_.emplace(*p_.terminal);
      setup.pacer = &pacer_.emplace(*stopKey_, o_.speed.value_or(1.0));
    }
    return setup;
  }
  setup.liveKeys = p_.script ? static_cast<Keyboard*>(&*p_.script) : p_.terminal.get();
  setup.liveClock = scriptClock_ ? static_cast<Clock*>(&*scriptClock_) : &localClock_;
  return setup;
}

// The terminal (or nothing), under the cast, under what hides a resumed
// run's replay.
Display& Run::wireDisplay() {
  Display* display = p_.terminal ? static_cast<Display*>(p_.terminal.get()) : &noDisplay_;
  if (p_.cast) {
    CastTime& time =
        o_.replayPath
            ? static_cast<CastTime&>(replayTime_.emplace(*session_, o_.speed.value_or(1.0)))
            : steadyTime_.emplace();
    display = &cast_.emplace(*display, p_.cast.get(), time, castTimestampNow());
  }
  if (o_.resumePath) {
    display = &liveDisplay_.emplace(*display);
    session_->addListener(*liveDisplay_);
  }
  return *display;
}

// A resumed run's frames tell the session where its waits begin.
FrameSink* Run::wireFrames() {
  if (!o_.resumePath) return p_.frames ? &frames_.emplace(p_.frames.get()) : nullptr;
  FrameSink* frames = nullptr;
  if (p_.frames) {
    frames = &liveFrames_.emplace(p_.frames.get());
    session_->addListener(*liveFrames_);
  }
  return &waitMarks_.emplace(*session_, frames);
}

int Run::play() {
  Keyboard& keys = stepping_ ? static_cast<Keyboard&>(*stepping_) : session_->keyboard();
  Display& display = wireDisplay();
  FrameSink* frames = wireFrames();
  Console console({keys, display, journalCard_.emplace(card_, *session_), frames});
  journalCard_->watch(console);
  Random random(session_->clock());
  Game game{GameState{}, console, random};
  runGame(game);
  session_->gameEnded();
  if (session_->error() || session_->recordingFailed()) return report();
  if (goBackTo()) return 0;  // played again; the terminal stays
  if (p_.terminal) p_.terminal->finish(console.screen());
  return 0;
}

std::optional<std::size_t> Run::goBackTo() const {
  if (backTo_) return std::nullopt;
  return session_->endingWait();
}

// A run ended by its journal: the terminal is given back as it was, and
// the one line says why.
int Run::report() {
  p_.terminal.reset();
  if (session_->recordingFailed()) return usageError(p_.writer->error());
  const JournalError& e = *session_->error();
  const std::string& path = o_.resumePath ? *o_.resumePath : *o_.replayPath;
  return usageError("zkp: " + path + ":" + std::to_string(e.line) + ": " + e.message);
}

}  // namespace

int runProgram(std::span<const std::string_view> args) {
  auto parsed = parseOptions(args);
  if (auto* error = std::get_if<std::string>(&parsed)) return usageError(*error);
  const Options& options = std::get<Options>(parsed);
  if (options.help) return std::fputs(helpText().c_str(), stdout), 0;
  if (options.version) return std::fputs(versionText().c_str(), stdout), 0;

  Prepared prepared;
  for (auto step : {loadInputs, openOutputs, openTerminal}) {
    if (auto error = step(options, prepared)) return usageError(*error);
  }
  // A resumed game that ended within its journal is played again, up to
  // the wait in which it ended, and goes on from there.
  std::optional<std::size_t> backTo;
  for (;;) {
    Run run(options, prepared, backTo);
    const int status = run.play();
    backTo = run.goBackTo();
    if (!backTo) return status;
  }
}

}  // namespace zkp
