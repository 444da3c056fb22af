// Line editing: any sequence of keys leaves an answer of at most 255
// characters, none of them a control character, with the cursor inside it
// (or just behind it); a refused key changes nothing. The same keys typed
// into the console, at a prompt anywhere on the screen, keep the cursor on
// the screen however the answer wraps and scrolls.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/char_width.h"
#include "console/console.h"
#include "console/line_editor.h"
#include "console/utf8.h"
#include "fuzz/fuzz_check.h"
#include "tests/fakes.h"

namespace zkp::fuzz {
namespace {

// Every key name up to Other: KeyName::None, the keyboard's end, never
// reaches the line editor.
constexpr int kKeyNames = static_cast<int>(KeyName::Other) + 1;

// One key: mostly printable ASCII, sometimes any code point at all (control
// characters, surrogates, wide characters, values beyond Unicode).
Key takeKey(FuzzedDataProvider& in) {
  const auto name = static_cast<KeyName>(in.ConsumeIntegralInRange(0, kKeyNames - 1));
  switch (name) {
    case KeyName::Char:
      if (in.ConsumeBool()) return Key::character(in.ConsumeIntegralInRange<char32_t>(0x20, 0x7E));
      return Key::character(in.ConsumeIntegral<char32_t>());
    case KeyName::Ctrl:
      return {KeyName::Ctrl, in.ConsumeBool() ? in.ConsumeIntegralInRange<char32_t>('A', 'Z')
                                              : in.ConsumeIntegral<char32_t>()};
    case KeyName::Function: return Key::function(in.ConsumeIntegralInRange(0, 13));
    default: return Key::named(name);
  }
}

void checkAnswer(const std::u32string& text) {
  check(text.size() <= LineEditor::kMaxLength, "the answer is longer than 255 characters");
  for (char32_t c : text) {
    check(c >= 0x20 && !(c >= 0x7F && c <= 0x9F), "a control character in the answer");
    check(isSingleCell(c), "a character that takes no single cell in the answer");
  }
}

void checkEditor(const std::vector<Key>& keys) {
  LineEditor editor;
  for (const Key& key : keys) {
    const std::u32string before = editor.text();
    const std::size_t cursorBefore = editor.cursor();
    const bool insertBefore = editor.insertMode();
    const LineEditor::Result result = editor.apply(key);
    checkAnswer(editor.text());
    check(editor.cursor() <= editor.text().size(), "the cursor is past the answer");
    if (result == LineEditor::Result::Refused) {
      check(editor.text() == before && editor.cursor() == cursorBefore &&
                editor.insertMode() == insertBefore,
            "a refused key changed the answer");
    }
    const bool isBreak = key == Key::ctrl('C');
    check((result == LineEditor::Result::Break) == isBreak, "Break without Ctrl+C, or not on it");
  }
}

// The prompt stands after `rows` line ends and `filler` characters, so the
// answer may start anywhere, wrap over rows and scroll the screen.
void checkConsole(const std::vector<Key>& keys, int rows, std::size_t filler) {
  testing::FakeKeyboard keyboard;
  CheckingDisplay display;
  testing::MemoryCardStore card;
  Console console({keyboard, display, card, nullptr});
  for (int i = 0; i < rows; ++i) console.printText("", PrintSeparator::EndOfLine);
  console.printText(std::string(filler, '.'), PrintSeparator::Semicolon);
  for (const Key& key : keys) keyboard.press(key);
  keyboard.press(Key::named(KeyName::Enter));
  try {
    const std::string answer = console.askText("Answer");
    checkAnswer(decodeUtf8(answer));
  } catch (const ProgramEnd&) {
    // Ctrl+C, or a refused answer with no keys left to ask again.
  }
  checkCursor(console.screen());
}

}  // namespace
}  // namespace zkp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int rows = in.ConsumeIntegralInRange(0, 30);
  const std::size_t filler = in.ConsumeIntegralInRange<std::size_t>(0, 200);
  std::vector<zkp::Key> keys;
  while (in.remaining_bytes() > 0) keys.push_back(zkp::fuzz::takeKey(in));
  zkp::fuzz::checkEditor(keys);
  zkp::fuzz::checkConsole(keys, rows, filler);
  return 0;
}
