/*
 * Feeds typed lines to parseTextAnswer and parseNumberAnswer and compares the results with tables
 * of expected ones. Lines that must be accepted are tested apart from those that must be refused,
 * since an accepted line also has a text or a value to compare. Rows share no state, and each puts
 * its line into the failure trace.
 */
#include "console/answer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <string>

namespace zkp {
namespace {

using Status = NumberAnswer::Status;

// An empty or blank line is an answer, the empty text, and not a refusal. Quotes decide what is
// kept: blanks inside them stay, and a tab after the closing quote is dropped, while a tab at the
// end of an unquoted answer is part of it.
TEST(ParseTextAnswerTest, TakesTheAnswerApart) {
  // clang-format off
  const struct {
    const char* line;
    const char* answer;
  } cases[] = {
      {"", ""},
      {"    ", ""},
      {"  Iron Duke  ", "Iron Duke"},
      {"\t\n Duke", "Duke"},
      {"MiXeD  case inside", "MiXeD  case inside"},
      {"Name\t", "Name\t"},  // only blanks are trimmed at the end
      {"Name\t  ", "Name\t"},
      {"ab\"cd", "ab\"cd"},  // a quote that does not lead is plain text
      {"Se\xC3\xB1or", "Se\xC3\xB1or"},
      {"\"a, b\"", "a, b"},
      {"  \"  padded  \"  \t", "  padded  "},
      {"\"\"", ""},
      {"\"open, to the end  ", "open, to the end  "},
      {"\"", ""},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<std::string> answer = parseTextAnswer(c.line);
    // An assertion, as the next line dereferences the optional; the first refused row ends the
    // test.
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, c.answer);
  }
}

// A comma refuses an unquoted answer even with nothing before or after it. Doubled quotes are no
// escape: in "x""y" the answer closes after x, and the next quote is stray text.
TEST(ParseTextAnswerTest, RefusesASecondAnswerOrTextAfterTheQuote) {
  const char* lines[] = {"a,b", "Duke,", ",", "  ,x", "\"x\" y", "\"x\",", "\"x\"\"y\""};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(parseTextAnswer(line).has_value());
  }
}

// Shared by the three tests of accepted numbers. Braces take a whole-number constant for the float
// only when it converts exactly, so rows give the value already rounded.
struct NumberCase {
  const char* line;
  float value;
};

// Blanks drop out anywhere in a decimal number, so "1 2" reads as 12. 16777217 is 2^24 + 1,
// halfway between two floats, and rounds to the even one, 16777216.
TEST(ParseNumberAnswerTest, ReadsDecimalNumbers) {
  // clang-format off
  const NumberCase cases[] = {
      {"", 0},
      {"   ", 0},
      {"1 2", 12},
      {" 7 ", 7},
      {"\t7\r\n", 7},
      {"-5", -5},
      {"+5", 5},
      {"- 1 . 5", -1.5f},
      {"3.25", 3.25f},
      {".5", 0.5f},
      {"5.", 5},
      {"-0", 0},
      {"-", 0},  // no digits at all read as 0
      {".", 0},
      {"0.1", 0.1f},
      {"16777217", 16777216},  // rounded to single precision
      {"00000000000000000000000000000000000000001", 1},
  };
  // clang-format on
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.line);
    const NumberAnswer a = parseNumberAnswer(c.line);
    ASSERT_EQ(a.status, Status::Ok);
    // Zeros of either sign compare equal, so the "-0" row does not settle the sign of the result.
    EXPECT_EQ(a.value, c.value);
  }
}

