#include "app/program.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/modes.h"
#include "platform/diagnostic.h"

namespace zkp {
namespace {

// Closes standard output and checks it: anything written to it that did
// not reach it (a full disk, a closed output, a pipe whose reader has gone)
// turns a run that went well into one line and status 2. Returns the exit
// status.
int closedStandardOutput(int status) {
  errno = 0;
  bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  int error = errno;
  if (std::fclose(stdout) != 0 && !failed) {
    failed = true;
    error = errno;
  }
  if (!failed || status != 0) return status;
  return refuse(writingFailed("standard output", "the output", error));
}

// Runs the program up to the closing of standard output: --help and
// --version print their text in place of the mode's run, once the command
// line has passed every check. Returns the exit status.
int runRead(std::span<const std::string_view> args) {
  auto read = readCommandLine(args);
  if (auto* error = std::get_if<std::string>(&read)) return refuse(*error);
  const auto& [options, mode] = std::get<Invocation>(read);
  if (options.help) return printed(helpText(), "the help");
  if (options.version) return printed(versionText(), "the version");
  return mode->run(options, *mode);
}

}  // namespace

// Everything of the run (its terminal, its files) is closed before standard
// output is.
int runProgram(std::span<const std::string_view> args) {
  return closedStandardOutput(runRead(args));
}

}  // namespace zkp
