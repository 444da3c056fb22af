#include "app/setup.h"

#include <unistd.h>

#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "app/rosters.h"

namespace zkp {
namespace {

// One step of the set-up; an error line refuses the run.
using Step = std::optional<std::string> (*)(const Options&, Prepared&);

std::string clockText(const std::optional<ScriptClockSetting>& clock) {
  if (!clock) return "the local time of day";
  return "--clock " + clockSettingText(*clock);
}

// Reads the key script, and the journal the mode replays (one it goes on
// with under its lock).
std::optional<std::string> loadInputs(const Options& o, Prepared& p) {
  if (o.scriptPath) {
    auto keys = loadKeyScript(*o.scriptPath);
    if (auto* error = std::get_if<std::string>(&keys)) return *error;
    p.script.emplace(std::get<std::vector<Key>>(std::move(keys)));
  }
  p.clock = o.clock;
  if (o.rosterPath) {
    auto roster = loadRoster(*o.rosterPath);
    if (auto* error = std::get_if<std::string>(&roster)) return *error;
    p.roster = std::get<Roster>(std::move(roster));
  }
  if (p.mode->journal == nullptr) return std::nullopt;
  const std::string& path = *(o.*p.mode->journal);
  const bool resumed = p.mode->writes == JournalWrite::Append;
  const JournalUse use = !resumed   ? JournalUse::Replay
                         : o.repair ? JournalUse::Repair
                                    : JournalUse::Resume;
  // A journal to go on with is held, under its lock, from before it is read
  // to the run's end.
  if (resumed) {
    auto locked = LockedJournal::lock(path);
    if (auto* error = std::get_if<std::string>(&locked)) return *error;
    p.locked.emplace(std::get<LockedJournal>(std::move(locked)));
  }
  auto loaded = loadJournal(path, use, p.locked ? &*p.locked : nullptr);
  if (auto* error = std::get_if<std::string>(&loaded)) return *error;
  p.journal = std::get<std::unique_ptr<JournalStream>>(std::move(loaded));
  return std::nullopt;
}

// Takes the clock a resumed game was played with; refuses a --clock that
// is another.
std::optional<std::string> checkResumedClock(const Options& o, Prepared& p) {
  if (p.mode->writes != JournalWrite::Append) return std::nullopt;
  const std::optional<ScriptClockSetting>& played = p.journal->header().clock;
  if (o.clock && o.clock != played) {
    return "zkp: " + *o.resumePath + ": the journal was played with " + clockText(played) +
           "; leave --clock out to go on with it";
  }
  p.clock = played;
  return std::nullopt;
}

// Refuses a file the run is to make that cannot be made: a journal that
// exists already, a frames or cast file that cannot be written. It runs
// before the terminal is looked at, so that a fault of the command line is
// named before a missing terminal.
std::optional<std::string> checkNewFiles(const Options& o, Prepared&) {
  if (o.journalPath) {
    if (auto refusal = JournalWriter::refusal(*o.journalPath)) return refusal;
  }
  for (auto [path, what] : {std::pair{&o.framesPath, "frames"}, {&o.castPath, "the cast"}}) {
    if (!*path) continue;
    if (auto refusal = outputRefusal(**path, what)) return refusal;
  }
  return std::nullopt;
}

// Looks for the terminal where the mode needs one and no key script or
// plain mode stands in for it; refuses a run that needs a terminal where
// there is none.
std::optional<std::string> checkTerminal(const Options& o, Prepared& p) {
  if (p.script || o.plain || p.mode->terminal == TerminalNeed::None) return std::nullopt;
  const std::string refusal = Terminal::refusal();
  p.onTerminal = refusal.empty();
  if (p.onTerminal || p.mode->terminal == TerminalNeed::IfThere) return std::nullopt;
  return "zkp: " + refusal;
}

// Refuses frames or a cast on standard output where standard output is the
// game's terminal: they would be written onto its screen.
std::optional<std::string> checkScreenFree(const Options& o, Prepared& p) {
  if (!p.onTerminal) return std::nullopt;
  for (auto [path, option] : {std::pair{&o.framesPath, "--frames"}, {&o.castPath, "--cast"}}) {
    if (*path == "-") {
      return "zkp: " + std::string(option) +
             " - would write onto the game's screen; give it a file instead";
    }
  }
  return std::nullopt;
}

// A file of the run, for the checks that no two are one file.
struct Named {
  std::string what;  // for the error line
  std::optional<FileIdentity> id;
  bool output;  // the run writes it
};

// Returns the first two of `files` that are one file, one of them
// written, or nullopt.
std::optional<std::pair<const Named*, const Named*>> oneFile(const std::vector<Named>& files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      const Named& a = files[i];
      const Named& b = files[j];
      if ((a.output || b.output) && a.id && a.id == b.id) return std::pair{&a, &b};
    }
  }
  return std::nullopt;
}

