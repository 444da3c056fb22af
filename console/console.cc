#include "console/console.h"

#include <algorithm>
#include <utility>

#include "console/answer.h"
#include "console/line_editor.h"
#include "console/number_text.h"
#include "console/utf8.h"

namespace zkp {
namespace {

constexpr int kZone = 14;
constexpr std::string_view kZoneOfBlanks = "              ";
static_assert(kZoneOfBlanks.size() == kZone);
constexpr std::u32string_view kRowOfBlanks =
    U"                                                                                ";
static_assert(kRowOfBlanks.size() == Screen::kWidth);

}  // namespace

std::string_view cardFaultMessage(CardFault f) {
  switch (f) {
    case CardFault::PermissionDenied: return "Permission denied";
    case CardFault::PathFileAccess: return "Path/File access error";
    case CardFault::PathNotFound: return "Path not found";
    case CardFault::DiskFull: return "Disk full";
    case CardFault::DeviceIO:
    case CardFault::None: break;
  }
  return "Device I/O error";
}

Console::Console(const Seams& seams) : seams_(seams), card_(seams.card) {}

void Console::clearScreen() { screen_.clear(); }

// A card that keeps nothing (a simulation's, a benchmark's) gets no text at
// all. Measured: 4.4% fewer instructions a simulated career-year of stars.
void Console::printNumber(float value, PrintSeparator sep, PrintTarget target) {
  if (target == PrintTarget::CardFile && !card_.keepsBytes()) return;
  printText(formatSingle(value) + " ", sep, target);
}

void Console::printNumber(std::int32_t value, PrintSeparator sep, PrintTarget target) {
  if (target == PrintTarget::CardFile && !card_.keepsBytes()) return;
  printText(formatWhole(value) + " ", sep, target);
}

void Console::printToScreen(std::string_view item, PrintSeparator sep) {
  const auto c = static_cast<std::size_t>(screen_.col() - 1);
  // An item that does not fit the rest of the line starts a new one, unless
  // the line is still empty (then it wraps at column 80 instead). An item
  // has no more code points than bytes, so only a long one is counted
  // (measured: 11.6% fewer instructions on the scripted year).
  const std::size_t room = Screen::kWidth - c;
  if (c != 0 && item.size() > room && codePointCount(item) > room) screen_.newLine();
  screen_.putText(item);
  switch (sep) {
    case PrintSeparator::Semicolon: break;
    case PrintSeparator::EndOfLine: screen_.newLine(); break;
    case PrintSeparator::Comma: commaOnScreen(); break;
  }
}

void Console::commaOnScreen() {
  const int c = screen_.col() - 1;
  // A comma at the very start of a zone still moves a whole zone on; there
  // is no sixth zone, so from column 57 on the line ends instead.
  const int s = kZone - c % kZone;
  if (c + s + kZone <= Screen::kWidth) {
    for (int i = 0; i < s; ++i) screen_.put(U' ');
  } else {
    screen_.newLine();
  }
}

void Console::printToCard(std::string_view item, PrintSeparator sep) {
  if (!card_.keepsBytes()) return;
  check(card_.write(cardPlace_, item));
  switch (sep) {
    case PrintSeparator::Semicolon: break;
    case PrintSeparator::EndOfLine: check(card_.write(cardPlace_, "\r\n")); break;
    case PrintSeparator::Comma: {
      // The card file has no line width: a comma always pads to the next
      // zone, counted from the 8-bit file column.
      const int pad = kZone - card_.column() % kZone;
      check(card_.write(cardPlace_, kZoneOfBlanks.substr(0, static_cast<std::size_t>(pad))));
      break;
    }
  }
}

void Console::writeQuotedFields(std::span<const std::string_view> fields) {
  if (!card_.keepsBytes()) return;
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += '"';
    line += fields[i];
    line += '"';
  }
  line += "\r\n";
  check(card_.write(cardPlace_, line));
}

