// A tool of the terminal tests: shows every key the terminal gives, one row
// a key ("key 3: Left"), so that a test can type a terminal's sequences and
// read back what they decoded to. Ctrl+Q ends it; Ctrl+G rings the bell.

#include <cstdio>
#include <string>

#include "console/concat.h"
#include "console/key.h"
#include "console/screen.h"
#include "terminal/terminal.h"

namespace {

using zkp::Key;
using zkp::KeyName;

std::string describe(const Key& key) {
  static const char* const kNames[] = {
      "Char",     "Enter",    "Esc",       "Tab",     "Backspace", "Del", "Ins",
      "Left",     "Right",    "Up",        "Down",    "Home",      "End", "PageUp",
      "PageDown", "CtrlLeft", "CtrlRight", "CtrlEnd", "Ctrl",      "F",   "Other"};
  std::string name = kNames[static_cast<int>(key.name)];
  if (key.name == KeyName::Char) return zkp::concat({"Char ", std::to_string(key.ch)});
  if (key.name == KeyName::Ctrl)
    return zkp::concat({"Ctrl+", std::string(1, static_cast<char>(key.ch))});
  if (key.name == KeyName::Function) return zkp::concat({"F", std::to_string(key.ch)});
  return name;
}

void show(zkp::Screen& screen, const std::string& line) {
  for (char c : line) screen.put(static_cast<unsigned char>(c));
  screen.newLine();
}

}  // namespace

int main() {
  std::string error;
  auto terminal = zkp::Terminal::open(&error);
  if (!terminal) {
    std::fprintf(stderr, "terminal_probe: %s\n", error.c_str());
    return 2;
  }
  zkp::Screen screen;
  show(screen, "probe ready");
  terminal->present(screen);
  int count = 0;
  for (Key key = terminal->next(); !key.isNone(); key = terminal->next()) {
    if (key == Key::ctrl('Q')) break;
    if (key == Key::ctrl('G')) terminal->bell();
    show(screen, zkp::concat({"key ", std::to_string(++count), ": ", describe(key)}));
    terminal->present(screen);
  }
  terminal->finish(screen);
  return 0;
}
