// Whatever the program writes to standard output, a write that fails there
// (a full disk, a closed output) ends the run with one line on standard
// error and status 2, never a cut transcript and status 0. (Frames and casts
// on standard output: see journal_e2e_test.cc.)

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e.h"

namespace zkp::testing {
namespace {

TEST(StandardOutputTest, AWriteThatFailsIsOneLineAndStatus2) {
  const std::string dir = makeTempDir();
  const std::string keys = "Ace\n\n5\n";
  ASSERT_EQ(runZkp({"--script", "-", "--journal", "game.zkj"}, keys, dir).status, 0);
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string error;  // the error line, up to the reason
  };
  const std::vector<Case> cases = {
      {{"--help"}, "", "zkp: standard output: writing the help failed: "},
      {{"--version"}, "", "zkp: standard output: writing the version failed: "},
      {{"--plain", "--clock", "12:00:00.00+7"},
       keys,
       "zkp: standard output: writing the transcript failed: "},
      {{"--replay", "game.zkj", "--plain"},
       "",
       "zkp: standard output: writing the transcript failed: "},
      {{"almanac", "game.zkj"}, "", "zkp: cannot write the almanac to '-': "},
  };
  struct Output {
    std::string path;  // empty: closed
    std::string reason;
  };
  std::vector<Output> outputs = {{"", "Bad file descriptor"}};
  if (access("/dev/full", W_OK) == 0) outputs.push_back({"/dev/full", "No space left on device"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    // Where the output can be written, the run goes well.
    const RunResult fine = runZkpWithOutput(c.args, c.input, dir, "/dev/null");
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_EQ(fine.err, "");
    for (const Output& out : outputs) {
      SCOPED_TRACE(out.path.empty() ? "closed" : out.path);
      const RunResult r = runZkpWithOutput(c.args, c.input, dir, out.path);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, c.error + out.reason + "\n");
    }
  }
}

}  // namespace
}  // namespace zkp::testing
