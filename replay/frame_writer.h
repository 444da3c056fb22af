#pragma once
// Frames of the screen as text (the --frames option): a header line
// `=== frame N REASON ROW,COL`, then the 25 rows with their trailing blanks
// removed. N counts from 1; REASON is key, answer or end.

#include <cstdio>
#include <string>

#include "console/seams.h"

namespace zkp {

// Returns frame `number` of `screen`, taken for `reason`, as the lines the
// file holds (each with its line end).
std::string frameLines(int number, const Screen& screen, FrameReason reason);

// Writes every frame to a file, numbered from 1.
class FrameWriter : public FrameSink {
 public:
  // Writes to `out`, which stays open and stays the caller's to close.
  explicit FrameWriter(std::FILE* out) : out_(out) {}

  // Writes one whole frame and flushes it, so that a run cut short leaves
  // only whole frames behind. After a write fails nothing more is written.
  void frame(const Screen& screen, FrameReason reason) override;

  // False once a write or flush has failed.
  bool ok() const { return ok_; }

 private:
  std::FILE* out_;
  int count_ = 0;  // frames taken so far
  bool ok_ = true;
};

}  // namespace zkp