void Console::writePrompt(std::string_view prompt, bool questionMark) {
  screen_.putText(prompt);
  if (questionMark) {
    screen_.put(U'?');
    screen_.put(U' ');
  }
}

std::string Console::askText(std::string_view prompt, bool questionMark) {
  for (;;) {
    writePrompt(prompt, questionMark);
    takeFrame(FrameReason::Answer);
    if (auto answer = parseTextAnswer(readAnswer())) return *answer;
    screen_.newLine();
    printToScreen("Redo from start", PrintSeparator::EndOfLine);
  }
}

float Console::askNumber(std::string_view prompt, bool questionMark) {
  for (;;) {
    writePrompt(prompt, questionMark);
    takeFrame(FrameReason::Answer);
    const NumberAnswer answer = parseNumberAnswer(readAnswer());
    if (answer.status == NumberAnswer::Status::Ok) return answer.value;
    screen_.newLine();
    if (answer.status == NumberAnswer::Status::Overflow) {
      printToScreen("Overflow", PrintSeparator::EndOfLine);
    } else if (answer.status == NumberAnswer::Status::TypeMismatch) {
      printToScreen("Type mismatch", PrintSeparator::EndOfLine);
    }
    printToScreen("Redo from start", PrintSeparator::EndOfLine);
  }
}

namespace {

// Where an answer stands on the screen: it begins at the cursor left by the
// prompt and runs on into the rows below, 80 cells a row.
struct AnswerArea {
  int startRow;
  int startCol;  // 1 to 81; at 81 the first character goes to the next row

  int offset(std::size_t i) const { return startCol - 1 + static_cast<int>(i); }
  int rowOf(std::size_t i) const { return startRow + offset(i) / Screen::kWidth; }
  int colOf(std::size_t i) const { return offset(i) % Screen::kWidth + 1; }

  // The cursor for place i of an answer of `length` characters: on the
  // character at i, or just behind the last one (column 81 when that one
  // stands in column 80).
  std::pair<int, int> cursor(std::size_t i, std::size_t length) const {
    if (i < length) return {rowOf(i), colOf(i)};
    if (length == 0) return {startRow, startCol};
    return {rowOf(length - 1), colOf(length - 1) + 1};
  }
};

}  // namespace

void Console::drawAnswer(int startRow, int startCol, std::size_t oldLength,
                         const std::u32string& text, std::size_t cursor) {
  AnswerArea area{startRow, startCol};
  const std::size_t cells = std::max(oldLength, text.size());
  // Row by row: the answer's characters, then blanks where a longer one stood.
  // Measured: 3.6% fewer instructions on the scripted year than cell by cell.
  int row = area.rowOf(0);
  int col = area.colOf(0);
  for (std::size_t i = 0; i < cells;) {
    const std::size_t n = std::min(cells - i, static_cast<std::size_t>(Screen::kWidth + 1 - col));
    if (row >= 1 && row <= Screen::kOutputRows) {
      const std::size_t shown = i < text.size() ? std::min(n, text.size() - i) : 0;
      if (shown > 0) screen_.setRun(row, col, std::u32string_view(text.data() + i, shown));
      screen_.setRun(row, col + static_cast<int>(shown), kRowOfBlanks.substr(0, n - shown));
    }
    i += n;
    col = 1;
    ++row;
  }
  const auto [cursorRow, cursorCol] = area.cursor(cursor, text.size());
  screen_.moveCursor(cursorRow, cursorCol);
}

