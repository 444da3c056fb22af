#pragma once
// What the end-to-end tests of the terminal share: the terminal types they
// run under with the bytes each sends for the editing keys, and the frames
// that script mode gives for the same keys, which are the screens the
// terminal has to show.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e.h"
#include "tests/frame_text.h"
#include "tests/terminal/pty_session.h"

namespace zkp::testing {

struct TermCase {
  const char* term;
  // The bytes this terminal sends (keypad in application mode, as curses
  // sets it). The Linux console cannot tell Ctrl+Left from Left: its user
  // types Ctrl+B.
  const char* left;
  const char* ctrlLeft;
  const char* home;
  const char* end;
  const char* ins;
  const char* del;
  const char* up;
  bool altScreen;  // its description switches to an alternate screen
};

inline const TermCase kTermCases[] = {
    {"xterm-256color", "\033OD", "\033[1;5D", "\033OH", "\033OF", "\033[2~", "\033[3~", "\033OA",
     true},
    {"screen-256color", "\033OD", "\033[1;5D", "\033[1~", "\033[4~", "\033[2~", "\033[3~", "\033OA",
     true},
    {"tmux-256color", "\033OD", "\033[1;5D", "\033[1~", "\033[4~", "\033[2~", "\033[3~", "\033OA",
     true},
    {"linux", "\033[D", "\002", "\033[1~", "\033[4~", "\033[2~", "\033[3~", "\033[A", false},
};

inline void PrintTo(const TermCase& t, std::ostream* out) { *out << t.term; }

inline std::string termCaseName(const ::testing::TestParamInfo<TermCase>& info) {
  std::string name = info.param.term;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

// The game in the terminal, in `dir` (where it writes Show.html).
inline PtyOptions gameIn(const TempDir& dir, const TermCase& t) {
  return PtyOptions{{zkpBinary()}, t.term, dir.path(), {"LANG=C.UTF-8"}};
}

// The game run by a shell that notes the terminal's settings before and
// after it, its process id, and its exit status, in files of `dir`; the
// shell runs `setup` first.
inline PtyOptions gameInShell(const TempDir& dir, const TermCase& t, std::string_view setup = "") {
  const std::string script = std::string(setup) +
                             "ulimit -c 0; stty -g > before; (echo $BASHPID > pid; exec " +
                             zkpBinary() + "); echo $? > status; stty -g > after";
  return PtyOptions{{"/bin/bash", "-c", script}, t.term, dir.path(), {"LANG=C.UTF-8"}};
}

// The frames of a script-mode run of the game with the key script `keys`,
// under `clock` (--clock) when one is given.
std::vector<Frame> scriptFrames(const TempDir& dir, std::string_view keys,
                                std::string_view clock = "");

// The rows of a frame that the terminal's 24 rows show.
std::vector<std::string> shownRows(const Frame& frame);

// The emulated screen's 24 top rows.
std::vector<std::string> gameRows(const PtySession& session);

// Waits until the screen's top rows are `rows` (the others blank) and the
// cursor stands at `row`, `col`.
bool waitForScreen(PtySession& session, std::vector<std::string> rows, int row, int col);

}  // namespace zkp::testing
