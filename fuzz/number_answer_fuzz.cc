// Number answers: any line is taken apart without a crash; an accepted
// answer has the value that the rules give, checked against a reference
// built on strtof; and on the console a refused answer always brings
// "Redo from start" and the prompt again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

using Status = NumberAnswer::Status;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal form's parts, from a hand-written scan of the line with its
// blanks taken out.
struct Decimal {
  bool negative = false;
  std::string mantissa;  // digits and at most one point
  bool point = false;
  bool exponentLetter = false;
  std::string exponent;  // its sign and digits
  char mark = 0;         // '#', '!', '%', '&' or none
};

// nullopt when the text is not of the decimal form at all.
std::optional<Decimal> scanDecimal(const std::string& s) {
  Decimal d;
  std::size_t i = 0;
  d.negative = i < s.size() && s[i] == '-';
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  while (i < s.size() && (isDigit(s[i]) || (s[i] == '.' && !d.point))) {
    d.point = d.point || s[i] == '.';
    d.mantissa += s[i++];
  }
  if (i < s.size() && std::string_view("EeDd").find(s[i]) != std::string_view::npos) {
    d.exponentLetter = true;
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) d.exponent += s[i++];
    while (i < s.size() && isDigit(s[i])) d.exponent += s[i++];
  }
  if (i < s.size() && std::string_view("#!%&").find(s[i]) != std::string_view::npos) {
    d.mark = s[i++];
  }
  if (i != s.size()) return std::nullopt;
  return d;
}

// The answer the rules give for the decimal form, the value from strtof,
// which rounds the decimal text to the nearest single-precision value.
NumberAnswer judgeDecimal(const Decimal& d) {
  float value = 0;
  if (d.mantissa.find_first_of("0123456789") != std::string::npos) {
    std::string c = (d.negative ? "-" : "") + d.mantissa;
    if (d.exponent.find_first_of("0123456789") != std::string::npos) c += "e" + d.exponent;
    char* end = nullptr;
    value = std::strtof(c.c_str(), &end);
    check(*end == '\0', "reference: strtof did not read the whole text");
    if (std::isinf(value)) return {Status::Overflow};
  }
  if (d.mark == '%' && (std::trunc(value) != value || value < -32768.0f || value > 32767.0f)) {
    return {Status::TypeMismatch};
  }
  if (d.mark == '&') {
    // A long whole number: digits only, within 32 bits signed.
    if (d.point || d.exponentLetter) {
      const bool fits = value >= -2147483648.0f && value < 2147483648.0f;
      return {fits ? Status::TypeMismatch : Status::Overflow};
    }
    const double whole = std::strtod(d.mantissa.empty() ? "0" : d.mantissa.c_str(), nullptr);
    if (whole > (d.negative ? 2147483648.0 : 2147483647.0)) return {Status::Overflow};
  }
  return {Status::Ok, value};
}

std::optional<NumberAnswer> referenceDecimal(const std::string& s) {
  // A sign straight before "&" reads as a signed "&" form, which is
  // refused: "-&" is not "-" with the type mark "&".
  if (s.size() >= 2 && (s[0] == '+' || s[0] == '-') && s[1] == '&') {
    return NumberAnswer{Status::Unacceptable};
  }
  const std::optional<Decimal> d = scanDecimal(s);
  if (!d) return std::nullopt;
  return judgeDecimal(*d);
}

