#include "console/utf8.h"

#include <gtest/gtest.h>

namespace zkp {
namespace {

TEST(Utf8Test, RoundTripsCodePointsOfEveryLength) {
  const std::u32string text = U"a\u00e9\u20ac\U0001F600";
  const std::string bytes = encodeUtf8(text);
  EXPECT_EQ(bytes, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(decodeUtf8(bytes), text);
  EXPECT_TRUE(isValidUtf8(bytes));
}

TEST(Utf8Test, InvalidBytesBecomeReplacementCharacters) {
  struct Case {
    const char* bytes;
    std::u32string decoded;
  } cases[] = {
      {"\xFF", U"\uFFFD"},
      {"a\xC3", U"a\uFFFD"},                    // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xE2\x82", U"\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(decodeUtf8(c.bytes), c.decoded);
    EXPECT_EQ(codePointCount(c.bytes), c.decoded.size());
    EXPECT_FALSE(isValidUtf8(c.bytes));
  }
}

TEST(Utf8Test, CountFindsAMultiByteCharacterWhereverItStands) {
  // The count looks at plain ASCII eight bytes at a time: an é in any place
  // of a word, across two words or in the bytes after the last whole word
  // must still count as one.
  for (std::size_t length = 2; length <= 20; ++length) {
    for (std::size_t at = 0; at + 1 < length; ++at) {
      std::string bytes(length, 'a');
      bytes.replace(at, 2, "\xC3\xA9");
      SCOPED_TRACE(testing::Message() << "length " << length << ", at " << at);
      EXPECT_EQ(codePointCount(bytes), length - 1);
      EXPECT_EQ(decodeUtf8(bytes).size(), length - 1);
    }
    EXPECT_EQ(codePointCount(std::string(length, 'a')), length);
  }
}

}  // namespace
}  // namespace zkp
