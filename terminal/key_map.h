#pragma once
// How what curses reads from the terminal becomes the game's keys: the
// characters and key codes that wget_wch gives, and the key sequences that
// the front end teaches curses on top of each terminal's own description.
// Pure functions; nothing here touches the terminal.

#include <span>

#include "console/key.h"

namespace zkp {

// A byte sequence that some terminal sends for a key, taught to curses with
// define_key so that it decodes the same under every TERM. Many terminals
// describe only their own variant (the Linux console's F1, rxvt's Home), and
// Ctrl+arrows are missing from several descriptions.
struct KeySequence {
  const char* bytes;
  Key key;
};

// Every sequence the front end teaches curses.
std::span<const KeySequence> taughtSequences();

// The key code given to taughtSequences()[i] is kTaughtCodeBase + i: far
// above the codes curses gives to the keys of a terminal description, which
// start at KEY_MAX + 1 and grow with the description.
inline constexpr int kTaughtCodeBase = 0x6000;

// The key for a key code that wget_wch gives (a result of KEY_CODE_YES):
// curses' own codes and the taught ones. KeyName::Other for the rest. A
// character (a result of OK) is a key script's raw character: keyOfCharacter.
Key keyFromCode(int code);

}  // namespace zkp
