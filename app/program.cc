#include "app/program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>

#include "app/almanac_mode.h"
#include "app/command_line.h"
#include "app/rosters.h"
#include "app/setup.h"
#include "app/simulate.h"
#include "app/wiring.h"
#include "platform/diagnostic.h"
#include "roster/roster_file.h"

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
    case Mode::Play:
    case Mode::Script: return playGame(p.player(), p.clock, p.rosterPlayed(), out);
    case Mode::Resume: return resumeGame(*o.resumePath, *p.journal, p.player(), out);
    case Mode::Replay:
      return replayJournal(*o.replayPath, *p.journal, p.player(), o.speed.value_or(1.0), out);
    case Mode::Almanac: break;  // see tellAlmanac
  }
  return {};
}

std::string writingFailed(const std::string& name, const std::string& what, int error) {
  return "zkp: " + name + ": writing " + what + " failed" +
         (error != 0 ? std::string(": ") + std::strerror(error) : std::string());
}

// Writes `text` to standard output, all of it; the exit status.
int printed(const std::string& text, const char* what) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    return usageError(writingFailed("standard output", what, errno));
  }
  return 0;
}

// Standard output is checked as it is closed: anything written to it that
// did not reach it (a full disk, a closed output, a pipe whose reader has
// gone) turns a run that went well into one line and status 2.
int closedStandardOutput(int status) {
  errno = 0;
  bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  int error = errno;
  if (std::fclose(stdout) != 0 && !failed) {
    failed = true;
    error = errno;
  }
  if (!failed || status != 0) return status;
  return usageError(writingFailed("standard output", "the output", error));
}

// Why the frames, the cast or plain mode's transcript could not all be
// written, as an error line: a full disk, a closed standard output, a pipe
// whose reader has gone.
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

// The terminal is given back as it was; the last screen stays on it after
// a game's end, and a run ended by its journal, or whose frames or cast
// could not be written, says why on one line.
int finish(const Options& o, Prepared& p, RunEnd end) {
  if (!end.error) end.error = outputFailure(o, p);
  if (end.error) {
    p.terminal.reset();
    return usageError(*end.error);
  }
  if (p.terminal) p.terminal->finish(end.last);
  return 0;
}

// zkp roster check FILE, zkp roster show.
int rosterCommand(const Options& o) {
  if (o.rosterShow) return printed(rosterFileText(builtInRoster()), "the roster");
  auto roster = loadRoster(*o.rosterCheckPath);
  if (auto* error = std::get_if<std::string>(&roster)) return usageError(*error);
  return printed(goodRosterLine(*o.rosterCheckPath, std::get<Roster>(roster)), "the verdict");
}

// The program, up to the closing of standard output.
int runParsed(std::span<const std::string_view> args) {
  auto parsed = parseOptions(args);
  if (auto* error = std::get_if<std::string>(&parsed)) return usageError(*error);
  const Options& options = std::get<Options>(parsed);
  if (options.help) return printed(helpText(), "the help");
  if (options.simulate) return runSimulation(*options.simulate);
  if (options.rosterShow || options.rosterCheckPath) return rosterCommand(options);
  if (options.version) return printed(versionText(), "the version");

  Prepared prepared;
  if (auto error = prepare(options, prepared)) return usageError(*error);
  if (prepared.mode == Mode::Almanac) return tellAlmanac(options, prepared);
  return finish(options, prepared, run(options, prepared));
}

}  // namespace

// Everything of the run (its terminal, its files) is closed before standard
// output is.
int runProgram(std::span<const std::string_view> args) {
  return closedStandardOutput(runParsed(args));
}

}  // namespace zkp
