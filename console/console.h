#pragma once
// The console the game talks to: printing into the 80-column screen and the
// card file, asking for answers, waiting for keys, ending the program.
// It owns the screen as data and reaches the world only through the seams.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/card_channel.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "console/seams.h"

namespace zkp {

// How a printed item ends.
enum class PrintSeparator : std::uint8_t { Semicolon, Comma, EndOfLine };
// Where a print goes; it applies to that one print only.
enum class PrintTarget : std::uint8_t { Console, CardFile };

// Thrown when the program is to end: after endProgram, a break, a card-file
// fault or the end of the input. The screen loop's caller catches it; it is
// the one way out, so the card file is closed and the terminal restored in
// one place whatever depth the end came from.
struct ProgramEnd {};

// The message that a card-file fault line shows ("Disk full").
std::string_view cardFaultMessage(CardFault fault);

// What ended the program, as the console saw it.
enum class EndCause : std::uint8_t {
  None,        // it has not ended
  Program,     // endProgram
  Break,       // Ctrl+C in an answer
  Fault,       // the card file could not be written
  InputEnded,  // the keys ran out
};

class Console {
 public:
  struct Seams {
    Keyboard& keyboard;
    Display& display;
    CardStore& card;
    FrameSink* frames = nullptr;   // may be null: no frames taken
    KeyWaits* keyWaits = nullptr;  // told what each key is asked for; may be null
  };

  explicit Console(const Seams& seams);

  void clearScreen();
  void printText(std::string_view text, PrintSeparator sep,
                 PrintTarget target = PrintTarget::Console) {
    if (target == PrintTarget::CardFile) {
      printToCard(text, sep);
    } else {
      printToScreen(text, sep);
    }
  }
  // Single-precision numbers: every number of the game but money.
  void printNumber(float value, PrintSeparator sep, PrintTarget target = PrintTarget::Console);
  // Signed 32-bit whole numbers: money.
  void printNumber(std::int32_t value, PrintSeparator sep,
                   PrintTarget target = PrintTarget::Console);
  // One card-file line of double-quoted fields joined by commas.
  void writeQuotedFields(std::span<const std::string_view> fields);

  // Asks until the answer can be read. questionMark adds "? " to the prompt.
  std::string askText(std::string_view prompt, bool questionMark = true);
  float askNumber(std::string_view prompt, bool questionMark = true);

  // Waits for one key press, which is neither shown nor kept. `wait`: what
  // the wait is for (a narrated bout's wait says so; see KeyWait).
  void waitKey(KeyWait wait = KeyWait::Screen);

  // Closes the card file and ends the program (throws ProgramEnd).
  [[noreturn]] void endProgram();

  // The card file channel: opened and closed by the show card operations,
  // which name themselves first, so that the card store is told which
  // operation each of its calls serves and a fault line says where it met.
  // Until the first, the operation is OpenCard.
  void setCardPlace(CardPlace place) { cardPlace_ = place; }
  void openCard();
  void closeCard();
  bool cardIsOpen() const { return card_.isOpen(); }

  // Writes the final frame; the program's end calls it once.
  void takeEndFrame();

  const Screen& screen() const { return screen_; }
  EndCause endCause() const { return endCause_; }

 private:
  void printToScreen(std::string_view item, PrintSeparator sep);
  void printToCard(std::string_view item, PrintSeparator sep);
  void commaOnScreen();
  void writePrompt(std::string_view prompt, bool questionMark);
  std::string readAnswer();
  void drawAnswer(int startRow, int startCol, std::size_t oldLength, const std::u32string& text,
                  std::size_t cursor);
  Key nextKey(KeyWait wait);
  void present();
  void takeFrame(FrameReason reason);
  [[noreturn]] void breakProgram();
  [[noreturn]] void fault(CardFault fault);
  [[noreturn]] void closingKeyWait();
  void check(CardFault result);

  Seams seams_;
  Screen screen_;
  CardChannel card_;
  LineEditor editor_;  // the answer being read
  CardPlace cardPlace_ = CardPlace::OpenCard;
  bool ending_ = false;  // a break or fault is under way
  EndCause endCause_ = EndCause::None;
};

}  // namespace zkp
