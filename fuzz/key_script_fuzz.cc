// Key scripts: any bytes either parse into keys or give one error with a
// place and a one-line message. Keys that parse are played through the
// whole game, as script mode plays them, which must end cleanly with the
// cursor on the screen at every step.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "console/utf8.h"
#include "fuzz/fuzz_check.h"
#include "replay/key_script.h"
#include "replay/script_clock.h"
#include "scenes/game_loop.h"
#include "tests/fakes.h"

namespace zkp::fuzz {
namespace {

void checkError(std::string_view script, const KeyScriptError& e) {
  check(e.line >= 1 && e.column >= 1, "an error place before the start of the script");
  std::size_t lines = 1;
  for (char c : script) lines += c == '\n' || c == '\r';
  check(static_cast<std::size_t>(e.line) <= lines, "an error place past the last line");
  check(!e.message.empty(), "an error without a message");
  check(e.message.find_first_of("\r\n") == std::string::npos, "an error message of two lines");
  check(isValidUtf8(e.message), "an error message that is not UTF-8");
}

// Without a `<` every character is one key; CR LF is one Enter.
void checkKeyCount(std::string_view script, const std::vector<Key>& keys) {
  if (script.find('<') != std::string_view::npos) return;
  std::size_t expected = decodeUtf8(script).size();
  for (std::size_t i = 0; i + 1 < script.size(); ++i) {
    if (script[i] == '\r' && script[i + 1] == '\n') --expected;
  }
  check(keys.size() == expected, "a script without names gave another number of keys");
}

void playGame(std::vector<Key> keys) {
  ScriptKeyboard script(std::move(keys));
  ScriptClock clock(ScriptClockSetting{{12, 0, 0, 0}, 7});
  SteppingKeyboard keyboard(script, clock);
  CheckingDisplay display;
  testing::MemoryCardStore card;
  CheckingFrames frames;
  Console console({keyboard, display, card, &frames});
  Random random(clock);
  Game game{GameState{}, console, random};
  runGame(game);
  check(frames.count > 0 && frames.reason == FrameReason::End,
        "the run did not end with the end frame");
  check(!card.isOpen, "the card file was left open");
  checkCursor(console.screen());
}

}  // namespace
}  // namespace zkp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  auto parsed = zkp::parseKeyScript(script);
  if (const auto* error = std::get_if<zkp::KeyScriptError>(&parsed)) {
    zkp::fuzz::checkError(script, *error);
    return 0;
  }
  auto& keys = std::get<std::vector<zkp::Key>>(parsed);
  zkp::fuzz::checkKeyCount(script, keys);
  zkp::fuzz::playGame(std::move(keys));
  return 0;
}