// Refuses an output that would overwrite the journal, the key script or
// another output: the frames, the cast, the card file of a mode that keeps
// it on disk and a journal that is written each need a file of their own
// (regular files only: `--script - --frames -` on one terminal is fine).
std::optional<std::string> checkOwnFiles(const Options& o, Prepared& p) {
  std::vector<Named> files;
  auto add = [&](const std::optional<std::string>& path, const std::string& what, bool output,
                 bool standardOutput) {
    if (path)
      files.push_back({what + " '" + *path + "'", fileIdentity(*path, standardOutput), output});
  };
  add(p.mode->journal != nullptr ? o.*p.mode->journal : o.journalPath, "the journal",
      p.mode->writes != JournalWrite::None, false);
  add(o.scriptPath, "the key script", false, false);
  add(o.framesPath, "the frames", true, true);
  add(o.castPath, "the cast", true, true);
  if (p.mode->card == CardKept::OnDisk) add(std::string("Show.html"), "the card file", true, true);
  if (auto same = oneFile(files)) {
    return "zkp: " + same->first->what + " and " + same->second->what +
           " are one file; give each a file of its own";
  }
  return std::nullopt;
}

// Starts a new journal, then opens the frames and cast files, emptied only
// once all are open: a run refused here takes back the journal and the
// files it made, and leaves the others as they were.
std::optional<std::string> openOutputs(const Options& o, Prepared& p) {
  if (o.journalPath) {
    auto created = JournalWriter::create(*o.journalPath, JournalHeader{p.clock, p.roster});
    if (auto* error = std::get_if<std::string>(&created)) return *error;
    p.writer = std::get<std::unique_ptr<JournalWriter>>(std::move(created));
  }
  std::vector<std::string> made;
  for (auto [path, file, what] : {std::tuple{&o.framesPath, &p.frames, "frames"},
                                  std::tuple{&o.castPath, &p.cast, "the cast"}}) {
    if (!*path) continue;
    bool isNew = false;
    auto opened = openOutputFile(**path, what, &isNew);
    if (isNew) made.push_back(writtenPath(**path).value_or(**path));
    if (auto* error = std::get_if<std::string>(&opened)) {
      p.frames.reset();
      for (const std::string& name : made) ::unlink(name.c_str());
      if (p.writer) p.writer->discard();
      return *error;
    }
    *file = std::get<OutputFile>(std::move(opened));
  }
  for (const OutputFile* file : {&p.frames, &p.cast}) {
    if (*file) emptyOutputFile(file->get());
  }
  if (p.mode->writes == JournalWrite::Append) {
    p.writer = JournalWriter::appendTo(*(o.*p.mode->journal), std::move(*p.locked));
  }
  return std::nullopt;
}

// Takes the terminal over where the checks chose it.
std::optional<std::string> openTerminal(const Options& o, Prepared& p) {
  if (!p.onTerminal) return std::nullopt;
  std::string error;
  p.terminal = Terminal::open(&error);
  const bool watched = p.mode->terminal == TerminalNeed::IfThere;
  if (p.terminal) {
    if (watched) p.stopKey.emplace(*p.terminal);
    return std::nullopt;
  }
  p.onTerminal = false;
  if (watched) return std::nullopt;
  // The terminal was there when checked, but is no longer: a journal just
  // made for a run that cannot start is taken back.
  if (o.journalPath && p.writer) p.writer->discard();
  return "zkp: " + error;
}

