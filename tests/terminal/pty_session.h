#pragma once
// A program run in a pseudo-terminal and watched through libvterm, as a
// terminal emulator would show it: the tests type bytes into it, resize it,
// signal it, and read the emulated screen, cursor and modes. Every wait has
// a timeout; nothing sleeps for a fixed time.

#include <sys/types.h>
#include <vterm.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/temp_dir.h"

namespace zkp::testing {

struct PtyOptions {
  std::vector<std::string> argv;  // argv[0] is the program's path
  std::string term;               // TERM in the child
  std::string dir;                // the child's working directory
  std::vector<std::string> env;   // more NAME=value settings, first to count
  int rows = 24;
  int cols = 80;
};

class PtySession {
 public:
  // Starts the program; the child's environment holds only PATH, TERM, the
  // sanitizers' settings and `env`, so that nothing of the caller's (LINES,
  // COLUMNS, a locale) changes what curses does.
  explicit PtySession(const PtyOptions& options);
  ~PtySession();  // kills the child if it still runs
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void type(std::string_view bytes);
  // Sets the terminal's size; the child gets SIGWINCH.
  void resize(int rows, int cols);

  // Reads the child's output until `done` holds; false if `ms` pass first
  // or the child's side of the terminal closes.
  bool waitFor(const std::function<bool()>& done, int ms = 10000);
  bool waitForText(std::string_view text, int ms = 10000);
  // Waits until row `row` (from 1) reads exactly `text`.
  bool waitForRow(int row, std::string_view text, int ms = 10000);

  // Reads until the child's side closes and reaps the child: its wait
  // status, or -1 when it is not done within `ms`.
  int waitExit(int ms = 10000);

  // The emulated screen: each row as UTF-8 without trailing blanks.
  std::vector<std::string> rows() const;
  std::string row(int row) const { return rows()[static_cast<std::size_t>(row - 1)]; }
  std::string dump() const;  // the screen and cursor, for failure messages
  int cursorRow() const;     // from 1
  int cursorCol() const;     // from 1
  bool altScreen() const { return altScreen_; }
  bool cursorVisible() const { return cursorVisible_; }
  int bells() const { return bells_; }
  // The bytes the emulated terminal would send for `key` in its present
  // modes (not sent): tells whether application cursor mode is left on.
  std::string bytesFor(VTermKey key);

  pid_t pid() const { return pid_; }
  // Every byte the child's side has written so far (the terminal's echo of
  // what was typed included).
  const std::string& output() const { return output_; }

 private:
  bool pump(int ms);  // false once the child's side has closed
  static void onOutput(const char* bytes, std::size_t len, void* self);
  static int onProp(VTermProp prop, VTermValue* value, void* self);
  static int onBell(void* self);

  pid_t pid_ = -1;
  int master_ = -1;
  bool closed_ = false;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  bool altScreen_ = false;
  bool cursorVisible_ = true;
  int bells_ = 0;
  bool capture_ = false;
  std::string captured_;
  std::string output_;
};

}  // namespace zkp::testing
