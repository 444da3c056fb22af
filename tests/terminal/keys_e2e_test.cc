// Key decoding under each TERM: the bytes a terminal of that kind sends,
// typed into a probe that shows every key it is given. Each key must come
// out as exactly one key, however many bytes it took.

#include <span>
#include <string>
#include <vector>

#include "tests/terminal/e2e_support.h"

namespace zkp::testing {
namespace {

struct KeyCase {
  const char* bytes;
  const char* shown;  // as the probe names the key
};

// What every terminal sends alike.
// clang-format off
const KeyCase kEveryTerminal[] = {
    {"a", "Char 97"},          {"é", "Char 233"},         {"€", "Char 8364"},
    {"\r", "Enter"},           {"\t", "Tab"},             {"\177", "Backspace"},
    {"\010", "Ctrl+H"},        {"\003", "Ctrl+C"},        {"\002", "Ctrl+B"},
    {"\006", "Ctrl+F"},        {"\013", "Ctrl+K"},        {"\016", "Ctrl+N"},
    {"\005", "Ctrl+E"},        {"\025", "Ctrl+U"},        {"\022", "Ctrl+R"},
    {"\033", "Esc"},           {"\033[2~", "Ins"},        {"\033[3~", "Del"},
    {"\033[5~", "PageUp"},     {"\033[6~", "PageDown"},   {"\033[1~", "Home"},
    {"\033[4~", "End"},        {"\033[17~", "F6"},        {"\033[18~", "F7"},
    {"\033[19~", "F8"},        {"\033[20~", "F9"},        {"\033[21~", "F10"},
    {"\033[23~", "F11"},       {"\033[24~", "F12"},
    // Sequences no key of the game has: one key that means nothing.
    {"\033[99~", "Other"},     {"\033[1;2A", "Other"},    {"\033[1;6D", "Other"},
};
// clang-format on

// xterm in both cursor modes, and the keys of rxvt and PuTTY that differ.
// clang-format off
const KeyCase kXterm[] = {
    {"\033OA", "Up"},          {"\033OB", "Down"},        {"\033OC", "Right"},
    {"\033OD", "Left"},        {"\033[A", "Up"},          {"\033[D", "Left"},
    {"\033OH", "Home"},        {"\033OF", "End"},         {"\033[H", "Home"},
    {"\033[F", "End"},         {"\033[1;5D", "CtrlLeft"}, {"\033[1;5C", "CtrlRight"},
    {"\033[1;5F", "CtrlEnd"},  {"\033OP", "F1"},          {"\033OQ", "F2"},
    {"\033OR", "F3"},          {"\033OS", "F4"},          {"\033[15~", "F5"},
    {"\033[7~", "Home"},       {"\033[8~", "End"},        {"\033Od", "CtrlLeft"},
    {"\033Oc", "CtrlRight"},   {"\033[8^", "CtrlEnd"},    {"\033[11~", "F1"},
};
// clang-format on

// tmux sends xterm's cursor and function keys, Home and End as ESC [1~ and
// ESC [4~ (among the keys of every terminal).
// clang-format off
const KeyCase kTmux[] = {
    {"\033OA", "Up"},          {"\033OD", "Left"},        {"\033[B", "Down"},
    {"\033[C", "Right"},       {"\033[1;5D", "CtrlLeft"}, {"\033[1;5C", "CtrlRight"},
    {"\033[1;5F", "CtrlEnd"},  {"\033OP", "F1"},          {"\033OS", "F4"},
    {"\033[15~", "F5"},
};
// clang-format on

// clang-format off
const KeyCase kLinux[] = {
    {"\033[A", "Up"},          {"\033[B", "Down"},        {"\033[C", "Right"},
    {"\033[D", "Left"},        {"\033[[A", "F1"},         {"\033[[B", "F2"},
    {"\033[[C", "F3"},         {"\033[[D", "F4"},         {"\033[[E", "F5"},
};
// clang-format on

std::span<const KeyCase> keysOf(const std::string& term) {
  if (term == "linux") return kLinux;
  if (term.starts_with("xterm")) return kXterm;
  return kTmux;
}

class KeysTest : public ::testing::TestWithParam<TermCase> {
 protected:
  KeysTest() : probe_(PtyOptions{{ZKP_PROBE}, GetParam().term, dir_.path(), {}}) {}

  // Types `bytes` and gives what the probe shows for the next key.
  std::string press(std::string_view bytes) {
    probe_.type(bytes);
    const std::string head = "key " + std::to_string(++count_) + ": ";
    std::string shown = "(nothing)";
    probe_.waitFor([&] {
      for (const std::string& row : probe_.rows()) {
        if (row.starts_with(head)) {
          shown = row.substr(head.size());
          return true;
        }
      }
      return false;
    });
    return shown;
  }

  TempDir dir_;
  PtySession probe_;
  int count_ = 0;
};

std::string printable(std::string_view bytes) {
  std::string out;
  for (char c : bytes) out += c == '\033' ? std::string("ESC") : std::string(1, c);
  return out;
}

TEST_P(KeysTest, EveryKeyDecodesToExactlyOneKey) {
  // No locale in the environment: the terminal takes UTF-8 all the same.
  ASSERT_TRUE(probe_.waitForRow(1, "probe ready")) << probe_.dump();
  std::vector<std::string> lines = {"probe ready"};
  for (std::span<const KeyCase> cases :
       {std::span<const KeyCase>(kEveryTerminal), keysOf(GetParam().term)}) {
    for (const KeyCase& c : cases) {
      ASSERT_EQ(press(c.bytes), c.shown) << printable(c.bytes) << "\n" << probe_.dump();
      lines.push_back("key " + std::to_string(count_) + ": " + c.shown);
    }
  }
  // A line a key has scrolled the screen many times, as narration does:
  // the terminal shows the last 23 lines, row 24 blank below them.
  ASSERT_GT(lines.size(), 23u);
  const std::vector<std::string> last(lines.end() - 23, lines.end());
  EXPECT_TRUE(waitForScreen(probe_, last, 24, 1)) << probe_.dump();
}

TEST_P(KeysTest, CtrlZStopsAndIsNoKeyAndCtrlGRings) {
  ASSERT_TRUE(probe_.waitForRow(1, "probe ready")) << probe_.dump();
  // The probe's process group has no shell to stop it for, so the stop is
  // refused at once and the probe goes on; the key is not given.
  probe_.type("\032");
  EXPECT_EQ(press("z"), "Char 122");
  EXPECT_EQ(probe_.altScreen(), GetParam().altScreen);
  EXPECT_EQ(press("\007"), "Ctrl+G");
  EXPECT_TRUE(probe_.waitFor([&] { return probe_.bells() == 1; }));
  probe_.type("\021");  // Ctrl+Q ends the probe
  EXPECT_EQ(probe_.waitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Terms, KeysTest, ::testing::ValuesIn(kTermCases), termCaseName);

}  // namespace
}  // namespace zkp::testing
