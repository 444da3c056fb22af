#include "app/modes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <tuple>

#include "app/almanac_mode.h"
#include "app/rosters.h"
#include "app/setup.h"
#include "app/simulate.h"
#include "app/wiring.h"
#include "console/concat.h"
#include "platform/diagnostic.h"
#include "roster/roster_file.h"

namespace zkp {
namespace {

// Returns why the frames, the cast or plain mode's transcript could not all
// be written (a full disk, a closed standard output, a pipe whose reader
// has gone), or nullopt.
std::optional<std::string> outputFailure(const Options& o, const Prepared& p) {
  for (auto [file, path, what] : {std::tuple{p.frames.get(), &o.framesPath, "the frames"},
                                  std::tuple{p.cast.get(), &o.castPath, "the cast"}}) {
    if (file == nullptr) continue;
    errno = 0;
    const bool failed = std::fflush(file) != 0 || std::ferror(file) != 0;
    if (!failed) continue;
    const std::string name = **path == "-" ? "standard output" : **path;
    return writingFailed(name, what, errno);
  }
  if (p.plainText && !p.plainText->ok()) {
    return writingFailed("standard output", "the transcript", p.plainText->error());
  }
  return std::nullopt;
}

// Gives the terminal back as it was, the last screen left on it after a
// game's end; a run ended by its journal, or whose frames or cast could not
// be written, says why on one line. Returns the exit status.
int finish(const Options& o, Prepared& p, RunEnd end) {
  if (!end.error) end.error = outputFailure(o, p);
  if (end.error) {
    p.terminal.reset();
    return refuse(*end.error);
  }
  if (p.terminal) p.terminal->finish(end.last);
  return 0;
}

// Runs zkp simulate; returns its exit status.
int runSimulate(const Options& o, const ModeRow&) { return runSimulation(*o.simulate); }

// Prints the game's own roster as a roster file (zkp roster show), or says
// whether a roster file is good (zkp roster check FILE); returns the exit
// status.
int rosterCommand(const Options& o, const ModeRow&) {
  if (o.rosterShow) return printed(rosterFileText(builtInRoster()), "the roster");
  auto roster = loadRoster(*o.rosterCheckPath);
  if (auto* error = std::get_if<std::string>(&roster)) return refuse(*error);
  return printed(goodRosterLine(*o.rosterCheckPath, std::get<Roster>(roster)), "the verdict");
}

// Prepares zkp almanac, then tells the career of its journal; returns the
// exit status.
int almanac(const Options& o, const ModeRow& mode) {
  Prepared p;
  if (auto error = prepare(o, mode, p)) return refuse(*error);
  return tellAlmanac(o, p);
}

// Prepares a resumed game and plays it on; returns the exit status.
int resume(const Options& o, const ModeRow& mode) {
  Prepared p;
  if (auto error = prepare(o, mode, p)) return refuse(*error);
  return finish(o, p, resumeGame(*o.resumePath, *p.journal, p.player(), p.outputs()));
}

// Prepares a replay and plays the journal back; returns the exit status.
int replay(const Options& o, const ModeRow& mode) {
  Prepared p;
  if (auto error = prepare(o, mode, p)) return refuse(*error);
  const double speed = o.speed.value_or(1.0);
  return finish(o, p, replayJournal(*o.replayPath, *p.journal, p.player(), speed, p.outputs()));
}

// Prepares a new game (on the player's keys or a key script) and plays it;
// returns the exit status.
int playNew(const Options& o, const ModeRow& mode) {
  Prepared p;
  if (auto error = prepare(o, mode, p)) return refuse(*error);
  return finish(o, p, playGame(p.player(), p.clock, p.rosterPlayed(), p.outputs()));
}

// The options that only one mode takes.
constexpr Refusal kSpeedOnlyInReplay{[](const Options& o) { return o.speed.has_value(); },
                                     "'--speed' works only with '--replay'"};
constexpr Refusal kRepairOnlyInResume{[](const Options& o) { return o.repair; },
                                      "'--repair' works only with '--resume'"};
constexpr Refusal kReplayRecordsNothing{
    [](const Options& o) { return o.replayPath && (o.journalPath || o.resumePath); },
    "'--replay' cannot go with '--journal' or '--resume': a replay records nothing"};

constexpr Refusal kResumeRefuses[] = {
    {[](const Options& o) { return o.journalPath.has_value(); },
     "'--journal' and '--resume' cannot go together: --resume records in its own journal"},
    kReplayRecordsNothing,
    kSpeedOnlyInReplay,
};
constexpr Refusal kReplayRefuses[] = {
    kReplayRecordsNothing,
    {[](const Options& o) { return o.scriptPath.has_value(); },
     "'--replay' cannot go with '--script': the journal holds the keys"},
    {[](const Options& o) { return o.clock.has_value(); },
     "'--replay' cannot go with '--clock': the journal holds the clock readings"},
    kRepairOnlyInResume,
};
constexpr Refusal kNewGameRefuses[] = {kSpeedOnlyInReplay, kRepairOnlyInResume};

// Returns whether zkp roster is asked for.
bool rosterAsked(const Options& o) { return o.rosterShow || o.rosterCheckPath; }

// Returns whether the option `member` of the command line is given.
template <auto member>
bool given(const Options& o) {
  return (o.*member).has_value();
}
bool always(const Options&) { return true; }

// The table of modes, in the order they are chosen: the first whose command
// line it is.
// clang-format off
constexpr ModeRow kModes[] = {
    // mode, chosen by, journal read, keys, journal written, card, terminal, refusals, run
    {Mode::Simulate, given<&Options::simulate>, nullptr, KeysFrom::Bots,
     JournalWrite::None, CardKept::InMemory, TerminalNeed::None, {}, runSimulate},
    {Mode::Roster, rosterAsked, nullptr, KeysFrom::None,
     JournalWrite::None, CardKept::NotMade, TerminalNeed::None, {}, rosterCommand},
    {Mode::Almanac, given<&Options::almanacPath>, &Options::almanacPath, KeysFrom::Journal,
     JournalWrite::None, CardKept::InMemory, TerminalNeed::None, {}, almanac},
    {Mode::Resume, given<&Options::resumePath>, &Options::resumePath, KeysFrom::Player,
     JournalWrite::Append, CardKept::OnDisk, TerminalNeed::Needed, kResumeRefuses, resume},
    {Mode::Replay, given<&Options::replayPath>, &Options::replayPath, KeysFrom::Journal,
     JournalWrite::None, CardKept::InMemory, TerminalNeed::IfThere, kReplayRefuses, replay},
    {Mode::Script, given<&Options::scriptPath>, nullptr, KeysFrom::Script,
     JournalWrite::New, CardKept::OnDisk, TerminalNeed::None, kNewGameRefuses, playNew},
    {Mode::Play, always, nullptr, KeysFrom::Player,
     JournalWrite::New, CardKept::OnDisk, TerminalNeed::Needed, kNewGameRefuses, playNew},
};
// clang-format on

// How the game's options go together in every mode, checked after the
// mode's own refusals.
constexpr Refusal kEveryMode[] = {
    {[](const Options& o) { return o.framesPath == "-" && o.castPath == "-"; },
     "'--frames -' and '--cast -' cannot both go to standard output"},
    {[](const Options& o) { return o.bell && !o.plain; }, "'--bell' works only with '--plain'"},
    {[](const Options& o) { return o.paceMilliseconds && o.scriptPath; },
     "'--pace' cannot go with '--script': the script gives every key"},
    {[](const Options& o) { return o.paceMilliseconds && o.replayPath; },
     "'--pace' cannot go with '--replay': the journal gives every key"},
    {[](const Options& o) { return o.plain && o.framesPath == "-"; },
     "'--frames -' cannot go with '--plain': standard output is the game; give it a file"},
    {[](const Options& o) { return o.plain && o.castPath == "-"; },
     "'--cast -' cannot go with '--plain': standard output is the game; give it a file"},
    {[](const Options& o) { return o.rosterPath && (o.resumePath || o.replayPath); },
     "'--roster' cannot go with '--resume' or '--replay': the journal keeps its roster"},
    {[](const Options& o) { return o.journalPath == "-"; },
     "option '--journal' needs a file, not '-'"},
    {[](const Options& o) { return o.rosterPath == "-"; },
     "option '--roster' needs a file, not '-'"},
    {[](const Options& o) { return o.resumePath == "-"; },
     "option '--resume' needs a file, not '-'"},
};

// Returns the line of the first refusal of `refusals` that the options meet,
// or nullopt.
std::optional<std::string> refusalOf(std::span<const Refusal> refusals, const Options& o) {
  for (const Refusal& refusal : refusals) {
    if (refusal.given(o)) return concat({"zkp: ", refusal.why, "; try 'zkp --help'"});
  }
  return std::nullopt;
}

}  // namespace

std::variant<Invocation, std::string> readCommandLine(std::span<const std::string_view> args) {
  auto parsed = parseOptions(args);
  if (auto* error = std::get_if<std::string>(&parsed)) return std::move(*error);
  Invocation read{std::get<Options>(std::move(parsed))};
  for (const ModeRow& mode : kModes) {
    if (mode.chosen(read.options)) {
      read.mode = &mode;
      break;
    }
  }
  if (auto why = refusalOf(read.mode->refusals, read.options)) return *why;
  if (auto why = refusalOf(kEveryMode, read.options)) return *why;
  return read;
}

int printed(const std::string& text, const char* what) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    return refuse(writingFailed("standard output", what, errno));
  }
  return 0;
}

std::string writingFailed(const std::string& name, const std::string& what, int error) {
  return "zkp: " + name + ": writing " + what + " failed" +
         (error != 0 ? std::string(": ") + std::strerror(error) : std::string());
}

}  // namespace zkp
