#pragma once
// What a resumed run shows while it replays its journal: nothing. The frames
// and the display go on live where the journal ends, as if the run had never
// been cut: frames numbered as the uncut run numbered them, and the wait that
// was under way at the cut shown again.

#include <cstdio>
#include <string>

#include "console/seams.h"
#include "replay/frame_writer.h"
#include "replay/journal.h"

namespace zkp {

// Tells a session where each wait of the game begins (a frame is taken at
// the start of every key wait and answer) and passes the frames on.
class WaitMarks : public FrameSink {
 public:
  // `inner` may be null: no frames are written.
  WaitMarks(JournalSession& session, FrameSink* inner) : session_(session), inner_(inner) {}
  void frame(const Screen& screen, FrameReason reason) override;

 private:
  JournalSession& session_;
  FrameSink* inner_;
};

// Frames of a resumed run (the --frames option with --resume). Every frame
// is counted; only those taken once live reach the file. Going live inside
// a wait writes that wait's frame, taken while the journal replayed.
class LiveFrames : public FrameSink, public LiveListener {
 public:
  // Writes to `out`, which stays open and stays the caller's to close.
  explicit LiveFrames(std::FILE* out) : out_(out) {}

  void frame(const Screen& screen, FrameReason reason) override;
  void goneLive(bool inWait) override;

 private:
  void write(const std::string& text);

  std::FILE* out_;
  int count_ = 0;     // frames taken so far
  std::string held_;  // the last frame taken while replaying
  bool live_ = false;
};

// The display of a resumed run: nothing drawn and no bell while the journal
// replays; going live inside a wait draws the screen of that wait.
class LiveDisplay : public Display, public LiveListener {
 public:
  explicit LiveDisplay(Display& inner) : inner_(inner) {}

  void present(const Screen& screen) override;
  void bell() override;
  void goneLive(bool inWait) override;

 private:
  Display& inner_;
  const Screen* last_ = nullptr;  // the screen last given while replaying
  bool live_ = false;
};

}  // namespace zkp
