#include "app/program.h"

#include <cstdio>
#include <string>

#include "almanac/collector.h"
#include "almanac/pages.h"
#include "app/options.h"
#include "app/setup.h"
#include "app/wiring.h"
#include "platform/diagnostic.h"
#include "platform/files.h"

namespace zkp {
namespace {

// Every diagnostic goes out here, its bytes made safe for the terminal.
int usageError(const std::string& line) {
  std::fprintf(stderr, "%s\n", diagnosticText(line).c_str());
  return 2;
}

// The career of the journal, told: the web page and the JSON where asked
// for, then the text, unless the JSON takes standard output. A journal that
// does not fit the game is refused before anything is written.
int tellAlmanac(const Options& o, Prepared& p) {
  Collector collector;
  const RunEnd end = replayForFacts(*o.almanacPath, *p.journal, collector);
  if (end.error) return usageError(*end.error);
  collector.programEnded(end.cause);
  const Almanac& almanac = collector.almanac();
  if (o.htmlPath) {
    if (auto error = writeFileWhole(*o.htmlPath, almanacHtml(almanac), "the web page")) {
      return usageError(*error);
    }
  }
  if (o.jsonPath) {
    if (auto error = writeFileWhole(*o.jsonPath, almanacJson(almanac), "the JSON")) {
      return usageError(*error);
    }
  }
  if (o.jsonPath == "-" || o.htmlPath == "-") return 0;
  if (auto error = writeFileWhole("-", almanacText(almanac), "the almanac")) {
    return usageError(*error);
  }
  return 0;
}

// The game, wired for the run's mode.
RunEnd run(const Options& o, Prepared& p) {
  const RunOutputs out = p.outputs();
  switch (p.mode) {
    case Mode::Play: return playGame(p.player(), p.clock, out);
    case Mode::Script: return playScript(*p.script, p.clock, out);
    case Mode::Resume: return resumeGame(*o.resumePath, *p.journal, p.player(), out);
    case Mode::Replay:
      return replayJournal(*o.replayPath, *p.journal, p.player(), o.speed.value_or(1.0), out);
    case Mode::Almanac: break;  // see tellAlmanac
  }
  return {};
}

// The terminal is given back as it was; the last screen stays on it after
// a game's end, and a run ended by its journal says why on one line.
int finish(Prepared& p, const RunEnd& end) {
  if (end.error) {
    p.terminal.reset();
    return usageError(*end.error);
  }
  if (p.terminal) p.terminal->finish(end.last);
  return 0;
}

}  // namespace

int runProgram(std::span<const std::string_view> args) {
  auto parsed = parseOptions(args);
  if (auto* error = std::get_if<std::string>(&parsed)) return usageError(*error);
  const Options& options = std::get<Options>(parsed);
  if (options.help) return std::fputs(helpText().c_str(), stdout), 0;
  if (options.version) return std::fputs(versionText().c_str(), stdout), 0;

  Prepared prepared;
  if (auto error = prepare(options, prepared)) return usageError(*error);
  if (prepared.mode == Mode::Almanac) return tellAlmanac(options, prepared);
  return finish(prepared, run(options, prepared));
}

}  // namespace zkp
