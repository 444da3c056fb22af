/*
 * Checks diagnosticText against a table of whole lines: printable text that must pass unchanged,
 * control bytes, hidden Unicode characters, and malformed UTF-8 that must come out byte by byte.
 */
#include "platform/diagnostic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zkp {
namespace {

// Holds std::string rather than char pointers, so that an input can contain a NUL byte.
struct Case {
  std::string in;
  std::string out;
};

// Some literals are split in two because a hex escape takes every hex digit after it: "\x9b"
// followed directly by "31m" would read as one longer escape.
TEST(DiagnosticTextTest, EveryByteThatIsNotPrintableUtf8IsShownAsAnEscape) {
  // clang-format off
  const std::vector<Case> cases = {
      {"zkp: keys.txt: fine", "zkp: keys.txt: fine"},
      {"caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80"},
      {"\x1b]0;owned\x07", "\\e]0;owned\\x07"},
      {"\x1b[2J", "\\e[2J"},
      {"a\tb\nc\rd\x7f", "a\\x09b\\x0ac\\x0dd\\x7f"},
      {std::string("nul\0!", 5), "nul\\x00!"},
      {"\xc2\x9b" "31m", "\\u009b31m"},                       // C1 CSI
      {"abc\xe2\x80\xae" "txt.exe", "abc\\u202etxt.exe"},     // right-to-left override
      {"\xe2\x81\xa6\xe2\x80\x8b\xef\xbb\xbf\xe2\x80\xa8", "\\u2066\\u200b\\ufeff\\u2028"},
      {"\xd8\x9c", "\\u061c"},
      {"\xff\xfe", "\\xff\\xfe"},                             // no UTF-8
      {"\xc3", "\\xc3"},                                      // cut short
      {"\xc0\xaf", "\\xc0\\xaf"},                             // overlong
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                    // a surrogate
      {"\xe2\x80", "\\xe2\\x80"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(diagnosticText(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace zkp