// "&H" and "&O" forms: the line with its outer blanks taken off, nothing
// inside; an unsigned 32-bit value from strtoull.
std::optional<NumberAnswer> referenceAmpersand(std::string_view line) {
  while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
  if (line.empty() || line[0] != '&') return std::nullopt;
  line.remove_prefix(1);
  int base = 8;
  if (!line.empty() && (line[0] == 'H' || line[0] == 'h')) {
    base = 16, line.remove_prefix(1);
  } else if (!line.empty() && (line[0] == 'O' || line[0] == 'o')) {
    line.remove_prefix(1);
  }
  const std::string_view digits = base == 16 ? "0123456789abcdefABCDEF" : "01234567";
  if (line.find_first_not_of(digits) != std::string_view::npos) return std::nullopt;
  // Leading zeros never overflow; past eleven significant digits any value does.
  const std::size_t lead = line.find_first_not_of('0');
  const std::string_view significant = lead == std::string_view::npos ? "" : line.substr(lead);
  if (significant.size() > 11) return NumberAnswer{Status::Overflow};
  const unsigned long long value =
      significant.empty() ? 0 : std::strtoull(std::string(significant).c_str(), nullptr, base);
  if (value > UINT32_MAX) return NumberAnswer{Status::Overflow};
  return NumberAnswer{Status::Ok, static_cast<float>(value)};
}

void checkParse(std::string_view line) {
  const NumberAnswer got = parseNumberAnswer(line);
  std::string cleaned;
  for (char c : line) {
    if (!isBlank(c)) cleaned += c;
  }
  std::optional<NumberAnswer> want = referenceAmpersand(line);
  if (!want) want = referenceDecimal(cleaned);
  if (!want) {
    check(got.status == Status::Unacceptable, "a line of no number form was accepted");
    return;
  }
  check(got.status == want->status, "the answer's status differs from the reference");
  if (got.status == Status::Ok) check(got.value == want->value, "the value differs from strtof");
}

// The answer as the line editor takes it: single-cell characters only, at
// most 255 of them.
std::u32string typeable(std::string_view bytes) {
  std::u32string typed;
  for (char32_t c : decodeUtf8(bytes)) {
    if (isSingleCell(c) && typed.size() < 255) typed += c;
  }
  return typed;
}

// Types the answer at a "Number" prompt on a cleared screen, then "0" in
// case it is refused, and checks the screen: the answer after the prompt,
// then an empty row, the reason, "Redo from start" and the prompt again.
void checkConsole(const std::u32string& typed) {
  testing::FakeConsole io;
  io.keyboard.type(typed + U"\n0\n");
  const NumberAnswer want = parseNumberAnswer(encodeUtf8(typed));
  const float got = io.console.askNumber("Number");
  const Screen& screen = io.console.screen();
  checkCursor(screen);

  const std::u32string shown = U"Number? " + typed;
  const int lastRow = 1 + static_cast<int>(shown.size() - 1) / Screen::kWidth;
  for (int i = 0; i < lastRow * Screen::kWidth; ++i) {
    const char32_t cell = screen.at(1 + i / Screen::kWidth, 1 + i % Screen::kWidth);
    const std::size_t at = static_cast<std::size_t>(i);
    check(cell == (at < shown.size() ? shown[at] : U' '), "the answer is not shown as typed");
  }
  int row = lastRow + 1;
  if (want.status == Status::Ok) {
    check(got == want.value, "askNumber gave another value than the parse");
    check(io.keyboard.keys.size() == 2, "an accepted answer was asked again");
    check(screen.row() == row && screen.col() == 1, "Enter left the cursor elsewhere");
    check(screen.rowText(row).empty(), "something follows an accepted answer");
    return;
  }
  check(got == 0 && io.keyboard.keys.empty(), "a refused answer was not asked again");
  check(screen.rowText(row++).empty(), "no empty row under a refused answer");
  if (want.status == Status::Overflow)
    check(screen.rowText(row++) == "Overflow", "no Overflow row");
  if (want.status == Status::TypeMismatch) {
    check(screen.rowText(row++) == "Type mismatch", "no Type mismatch row");
  }
  check(screen.rowText(row++) == "Redo from start", "no Redo from start row");
  check(screen.rowText(row) == "Number? 0", "the prompt is not asked again");
}

}  // namespace
}  // namespace zkp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  zkp::fuzz::checkParse(line);
  zkp::fuzz::checkConsole(zkp::fuzz::typeable(line));
  return 0;
}
