/*
 * Checks what a resumed run shows around the point where its journal ends. The frame test writes
 * one run in full through FrameWriter, sends the same shots through LiveFrames with a cut before
 * the fourth, and compares the result with the tail of the full text. The other tests drive
 * WaitMarks with a JournalSession over fake keys and clock, and LiveDisplay over a fake that
 * counts its calls.
 */
#include "replay/resume_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/screen.h"
#include "replay/frame_writer.h"
#include "tests/fakes.h"

namespace zkp {
namespace {

// Reading follows writing on the same stream, which needs a flush or a repositioning in between;
// the rewind also brings the reading back to the first byte. The file stays open for the caller to
// close.
std::string contents(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string text;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  return text;
}

struct Shot {
  std::u32string text;
  FrameReason reason;
};

// Nothing clears the screen between shots, so each run needs a Screen of its own to give the same
// frames.
void take(FrameSink& sink, Screen& screen, const Shot& shot) {
  for (char32_t c : shot.text) screen.put(c);
  sink.frame(screen, shot.reason);
}

// The frames a resumed run writes are the uncut run's frames from the wait
// under way at the cut, numbers and all.
TEST(LiveFramesTest, WritesTheUncutRunsFramesFromTheWaitUnderWayAtTheCut) {
  const std::vector<Shot> shots = {{U"a", FrameReason::Answer},
                                   {U"b", FrameReason::Key},
                                   {U"c", FrameReason::Answer},
                                   {U"d", FrameReason::Key},
                                   {U"e", FrameReason::End}};
  std::FILE* uncutFile = std::tmpfile();
  ASSERT_NE(uncutFile, nullptr);
  FrameWriter uncut(uncutFile);
  Screen uncutScreen;
  for (const Shot& s : shots) take(uncut, uncutScreen, s);
  const std::string all = contents(uncutFile);
  std::fclose(uncutFile);
  // The blank after the number keeps 3 from matching the start of a longer number such as 30.
  const std::string fromThird = all.substr(all.find("=== frame 3 "));

  for (bool inWait : {true, false}) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
      LiveFrames frames(out);
      Screen screen;
      for (std::size_t i = 0; i < shots.size(); ++i) {
        // At index 3 three frames have been counted and the third is held. Going live inside its
        // wait writes it at once; otherwise the file starts with frame 4.
        if (i == 3) frames.goneLive(inWait);  // the cut: inside the third frame's wait
        take(frames, screen, shots[i]);
      }
    }
    const std::string fourthOn = all.substr(all.find("=== frame 4 "));
    EXPECT_EQ(contents(out), inWait ? fromThird : fourthOn);
    std::fclose(out);
  }

  // A run that never goes live writes nothing, its end frame included.
  std::FILE* out = std::tmpfile();
  {
    LiveFrames frames(out);
    Screen screen;
    for (const Shot& s : shots) take(frames, screen, s);
  }
  EXPECT_EQ(contents(out), "");
  std::fclose(out);
}

class CountingSink : public FrameSink {
 public:
  void frame(const Screen&, FrameReason reason) override { reasons.push_back(reason); }
  std::vector<FrameReason> reasons;
};

TEST(WaitMarksTest, MarksEveryWaitButNotTheEndAndPassesEveryFrameOn) {
  const Key k = Key::character(U'k');
  JournalSession::Setup setup;
  setup.journalled = true;
  testing::FakeKeyboard keys;
  testing::FakeClock clock;
  setup.liveKeys = &keys;
  setup.liveClock = &clock;
  JournalEventList events(JournalHeader{}, {{JournalEvent::Kind::Key, {}, k, 0, 2},
                                            {JournalEvent::Kind::Key, {}, k, 0, 3}});
  setup.replay = &events;
  JournalSession session(setup);
  CountingSink sink;
  WaitMarks marks(session, &sink);
  Screen screen;
  // The frame comes before the key is read, because it is what tells the session that a wait has
  // begun.
  marks.frame(screen, FrameReason::Answer);
  session.keyboard().next();
  marks.frame(screen, FrameReason::Key);
  session.keyboard().next();
  // The end begins no wait, yet its frame still has to reach the sink.
  marks.frame(screen, FrameReason::End);
  session.gameEnded();
  EXPECT_EQ(session.endingWait(), 3);
  EXPECT_EQ(sink.reasons,
            (std::vector<FrameReason>{FrameReason::Answer, FrameReason::Key, FrameReason::End}));
}

TEST(LiveDisplayTest, DrawsNothingWhileReplayingAndTheWaitsScreenWhenLive) {
  for (bool inWait : {true, false}) {
    testing::FakeDisplay inner;
    LiveDisplay display(inner);
    Screen screen;
    display.present(screen);
    display.bell();
    EXPECT_EQ(inner.presents, 0);
    EXPECT_EQ(inner.bells, 0);
    display.goneLive(inWait);
    EXPECT_EQ(inner.presents, inWait ? 1 : 0);
    display.present(screen);
    display.bell();
    EXPECT_EQ(inner.presents, inWait ? 2 : 1);
    // The bell rung during the replay is not made up for on going live, so only the second one
    // counts.
    EXPECT_EQ(inner.bells, 1);
  }
}

}  // namespace
}  // namespace zkp