// Refuses an almanac page written over the journal it tells of, or over
// another page.
std::optional<std::string> checkAlmanacOutputs(const Options& o, Prepared&) {
  if (!o.almanacPath) return std::nullopt;
  const Named journal{"", fileIdentity(*o.almanacPath, false), false};
  std::vector<Named> pages;
  for (auto [path, option] : {std::pair{&o.htmlPath, "--html"}, {&o.jsonPath, "--json"}}) {
    if (!*path) continue;
    Named page{std::string(option) + " '" + **path + "'", fileIdentity(**path, true), true};
    if (oneFile({journal, page})) {
      return "zkp: " + page.what + " is the journal itself; give another file";
    }
    pages.push_back(std::move(page));
  }
  if (auto same = oneFile(pages)) {
    return "zkp: " + same->first->what + " and " + same->second->what +
           " are one file; give each page a file of its own";
  }
  return std::nullopt;
}

// Sets plain mode up where --plain asks for it: the game written to
// standard output, lines read from standard input whatever they are. A
// replay keeps its pace, and stops at a line, only where someone reads it
// on a terminal and can type.
std::optional<std::string> openPlain(const Options& o, Prepared& p) {
  if (!o.plain) return std::nullopt;
  const bool typed = p.mode->keys == KeysFrom::Player && !p.script;
  const bool watched = p.mode->terminal == TerminalNeed::IfThere && isatty(STDIN_FILENO) != 0 &&
                       isatty(STDOUT_FILENO) != 0;
  p.plainText = std::make_unique<PlainText>(
      PlainText::Settings{stdout, o.bell, typed && isatty(STDIN_FILENO) != 0});
  if (typed || watched) p.lines = std::make_unique<LineKeyboard>(STDIN_FILENO, *p.plainText);
  return std::nullopt;
}

// Paces the player's keys (the terminal's or plain mode's lines) where
// --pace asks for it; the command line has refused it with a key script
// or a replay.
std::optional<std::string> pacePlayer(const Options& o, Prepared& p) {
  if (!o.paceMilliseconds || p.script || p.mode->keys != KeysFrom::Player) return std::nullopt;
  TimedKeyboard* keys = p.lines ? static_cast<TimedKeyboard*>(p.lines.get()) : p.terminal.get();
  if (keys != nullptr) p.paced.emplace(*keys, *o.paceMilliseconds);
  return std::nullopt;
}

// The checks, in order: each may refuse the run, and none writes anything.
constexpr Step kChecks[] = {checkOwnFiles, loadInputs,      checkResumedClock,  checkNewFiles,
                            checkTerminal, checkScreenFree, checkAlmanacOutputs};
// Then what makes the run's files and takes the terminal over.
constexpr Step kMakers[] = {openOutputs, openTerminal, openPlain, pacePlayer};

}  // namespace

Player Prepared::player() {
  Player player;
  if (plainText) {
    player.keys = script ? static_cast<Keyboard*>(&*script) : lines.get();
    player.display = plainText.get();
    player.waits = plainText.get();
    if (mode->terminal == TerminalNeed::IfThere) player.stopKey = lines.get();
  } else {
    player.keys = script ? static_cast<Keyboard*>(&*script) : terminal.get();
    player.display = terminal.get();
    player.stopKey = stopKey ? &*stopKey : nullptr;
    player.replayCard = terminal ? terminal->replayCard() : nullptr;
  }
  if (paced) {
    player.keys = &*paced;
    player.keyWaits = &*paced;
  }
  if (mode->keys == KeysFrom::Journal) player.keys = nullptr;
  return player;
}

RunOutputs Prepared::outputs() const { return RunOutputs{frames.get(), cast.get(), writer.get()}; }

std::optional<std::string> prepare(const Options& options, const ModeRow& mode,
                                   Prepared& prepared) {
  prepared.mode = &mode;
  for (const Step& step : kChecks) {
    if (auto error = step(options, prepared)) return error;
  }
  for (const Step& step : kMakers) {
    if (auto error = step(options, prepared)) return error;
  }
  return std::nullopt;
}

}  // namespace zkp
