#pragma once
// Bouts watched hands-free (--pace): at a key wait of a narrated bout, a key
// is pressed for the player once the pace has passed with none of theirs.
// Every other wait (an answer, a menu, a rating, a fault, any screen to
// read) waits for the player as ever. The key pressed for them is Enter,
// an ordinary key to the game: a journal keeps it with the time it came,
// as it keeps any key.

#include "console/key.h"
#include "console/seams.h"

namespace zkp {

class PacedKeyboard : public Keyboard, public KeyWaits {
 public:
  // The key pressed for the player.
  static constexpr Key kPressed = Key::named(KeyName::Enter);
  // The slowest and fastest pace, in milliseconds.
  static constexpr int kFastest = 50;
  static constexpr int kSlowest = 10000;

  // `milliseconds`: kFastest to kSlowest, from the start of a bout's wait.
  PacedKeyboard(TimedKeyboard& keys, int milliseconds) : keys_(keys), pace_(milliseconds) {}

  // Only the key asked for next after a bout's wait is told may be pressed
  // for the player; a key asked for with nothing told waits for them.
  void keyWaitBegins(KeyWait wait) override { bout_ = wait == KeyWait::Bout; }
  Key next() override;
  void discardTypeAhead() override { keys_.discardTypeAhead(); }

 private:
  TimedKeyboard& keys_;
  int pace_;
  bool bout_ = false;  // the key asked for next is a bout's
};

}  // namespace zkp
