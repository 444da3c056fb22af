/*
 * Runs a table of texts through appendJsonString and compares the whole output.
 */
#include "console/json_string.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zkp {
namespace {

TEST(JsonStringTest, EscapesQuotesBackslashesAndControlBytesAndKeepsUtf8) {
  // The texts are std::string so that the last one can hold a zero byte: its given length of 3
  // keeps the b after it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"\x1b[2J\r\n\a\t", "\"\\u001b[2J\\u000d\\u000a\\u0007\\u0009\""},
      {"\x7f", "\"\\u007f\""},
      {"Jos\xC3\xA9", "\"Jos\xC3\xA9\""},
      {"", "\"\""},
      {std::string("a\0b", 3), "\"a\\u0000b\""},
  };
  for (const auto& [text, json] : cases) {
    std::string out = "x";  // appended to what is there
    appendJsonString(out, text);
    EXPECT_EQ(out, "x" + json) << text;
  }
}

}  // namespace
}  // namespace zkp
