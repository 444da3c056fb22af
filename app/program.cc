#include "app/program.h"

#include <cstdio>
#include <string>

#include "app/options.h"
#include "app/setup.h"
#include "app/wiring.h"
#include "platform/diagnostic.h"

namespace zkp {
namespace {

// Every diagnostic goes out here, its bytes made safe for the terminal.
int usageError(const std::string& line) {
  std::fprintf(stderr, "%s\n", diagnosticText(line).c_str());
  return 2;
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
  return finish(prepared, run(options, prepared));
}

}  // namespace zkp
