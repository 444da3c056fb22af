#pragma once
// Key scripts: a UTF-8 text in which every character is one key press, line
// ends are Enter, `<Name>` spells a named key and a raw control character is
// the key a terminal sends it for. ScriptKeyboard plays the parsed keys to
// the console in place of a keyboard (the --script option).

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/key.h"
#include "console/seams.h"

namespace zkp {

// Where and why a script cannot be parsed. Lines and columns count from 1;
// a column counts characters, not bytes. For a bad name it is the column of
// its `<`.
struct KeyScriptError {
  int line = 0;
  int column = 0;
  std::string message;
};

// Parses a whole script. The keys, in order; or the first place where the
// script is not valid UTF-8, holds a `<` with no `>` on its line, or names a
// key that does not exist. Names are case-insensitive:
//   Enter Esc Tab BS Del Ins Left Right Up Down Home End PgUp PgDn
//   C-Left C-Right C-End, C-A to C-Z (control letters), F1 to F12, lt ('<').
// Raw characters: LF, CR and CR LF are one Enter each; tab is Tab; 27 is
// Esc; 127 is Backspace; the other bytes 1 to 26 are Ctrl+A to Ctrl+Z (8 is
// Ctrl+H, which the line editor takes as Backspace); the remaining control
// characters (0, 28 to 31 and U+0080 to U+009F) are KeyName::Other.
std::variant<std::vector<Key>, KeyScriptError> parseKeyScript(std::string_view bytes);

// Yields the keys of a script one at a time, then Key::none() for good. A
// script types nothing ahead, so discardTypeAhead has nothing to discard.
class ScriptKeyboard : public Keyboard {
 public:
  explicit ScriptKeyboard(std::vector<Key> keys) : keys_(std::move(keys)) {}
  Key next() override;
  void discardTypeAhead() override {}

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
};

// The most a key script may hold.
inline constexpr std::size_t kMaxKeyScriptBytes = std::size_t{64} << 20;

// The keys of the key script at `path` ("-": standard input), or an error
// line ready to show (no line end): the file cannot be read, or where it
// cannot be parsed, as FILE:LINE:COLUMN. At most kMaxKeyScriptBytes.
std::variant<std::vector<Key>, std::string> loadKeyScript(const std::string& path);

}  // namespace zkp
