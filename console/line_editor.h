#pragma once
// The line editor that reads an answer: it takes keys and keeps the answer's
// characters, the cursor and the insert mode. It knows nothing of the screen;
// the console draws what it holds.

#include <cstddef>
#include <string>

#include "console/key.h"

namespace zkp {

class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;

  enum class Result {
    Continue,  // the key was taken (or meant nothing); keep reading
    Refused,   // the key was refused: ring the bell, nothing changed
    Enter,     // the answer is complete
    Break,     // Ctrl+C: the program is to end
  };

  // Applies one key. Preconditions: none; any key is safe.
  Result apply(Key key);

  // Starts a new answer: empty, the cursor at its start, insert mode off.
  // The memory of the last answer's text is kept for the next.
  void clear() {
    text_.clear();
    cursor_ = 0;
    insert_ = false;
  }

  const std::u32string& text() const { return text_; }
  // The cursor's place in the answer, 0 to text().size().
  std::size_t cursor() const { return cursor_; }
  bool insertMode() const { return insert_; }

 private:
  std::u32string text_;
  std::size_t cursor_ = 0;
  bool insert_ = false;
};

}  // namespace zkp
