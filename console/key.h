#pragma once
// A key press as the game sees it: one character, or one named key, however
// many bytes the terminal or the key script needed to say it.

#include <cstdint>

namespace zkp {

enum class KeyName : std::uint8_t {
  Char,  // a character; `ch` holds its Unicode code point
  Enter,
  Esc,
  Tab,
  Backspace,
  Del,
  Ins,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  CtrlLeft,
  CtrlRight,
  CtrlEnd,
  Ctrl,      // a control letter; `ch` holds 'A' to 'Z' (Ctrl+C is 'C')
  Function,  // F1 to F12; `ch` holds 1 to 12
  Other,     // a key that means nothing in an answer (still ends a key wait)
  // No key at all: what a keyboard gives once its input has ended. Last, so
  // that the keys' values stay as they were; no journal, key script or key
  // name holds it, and the line editor never meets it.
  None,
};

struct Key {
  KeyName name = KeyName::Other;
  char32_t ch = 0;

  static constexpr Key character(char32_t c) { return {KeyName::Char, c}; }
  static constexpr Key named(KeyName n) { return {n, 0}; }
  static constexpr Key ctrl(char letter) { return {KeyName::Ctrl, static_cast<char32_t>(letter)}; }
  static constexpr Key function(int n) { return {KeyName::Function, static_cast<char32_t>(n)}; }
  // No key: the keyboard's input has ended.
  static constexpr Key none() { return named(KeyName::None); }

  constexpr bool isNone() const { return name == KeyName::None; }

  friend constexpr bool operator==(const Key&, const Key&) = default;
};

// The control codes that stand for keys of their own.
inline constexpr char32_t kTabCode = 9;
inline constexpr char32_t kEscCode = 27;
inline constexpr char32_t kDeleteCode = 127;  // what the Backspace key sends

// The code that Ctrl with `letter` ('A' to 'Z') sends: Ctrl+A is 1.
constexpr char32_t controlCode(char letter) { return static_cast<char32_t>(letter - 'A' + 1); }

// The key for a character that a terminal or a key script gives raw:
// printable characters as themselves; the control codes as the line editor
// knows them (CR and LF are Enter, byte 8 is Ctrl+H); any other control
// code, and anything past Unicode, a key that means nothing.
constexpr Key keyOfCharacter(char32_t c) {
  if (c == kTabCode) return Key::named(KeyName::Tab);
  if (c == U'\n' || c == U'\r') return Key::named(KeyName::Enter);
  if (c == kEscCode) return Key::named(KeyName::Esc);
  if (c == kDeleteCode) return Key::named(KeyName::Backspace);
  if (c >= controlCode('A') && c <= controlCode('Z')) {
    return Key::ctrl(static_cast<char>('A' + (c - controlCode('A'))));
  }
  if (c < 0x20 || (c >= 0x80 && c < 0xA0) || c > 0x10FFFF) return Key::named(KeyName::Other);
  return Key::character(c);
}

}  // namespace zkp
