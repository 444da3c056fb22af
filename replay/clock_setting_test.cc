/*
 * Runs parseClockSetting and clockSettingText over tables of texts: good ones against the setting
 * they stand for, settings to text and back, and malformed ones that must give nullopt.
 */
#include "replay/clock_setting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace zkp {
namespace {

struct ValidCase {
  std::string_view text;
  ScriptClockSetting setting;
};

TEST(ClockSettingTest, ReadsStartAndStep) {
  // A time without a step reads as step 0, and leading zeros in the step do not count, so +0042 is
  // 42.
  const std::vector<ValidCase> cases = {
      {"12:00:00.00", {{12, 0, 0, 0}, 0}},
      {"00:00:00.00+0", {{0, 0, 0, 0}, 0}},
      {"23:59:59.99+1", {{23, 59, 59, 99}, 1}},
      {"07:05:09.03+8640000", {{7, 5, 9, 3}, 8640000}},
      {"01:02:03.04+0042", {{1, 2, 3, 4}, 42}},
      {"10:00:00.00+9223372036854775807",
       {{10, 0, 0, 0}, std::numeric_limits<std::int64_t>::max()}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseClockSetting(c.text), c.setting) << c.text;
  }
}

TEST(ClockSettingTest, TextReadsBackAsTheSameSetting) {
  // Each text here has its step in the shortest form, since that is what clockSettingText writes.
  // "12:00:00.00" or a step of +0042 would parse but not come back as the same text.
  const std::vector<ValidCase> cases = {
      {"00:00:00.00+0", {{0, 0, 0, 0}, 0}},
      {"07:05:09.03+42", {{7, 5, 9, 3}, 42}},
      {"23:59:59.99+9223372036854775807",
       {{23, 59, 59, 99}, std::numeric_limits<std::int64_t>::max()}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(clockSettingText(c.setting), c.text);
    EXPECT_EQ(parseClockSetting(clockSettingText(c.setting)), c.setting) << c.text;
  }
}

TEST(ClockSettingTest, RejectsAnythingMalformed) {
  // "12:00:00.000" passes as a time in its first 11 characters and fails on the "0" left over,
  // which is not a '+'. The step 9223372036854775808 is one more than an int64_t holds.
  const std::vector<std::string_view> cases = {
      "",
      "12:00:00",
      "12:00:00.0",
      "12:00:00.000",
      "1:00:00.00",
      "12:0:00.00",
      "24:00:00.00",
      "12:60:00.00",
      "12:00:60.00",
      "ab:cd:ef.gh",
      "12-00-00.00",
      "12:00:00,00",
      " 12:00:00.00",
      "12:00:00.00 ",
      "12:00:00.00+",
      "12:00:00.00-5",
      "12:00:00.00+-5",
      "12:00:00.00++5",
      "12:00:00.00+ 5",
      "12:00:00.00+1.5",
      "12:00:00.00+5x",
      "12:00:00.00+9223372036854775808",
      "+5",
  };
  for (const auto text : cases) {
    EXPECT_EQ(parseClockSetting(text), std::nullopt) << "'" << text << "'";
  }
}

}  // namespace
}  // namespace zkp
