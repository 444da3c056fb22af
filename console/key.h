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
};

struct Key {
  KeyName name = KeyName::Other;
  char32_t ch = 0;

  static constexpr Key character(char32_t c) { return {KeyName::Char, c}; }
  static constexpr Key named(KeyName n) { return {n, 0}; }
  static constexpr Key ctrl(char letter) { return {KeyName::Ctrl, static_cast<char32_t>(letter)}; }
  static constexpr Key function(int n) { return {KeyName::Function, static_cast<char32_t>(n)}; }

  friend constexpr bool operator==(const Key&, const Key&) = default;
};

}  // namespace zkp
