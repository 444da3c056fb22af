#pragma once
// The small interfaces through which the console reaches the world: keys,
// the time of day, the display and the card file. The platform folder
// implements them for real play and script mode; tests use fakes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/key.h"

namespace zkp {

class Screen;

// Where key presses come from.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Blocks until the next key press. Key::none() means the input has ended
  // for good (the key script ran out, the terminal went away). A plain Key
  // comes back in a register; GCC gave a std::optional<Key> back through
  // the stack, stores that the next load waited on at every key.
  virtual Key next() = 0;
  // Throws away keys that were typed ahead and not yet read. A key script
  // types nothing ahead, so for it this does nothing.
  virtual void discardTypeAhead() = 0;
};

// A keyboard that can also wait for a key with a time limit: the live
// keyboards (the terminal, plain mode's lines), under the hands-free pace
// of --pace.
class TimedKeyboard : public Keyboard {
 public:
  struct Wait {
    Key key = Key::none();  // the key pressed in time, if one was
    bool ended = false;     // no key: the input has ended for good (rather
                            // than the time having run out)
  };
  // Waits up to `milliseconds` (0 or more) for a key press, taking no CPU
  // while it waits.
  virtual Wait nextWithin(int milliseconds) = 0;
};

// The player's side of a paced replay: the key that stops it.
class StopKey {
 public:
  virtual ~StopKey() = default;
  // Waits up to `milliseconds` (0 or more) for a key press; true when one
  // came, which is then taken.
  virtual bool pressedWithin(int milliseconds) = 0;
  // The speed the watcher asks for now (above 0): `current` unless they
  // have asked for another (the page's speed box).
  virtual double speedAsked(double current) { return current; }
};

// What a key is asked for, as the console tells the keyboard's side just
// before it asks: watched hands-free (--pace), only the waits of a
// narrated bout may have a key pressed for the player.
enum class KeyWait : std::uint8_t {
  Answer,  // a key of an answer being typed
  Screen,  // a wait for any key after a screen to read: a menu's result, a
           // rating, the verdict, a fault, the champion...
  Bout,    // a wait between the lines of a narrated bout, and after its result
};

class KeyWaits {
 public:
  virtual ~KeyWaits() = default;
  // The next key that the console asks the keyboard for is for `wait`.
  virtual void keyWaitBegins(KeyWait wait) = 0;
};

// The local time of day.
struct TimeOfDay {
  int hours = 0;       // 0 to 23
  int minutes = 0;     // 0 to 59
  int seconds = 0;     // 0 to 59
  int hundredths = 0;  // 0 to 99
};

inline constexpr std::int64_t kHundredthsPerDay = std::int64_t{24} * 60 * 60 * 100;

// The time of day as hundredths since midnight, and back; `hundredths` is
// 0 to kHundredthsPerDay - 1.
constexpr std::int64_t hundredthsOfDay(TimeOfDay t) {
  return ((std::int64_t{t.hours} * 60 + t.minutes) * 60 + t.seconds) * 100 + t.hundredths;
}
constexpr TimeOfDay timeOfDayAt(std::int64_t hundredths) {
  return {static_cast<int>(hundredths / 360000), static_cast<int>(hundredths / 6000 % 60),
          static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100)};
}

class Clock {
 public:
  virtual ~Clock() = default;
  // The reading for a draw. A clock that has none to give (a journal that
  // holds no more, or no more fitting ones) ends the program instead: it
  // throws ProgramEnd (console.h), which the game lets pass, as it passes
  // the console's own, to the screen loop's caller; that closes the card
  // file as the console's end of the program does.
  virtual TimeOfDay now() = 0;
};

// Shows the console's screen to the player.
class Display {
 public:
  virtual ~Display() = default;
  // Brings what the player sees up to date with `screen` (grid and cursor).
  // Called before every wait for a key and after every edit of an answer.
  virtual void present(const Screen& screen) = 0;
  // Rings the terminal's bell.
  virtual void bell() = 0;
};

// Why a frame is taken: a key wait begins, an answer's reading begins, or the
// program ends.
enum class FrameReason : std::uint8_t { Key, Answer, End };

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  virtual void frame(const Screen& screen, FrameReason reason) = 0;
};

// A card-file fault, as the console reports it.
enum class CardFault : std::uint8_t {
  None,
  PermissionDenied,  // "Permission denied"
  PathFileAccess,    // "Path/File access error" (e.g. a directory of that name)
  PathNotFound,      // "Path not found"
  DiskFull,          // "Disk full"
  DeviceIO,          // "Device I/O error"
};

// The show card's operations, as a card-file fault names the one it came in
// ("Disk full in writeCardRating").
enum class CardPlace : std::uint8_t {
  OpenCard,
  WriteCardResult,
  WriteCardQuotedResult,
  WriteCardRating,
  CloseCard,
};

// The operation's name, as the fault line and the journal give it.
constexpr std::string_view cardPlaceName(CardPlace place) {
  constexpr std::string_view kNames[] = {"openCard", "writeCardResult", "writeCardQuotedResult",
                                         "writeCardRating", "closeCard"};
  return kNames[static_cast<std::size_t>(place)];
}

// The show card file on disk ("Show.html" in the current directory). Each
// call names the card operation it is a step of.
class CardStore {
 public:
  virtual ~CardStore() = default;
  // Opens the file for writing, creating it when missing. An existing file
  // keeps its bytes until truncate().
  virtual CardFault open(CardPlace place) = 0;
  // Empties the open file.
  virtual CardFault truncate(CardPlace place) = 0;
  // Appends bytes to the open file.
  virtual CardFault write(CardPlace place, std::span<const std::uint8_t> bytes) = 0;
  // Closes the open file.
  virtual CardFault close(CardPlace place) = 0;
  // False for a store that keeps no byte and never fails a write: the
  // console then does not make the card's text at all.
  virtual bool keepsBytes() const { return true; }
};

}  // namespace zkp
