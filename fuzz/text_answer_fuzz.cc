// Text answers: any line, with quotes, commas and blanks anywhere, is taken
// apart without a crash and as the rules say (checked against a reference
// written as a scan over the whole line); and on the console a refused
// answer always brings "Redo from start" and the prompt again.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/answer.h"
#include "console/char_width.h"
#include "console/utf8.h"
#include "fuzz/fuzz_check.h"
#include "tests/fakes.h"

namespace zkp::fuzz {
namespace {

bool isLeadBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The rules as a single left-to-right scan with a state, rather than the
// searches of the console's own parser.
std::optional<std::string> referenceText(std::string_view line) {
  enum class State { Lead, Quoted, AfterQuote, Plain } state = State::Lead;
  std::string answer;
  std::size_t plainBlanks = 0;  // blanks at the end of a plain answer so far
  for (char c : line) {
    switch (state) {
      case State::Lead:
        if (isLeadBlank(c)) break;
        if (c == '"') {
          state = State::Quoted;
          break;
        }
        state = State::Plain;
        [[fallthrough]];
      case State::Plain:
        if (c == ',') return std::nullopt;
        answer += c;
        plainBlanks = c == ' ' ? plainBlanks + 1 : 0;
        break;
      case State::Quoted:
        if (c == '"') {
          state = State::AfterQuote;
        } else {
          answer += c;
        }
        break;
      case State::AfterQuote:
        if (!isLeadBlank(c)) return std::nullopt;
        break;
    }
  }
  if (state == State::Plain) answer.resize(answer.size() - plainBlanks);
  return answer;
}

void checkParse(std::string_view line) {
  const std::optional<std::string> got = parseTextAnswer(line);
  const std::optional<std::string> want = referenceText(line);
  check(got.has_value() == want.has_value(), "accepted and refused differ from the reference");
  if (got) check(*got == *want, "the answer differs from the reference");
}

// Types the answer at a "Name" prompt, then "x" in case it is refused; the
// screen must show "Redo from start" exactly when the answer is refused.
void checkConsole(std::string_view bytes) {
  std::u32string typed;
  for (char32_t c : decodeUtf8(bytes)) {
    if (isSingleCell(c) && typed.size() < 255) typed += c;
  }
  testing::FakeConsole io;
  io.keyboard.type(typed + U"\nx\n");
  const std::optional<std::string> want = parseTextAnswer(encodeUtf8(typed));
  const std::string got = io.console.askText("Name");
  const Screen& screen = io.console.screen();
  checkCursor(screen);
  const int lastRow = 1 + static_cast<int>(6 + typed.size() - 1) / Screen::kWidth;
  if (want) {
    check(got == *want, "askText gave another answer than the parse");
    check(io.keyboard.keys.size() == 2, "an accepted answer was asked again");
    check(screen.row() == lastRow + 1 && screen.col() == 1, "Enter left the cursor elsewhere");
    return;
  }
  check(got == "x" && io.keyboard.keys.empty(), "a refused answer was not asked again");
  check(screen.rowText(lastRow + 1).empty(), "no empty row under a refused answer");
  check(screen.rowText(lastRow + 2) == "Redo from start", "no Redo from start row");
  check(screen.rowText(lastRow + 3) == "Name? x", "the prompt is not asked again");
}

}  // namespace
}  // namespace zkp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  zkp::fuzz::checkParse(line);
  zkp::fuzz::checkConsole(line);
  return 0;
}
