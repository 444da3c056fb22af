#include "console/answer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "console/decimal_value.h"

namespace zkp {
namespace {

using Status = NumberAnswer::Status;

bool isTextLeadBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Blanks inside a number answer: skipped wherever they stand.
bool isNumberBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool onlyBlanksFrom(std::string_view s, std::size_t i) {
  for (; i < s.size(); ++i) {
    if (!isNumberBlank(s[i])) return false;
  }
  return true;
}

NumberAnswer ok(float value) { return {Status::Ok, value}; }

int hexDigit(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "&H1F", "&O17" or "&17": an unsigned 32-bit whole number, no blanks
// inside, nothing but blanks after it. `at` is the place of the "&".
NumberAnswer parseAmpersandForm(std::string_view s, std::size_t at) {
  std::size_t i = at + 1;
  int base = 8;
  if (i < s.size() && (s[i] == 'H' || s[i] == 'h')) {
    base = 16, ++i;
  } else if (i < s.size() && (s[i] == 'O' || s[i] == 'o')) {
    ++i;
  }
  std::uint64_t value = 0;
  bool overflow = false;
  for (; i < s.size(); ++i) {
    const int d = base == 16 ? hexDigit(s[i]) : (s[i] >= '0' && s[i] <= '7' ? s[i] - '0' : -1);
    if (d < 0) break;
    value = value * base + d;
    if (value > UINT32_MAX) overflow = true, value = UINT32_MAX;
  }
  if (!onlyBlanksFrom(s, i)) return {Status::Unacceptable};
  if (overflow) return {Status::Overflow};
  return ok(static_cast<float>(value));
}

// The decimal form with every blank taken out, split into its parts.
struct DecimalText {
  bool negative = false;
  std::string mantissa;  // digits and at most one point
  bool hasPoint = false;
  bool hasExponent = false;
  bool exponentNegative = false;
  std::string exponent;  // digits only; none reads as exponent 0
  char typeMark = 0;     // '#', '!', '%', '&' or 0
};

std::optional<DecimalText> splitDecimal(const std::string& s) {
  DecimalText t;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    t.negative = s[i++] == '-';
    // "&H", "&O" and "&" forms are unsigned: a sign before one is refused.
    if (i < s.size() && s[i] == '&') return std::nullopt;
  }
  for (; i < s.size() && (isDigit(s[i]) || (s[i] == '.' && !t.hasPoint)); ++i) {
    t.hasPoint = t.hasPoint || s[i] == '.';
    t.mantissa += s[i];
  }
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    t.hasExponent = true;
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) t.exponentNegative = s[i++] == '-';
    for (; i < s.size() && isDigit(s[i]); ++i) t.exponent += s[i];
  }
  if (i < s.size() && (s[i] == '#' || s[i] == '!' || s[i] == '%' || s[i] == '&')) {
    t.typeMark = s[i++];
  }
  if (i != s.size()) return std::nullopt;
  return t;
}

// The value rounded to single precision; nullopt when it is too large.
std::optional<float> decimalValue(const DecimalText& t) {
  long exponent = 0;
  for (char c : t.exponent) exponent = exponent < 100000000 ? exponent * 10 + (c - '0') : exponent;
  if (t.exponentNegative) exponent = -exponent;
  const DecimalValue d = roundDecimal(t.mantissa, exponent, kSingle);
  if (d.fit == DecimalValue::Fit::Overflow) return std::nullopt;
  // Below the smallest denormal the value underflows to zero.
  if (d.fit == DecimalValue::Fit::Underflow || d.value == 0) return 0.0f;
  const auto value = static_cast<float>(d.value);
  return t.negative ? -value : value;
}

// The "&" mark: a whole number written in digits only, within 32 bits signed.
NumberAnswer checkLongMark(const DecimalText& t, float value) {
  if (t.hasPoint || t.hasExponent) {
    if (value < -2147483648.0f || value >= 2147483648.0f) return {Status::Overflow};
    return {Status::TypeMismatch};
  }
  std::uint64_t magnitude = 0;
  for (char c : t.mantissa) {
    magnitude = std::min<std::uint64_t>(magnitude * 10 + (c - '0'), 1ULL << 32);
  }
  if (magnitude > (t.negative ? 2147483648ULL : 2147483647ULL)) return {Status::Overflow};
  return ok(value);
}

NumberAnswer parseDecimal(std::string_view line) {
  std::string s;
  for (char c : line) {
    if (!isNumberBlank(c)) s += c;
  }
  const std::optional<DecimalText> t = splitDecimal(s);
  if (!t) return {Status::Unacceptable};
  const std::optional<float> value = decimalValue(*t);
  if (!value) return {Status::Overflow};
  if (t->typeMark == '&') return checkLongMark(*t, *value);
  if (t->typeMark == '%') {
    const bool whole = std::trunc(*value) == *value;
    if (!whole || *value < -32768.0f || *value > 32767.0f) return {Status::TypeMismatch};
  }
  return ok(*value);
}

}  // namespace

std::optional<std::string> parseTextAnswer(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && isTextLeadBlank(line[i])) ++i;
  if (i < line.size() && line[i] == '"') {
    const std::size_t close = line.find('"', i + 1);
    if (close == std::string_view::npos) return std::string(line.substr(i + 1));
    for (std::size_t k = close + 1; k < line.size(); ++k) {
      if (!isTextLeadBlank(line[k])) return std::nullopt;
    }
    return std::string(line.substr(i + 1, close - i - 1));
  }
  std::string_view rest = line.substr(i);
  if (rest.find(',') != std::string_view::npos) return std::nullopt;
  // Only blanks are trimmed at the end; a trailing tab stays in the answer.
  const std::size_t last = rest.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? "" : rest.substr(0, last + 1));
}

NumberAnswer parseNumberAnswer(std::string_view line) {
  for (char c : line) {
    if (static_cast<unsigned char>(c) >= 0x80) return {Status::Unacceptable};
  }
  std::size_t first = 0;
  while (first < line.size() && isNumberBlank(line[first])) ++first;
  if (first < line.size() && line[first] == '&') return parseAmpersandForm(line, first);
  return parseDecimal(line);
}

}  // namespace zkp
