/*
 * Presses a key for a player silent past the pace, once per announced bout wait.
 */
#include "replay/paced_keyboard.h"

namespace zkp {

Key PacedKeyboard::next() {
  if (!bout_) return keys_.next();
  bout_ = false;
  const TimedKeyboard::Wait wait = keys_.nextWithin(pace_);
  if (!wait.key.isNone() || wait.ended) return wait.key;
  return kPressed;
}

}  // namespace zkp