std::string Console::readAnswer() {
  // One editor for every answer, so that typing a name allocates nothing
  // once the first answers have grown its text (a simulated career-year of
  // stars: about 2,500 allocations fewer).
  LineEditor& editor = editor_;
  editor.clear();
  int startRow = screen_.row();
  const int startCol = screen_.col();
  std::size_t shown = 0;
  for (;;) {
    present();
    const Key key = nextKey(KeyWait::Answer);
    const bool atEnd = editor.cursor() == shown;
    const LineEditor::Result result = editor.apply(key);
    if (result == LineEditor::Result::Refused) seams_.display.bell();
    const std::u32string& text = editor.text();
    // The usual key: a character typed at the end, where the screen's cursor
    // stands on the answer's next cell. Only that cell changes, and the
    // cursor moves on by one. Measured (callgrind) against the answer drawn
    // again: 4.7% fewer instructions on the scripted year, 10% for zkp
    // simulate's stars.
    if (result == LineEditor::Result::Continue && atEnd && text.size() == shown + 1 &&
        editor.cursor() == text.size() && screen_.col() <= Screen::kWidth) {
      screen_.set(screen_.row(), screen_.col(), text.back());
      screen_.moveCursor(screen_.row(), screen_.col() + 1);
      shown = text.size();
      continue;
    }
    // An answer that runs past row 24 scrolls the output area up.
    AnswerArea area{startRow, startCol};
    while (!text.empty() && area.rowOf(text.size() - 1) > Screen::kOutputRows) {
      screen_.scrollUp();
      area.startRow = --startRow;
    }
    const std::size_t cursor = result == LineEditor::Result::Break ? text.size() : editor.cursor();
    drawAnswer(startRow, startCol, shown, text, cursor);
    shown = text.size();
    if (result == LineEditor::Result::Break) breakProgram();
    if (result == LineEditor::Result::Enter) {
      // Wherever the cursor stood, Enter goes to the row below the answer's
      // last character.
      const int lastRow = text.empty() ? startRow : area.rowOf(text.size() - 1);
      screen_.moveCursor(lastRow, 1);
      screen_.newLine();
      return encodeUtf8(text);
    }
  }
}

void Console::waitKey(KeyWait wait) {
  takeFrame(FrameReason::Key);
  present();
  nextKey(wait);
}

Key Console::nextKey(KeyWait wait) {
  if (seams_.keyWaits != nullptr) seams_.keyWaits->keyWaitBegins(wait);
  const Key key = seams_.keyboard.next();
  if (key.isNone()) {
    // The input has ended: the program ends as endProgram ends it.
    if (ending_) throw ProgramEnd{};
    endCause_ = EndCause::InputEnded;
    endProgram();
  }
  return key;
}

void Console::present() { seams_.display.present(screen_); }

void Console::takeFrame(FrameReason reason) {
  if (seams_.frames != nullptr) seams_.frames->frame(screen_, reason);
}

void Console::takeEndFrame() {
  takeFrame(FrameReason::End);
  present();
}

void Console::openCard() { check(card_.open(cardPlace_)); }

void Console::closeCard() { check(card_.close(cardPlace_)); }

void Console::check(CardFault result) {
  if (result != CardFault::None) fault(result);
}

void Console::endProgram() {
  ending_ = true;
  if (endCause_ == EndCause::None) endCause_ = EndCause::Program;
  check(card_.close(cardPlace_));
  throw ProgramEnd{};
}

void Console::breakProgram() {
  ending_ = true;
  endCause_ = EndCause::Break;
  screen_.putText("*Break*");
  check(card_.close(cardPlace_));
  closingKeyWait();
}

void Console::fault(CardFault f) {
  ending_ = true;
  endCause_ = EndCause::Fault;
  card_.abandon(cardPlace_);
  screen_.newLine();
  std::string line(cardFaultMessage(f));
  line += " in ";
  line += cardPlaceName(cardPlace_);
  printToScreen(line, PrintSeparator::Semicolon);
  closingKeyWait();
}

void Console::closingKeyWait() {
  screen_.newLine();
  printToScreen("Hit any key to return to system", PrintSeparator::Semicolon);
  seams_.keyboard.discardTypeAhead();
  takeFrame(FrameReason::Key);
  present();
  if (seams_.keyWaits != nullptr) seams_.keyWaits->keyWaitBegins(KeyWait::Screen);
  seams_.keyboard.next();
  screen_.newLine();
  throw ProgramEnd{};
}

}  // namespace zkp
