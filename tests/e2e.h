#pragma once
// Runs the real zkp binary for end-to-end tests: arguments, standard input,
// a working directory; gives back the exit status and what it printed.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/frame_text.h"

namespace zkp::testing {

struct RunResult {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;  // standard output
  std::string err;  // standard error
};

// The path of the binary under test: ZKP_E2E_BINARY when it is set (CI
// sets it to the played Release binary), else the one built beside these
// tests.
const char* zkpBinary();

// The command that runs zkp: zkpBinary(), or the words of
// ZKP_E2E_COMMAND when it is set (another build of the same program, such
// as "node build/web/zkp-cli.js").
std::vector<std::string> zkpCommand();

// Runs zkp with `args` in `dir` (the current directory when empty), with
// `input` on standard input. Standard input is a pipe, never a terminal.
RunResult runZkp(const std::vector<std::string>& args, const std::string& input = "",
                 const std::string& dir = "");

// Runs the binary zkpBinary() with `args` in `dir`, `input` on standard
// input (from a file) and standard output on the file at `output`, or
// closed (`>&-`) where `output` is empty. The output is not read back.
// `confine`, where given, runs in the child just before the binary starts
// (to change what the run may do); when it returns false the run does not
// start and the status is 125.
RunResult runZkpWithOutput(const std::vector<std::string>& args, const std::string& input,
                           const std::string& dir, const std::string& output,
                           const std::function<bool()>& confine = {});

// As runZkp with nothing on standard input, as the user `uid` (and the
// group of that number, no other): for what root may do and others may
// not. Status 125 when the process cannot become that user (not root).
RunResult runZkpAs(uid_t uid, const std::vector<std::string>& args, const std::string& dir);
// Why a run of runZkpAs did not start (the user could not be taken on,
// could not enter `dir` or run the binary: the test is to be skipped), or
// null when it ran.
const char* notRunAs(const RunResult& r);

// A fresh empty directory under the system's temporary one, removed with
// everything in it when the test program ends.
std::string makeTempDir();

// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// The lines of a text, without their line feeds.
std::vector<std::string> splitLines(const std::string& text);

// The keys of a short game: a new game, a show whose first match ("A"
// against "B") is narrated and the others quick, the money report of the
// business office, and the exit; a key for every wait of the show.
std::string shortGameKeys();

// The names in a directory, sorted.
std::vector<std::string> filesIn(const std::string& dir);

}  // namespace zkp::testing