// A zero before the exponent stays 0 however large the exponent is. The "&" range is judged before
// rounding: 2147483647& is accepted though its float is 2147483648, while 2147483648& overflows in
// the last test.
TEST(ParseNumberAnswerTest, ReadsExponentsAndTypeMarks) {
  // clang-format off
  const NumberCase cases[] = {
      {"1e3", 1000},
      {"1E+3", 1000},
      {"2.5e-1", 0.25f},
      {"1d2", 100},
      {"1D-2", 0.01f},
      {"1 e 2", 100},
      {"1e", 1},  // an exponent letter without digits is exponent 0
      {"1E-", 1},
      {"e5", 0},
      {"0e99999999999999999999", 0},
      {"3.4028235e38", FLT_MAX},
      {"1e-45", std::numeric_limits<float>::denorm_min()},
      {"1e-50", 0},  // underflows quietly
      {"1e-99999999999999999999", 0},
      {"5#", 5},
      {"5!", 5},
      {"2.5#", 2.5f},
      {"5%", 5},
      {"1.0%", 1},
      {"32767%", 32767},
      {"-32768%", -32768},
      {"5&", 5},
      {"-5 &", -5},
      {"2147483647&", 2147483648.0f},
      {"-2147483648&", -2147483648.0f},
      {"%", 0},
  };
  // clang-format on
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.line);
    const NumberAnswer a = parseNumberAnswer(c.line);
    ASSERT_EQ(a.status, Status::Ok);
    EXPECT_EQ(a.value, c.value);
  }
}

// Without a letter "&" means octal, so &17 is 8 + 7 = 15. Values are unsigned: &HFFFFFFFF is
// 4294967295, rounded to the float 4294967296, and not -1. Leading zeros do not count towards the
// limit.
TEST(ParseNumberAnswerTest, ReadsHexAndOctalWholeNumbers) {
  // clang-format off
  const NumberCase cases[] = {
      {"&H1F", 31},
      {"&hff", 255},
      {"  &HfF  ", 255},
      {"&O17", 15},
      {"&o17", 15},
      {"&17", 15},
      {"&", 0},
      {"&H", 0},
      {"&O", 0},
      {"&H00000000000010", 16},
      {"&HFFFFFFFF", 4294967296.0f},
      {"&O37777777777", 4294967296.0f},
  };
  // clang-format on
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.line);
    const NumberAnswer a = parseNumberAnswer(c.line);
    ASSERT_EQ(a.status, Status::Ok);
    EXPECT_EQ(a.value, c.value);
  }
}

// Blanks that a decimal number ignores are refused within the "&" forms, though the earlier test
// allows them around the whole.
TEST(ParseNumberAnswerTest, RefusesLinesThatAreNotOneNumber) {
  // clang-format off
  const char* lines[] = {
      "5x", "abc", "1,2", "--5", "+-5", "1.2.3", "1e5e5", "1e+-5", "5%%",
      // The no-break space is split from the 5 so that the hex escape ends.
      "5%x", "5 5%5", "\x01", "5\xC3\xA9", "\xC2\xA0" "5",  // NOLINT(bugprone-suspicious-missing-comma)
      // No blanks inside the "&" forms, and no sign before them.
      "&H 1F", "& H1", "&H1 F", "&H1G", "&8", "&O8", "&H1F%",
      "-&H1", "+&O7", "- &H1", "-&", "-&17",
  };
  // clang-format on
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    EXPECT_EQ(parseNumberAnswer(line).status, Status::Unacceptable);
  }
}

// 3.4028236e38 lies just past the point up to which values still round to FLT_MAX. The marks
// differ: 32768% is a type mismatch but 2147483648& an overflow, and 1.0% is accepted where 1.0&
// is not.
TEST(ParseNumberAnswerTest, GivesAReasonForValuesItCannotCarry) {
  // clang-format off
  const struct {
    // An owning string, because the row of 41 nines is built at run time.
    std::string line;
    Status status;
  } cases[] = {
      {std::string(41, '9'), Status::Overflow},
      {"1e39", Status::Overflow},
      {"-1e39", Status::Overflow},
      {"3.4028236e38", Status::Overflow},
      {"1e99999999999999999999", Status::Overflow},
      {"&H100000000", Status::Overflow},
      {"&O40000000000", Status::Overflow},
      {"2147483648&", Status::Overflow},
      {"-2147483649&", Status::Overflow},
      {"99999999999999999999&", Status::Overflow},
      // Overflow is judged before the type mark.
      {"1e10&", Status::Overflow},
      {"1e39%", Status::Overflow},
      {"1.5%", Status::TypeMismatch},
      {"32768%", Status::TypeMismatch},
      {"-32769%", Status::TypeMismatch},
      {"1.0&", Status::TypeMismatch},
      {"1e2&", Status::TypeMismatch},
      {"2.5&", Status::TypeMismatch},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(parseNumberAnswer(c.line).status, c.status);
  }
}

}  // namespace
}  // namespace zkp
