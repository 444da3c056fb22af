// Bouts watched hands-free (--pace), in a terminal and in plain mode: the
// player types every answer and every key wait but a bout's, and the game
// goes through the bouts by itself, to the very frames of a key script that
// typed a key at each of them. No answer and no other wait goes on without
// the player, and the journal of such a game replays and resumes to the
// same frames.

#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/plain_sessions.h"
#include "tests/terminal/e2e_support.h"

namespace zkp::testing {
namespace {

constexpr int kPaceMs = 50;
constexpr int kLook = 10;  // how often the frames file is looked at, in ms
constexpr const char* kPace = "0.05";
constexpr const char* kClock = "12:00:00.00+7";

// A wait of the scripted game, and what the script gave it.
struct Wait {
  FrameReason reason;
  bool bout;         // a key wait of the narrated bout
  std::string line;  // an answer's text
  int keys;          // the keys the script gave it
};

// The scripted game's waits. A bout's waits run from its first screen
// ("Press a key to start") to its rating, whose line stands above the
// cursor; the rating's wait is the player's again.
struct Scripted {
  std::string frames;  // as --frames writes them
  std::vector<Wait> waits;
};

Scripted scripted() {
  TempDir dir;
  const std::string keys = shortGameKeys();
  const std::vector<Frame> frames = scriptFrames(dir, keys, kClock);
  const std::vector<std::string> lines = linesOf(keys, frames);
  Scripted s{dir.read("frames.txt"), {}};
  bool inBout = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Frame& f = frames[i];
    const bool key = f.reason == FrameReason::Key;
    if (key && f.rows[0] == "Press a key to start") inBout = true;
    if (key && f.rows[static_cast<std::size_t>(f.row - 2)].starts_with("Rating = ")) {
      inBout = false;
    }
    const int typed = key ? 1 : static_cast<int>(lines[i].size()) + 1;
    s.waits.push_back({f.reason, key && inBout, lines[i], typed});
  }
  return s;
}

const Scripted& reference() {
  static const Scripted s = scripted();
  return s;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The frames written so far to the file `name` of `dir`.
std::size_t framesIn(const TempDir& dir, const char* name) {
  const std::string text = dir.read(name);
  std::size_t n = 0;
  for (std::size_t at = 0; (at = text.find("=== frame ", at)) != std::string::npos; ++at) {
    if (at == 0 || text[at - 1] == '\n') ++n;
  }
  return n;
}

std::string framesFrom(const std::string& text, std::size_t first) {
  const std::vector<std::string> frames = splitFrames(text);
  std::string out;
  for (std::size_t i = first; i < frames.size(); ++i) out += frames[i];
  return out;
}

struct Front {
  const char* name;
  const char* term;
  std::vector<std::string> options;
  const char* keyWait;  // what the player types at a key wait
};

void PrintTo(const Front& f, std::ostream* out) { *out << f.name; }

const Front kFronts[] = {
    {"terminal", "xterm-256color", {}, "k"},
    {"plain", "dumb", {"--plain"}, "\r"},
};

class PaceTest : public ::testing::TestWithParam<Front> {
 protected:
  PtyOptions run(std::vector<std::string> args) const {
    std::vector<std::string> argv = {zkpBinary(), "--pace", kPace, "--frames", "frames.txt"};
    argv.insert(argv.end(), GetParam().options.begin(), GetParam().options.end());
    argv.insert(argv.end(), args.begin(), args.end());
    return PtyOptions{argv, GetParam().term, dir_.path(), {"LANG=C.UTF-8"}};
  }

  // Waits up to `ms` until the frames file holds `n` frames. A wait whose
  // screen is the last one's draws nothing, so the file is looked at every
  // few milliseconds as well as at each output.
  bool framesReach(PtySession& game, std::size_t n, int ms = 10000) const {
    for (int waited = 0; waited < ms; waited += kLook) {
      if (game.waitFor([&] { return framesIn(dir_, "frames.txt") >= n; }, kLook)) return true;
    }
    return false;
  }

  // Plays the scripted game's waits from `first` on, the frames file
  // holding those from `first`: types each answer and each key wait but a
  // bout's, and waits at a bout's for the key pressed for the player. With
  // `watch`, the player is slow at the first answer and at every key wait
  // of their own: nothing goes on there without them.
  void play(PtySession& game, std::size_t first, bool watch) {
    const std::vector<Wait>& waits = reference().waits;
    int paced = 0;
    for (std::size_t i = first; i < waits.size(); ++i) {
      const std::size_t shown = i - first + 1;
      ASSERT_TRUE(framesReach(game, shown)) << "wait " << i << "\n" << game.dump();
      const Wait& w = waits[i];
      if (w.bout) {
        ++paced;
        continue;
      }
      if (watch && (i == first || w.reason == FrameReason::Key)) {
        EXPECT_FALSE(framesReach(game, shown + 1, 6 * kPaceMs))
            << "wait " << i << " went on by itself";
      }
      game.type(w.reason == FrameReason::Answer ? w.line + "\r" : GetParam().keyWait);
    }
    EXPECT_GT(paced, 5);
    const int status = game.waitExit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }

  TempDir dir_;
};

TEST_P(PaceTest, AWholeShowWithNoKeyTypedAtABoutGivesTheScriptsFrames) {
  {
    PtySession game(run({"--clock", kClock, "--journal", "paced.zkj"}));
    play(game, 0, true);
  }
  EXPECT_EQ(dir_.read("frames.txt"), reference().frames);
  // The keys pressed for the player are in the journal as any key.
  const RunResult replay = runZkp({"--replay", "paced.zkj", "--frames", "-"}, "", dir_.path());
  EXPECT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(replay.out, reference().frames);
}

// Cut within the bout, the journal resumes there, paced again, to the
// uncut game's frames; the whole journal then replays to them all.
TEST_P(PaceTest, AJournalCutInTheBoutResumesPacedToTheSameFrames) {
  TempDir scriptDir;
  {
    std::ofstream(scriptDir.file("keys.txt")) << shortGameKeys();
    const RunResult r =
        runZkp({"--script", scriptDir.file("keys.txt"), "--clock", kClock, "--journal", "all.zkj"},
               "", dir_.path());
    ASSERT_EQ(r.status, 0) << r.err;
  }
  const std::vector<Wait>& waits = reference().waits;
  std::size_t cut = 0;
  while (cut < waits.size() && !waits[cut].bout) ++cut;
  cut += 3;
  ASSERT_TRUE(cut < waits.size() && waits[cut].bout);
  int keys = 0;
  for (std::size_t i = 0; i < cut; ++i) keys += waits[i].keys;
  // The journal up to its keys before that wait.
  std::string journal;
  int kept = 0;
  for (const std::string& line : splitLines(dir_.read("all.zkj"))) {
    if (line.starts_with("key ") && ++kept > keys) break;
    journal += line + "\n";
  }
  std::ofstream(dir_.file("cut.zkj")) << journal;
  {
    PtySession game(run({"--resume", "cut.zkj"}));
    play(game, cut, false);
  }
  EXPECT_EQ(dir_.read("frames.txt"), framesFrom(reference().frames, cut));
  const RunResult replay = runZkp({"--replay", "cut.zkj", "--frames", "-"}, "", dir_.path());
  EXPECT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(replay.out, reference().frames);
}

std::string frontName(const ::testing::TestParamInfo<Front>& front) { return front.param.name; }

INSTANTIATE_TEST_SUITE_P(Fronts, PaceTest, ::testing::ValuesIn(kFronts), frontName);

}  // namespace
}  // namespace zkp::testing
