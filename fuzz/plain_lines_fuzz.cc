// Plain mode's line reader: any input, of lines of any length, gives each
// line to the wait it meets: at an answer its keys (checked against a
// reference that scans the whole line at once) and one Enter, at a key wait
// one Enter; then the end of the input, for good. The input is a piece of
// the fuzzer's bytes repeated, so lines run across the reader's blocks at
// every offset. A line taken in parts split anywhere gives the same keys.

#include <fuzzer/FuzzedDataProvider.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/utf8.h"
#include "fuzz/fuzz_check.h"
#include "plain/line_keyboard.h"
#include "plain/plain_text.h"

namespace zkp::fuzz {
namespace {

// The length of the escape sequence at the start of `rest`: ESC [ with its
// parameter bytes and final byte, ESC O and one byte, or ESC alone.
std::size_t escapeLength(std::string_view rest) {
  if (rest.size() < 2 || (rest[1] != '[' && rest[1] != 'O')) return 1;
  if (rest[1] == 'O') return std::min<std::size_t>(3, rest.size());
  std::size_t i = 2;
  while (i < rest.size() && rest[i] >= 0x20 && rest[i] <= 0x3F) ++i;
  return std::min(i + 1, rest.size());
}

// The keys of a whole line at an answer: its characters and tabs.
std::vector<Key> referenceKeys(std::string_view line) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '\033') {
      i += escapeLength(line.substr(i));
      continue;
    }
    const Key key = keyOfCharacter(nextCodePoint(line, i));
    if (key.name == KeyName::Char || key.name == KeyName::Tab) keys.push_back(key);
  }
  return keys;
}

// The input's lines; the last needs no line end.
std::vector<std::string_view> linesOf(std::string_view input) {
  std::vector<std::string_view> lines;
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    lines.push_back(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  }
  return lines;
}

void checkParts(std::string_view line, std::size_t cut1, std::size_t cut2) {
  cut1 = std::min(cut1, line.size());
  cut2 = std::clamp(cut2, cut1, line.size());
  LineKeys keys;
  std::deque<Key> got;
  keys.take(line.substr(0, cut1), false, got);
  keys.take(line.substr(cut1, cut2 - cut1), false, got);
  keys.take(line.substr(cut2), true, got);
  check(std::vector<Key>(got.begin(), got.end()) == referenceKeys(line),
        "a line taken in parts gives other keys than the whole line");
}

// Reads `input` through the real reader, from a file, at the waits that
// the bits of `waits` say (set: an answer), line after line.
void checkReader(const std::string& input, std::uint32_t waits) {
  const int fd = memfd_create("plain-lines", 0);
  if (fd < 0) return;
  for (std::size_t done = 0; done < input.size();) {
    const ssize_t n = write(fd, input.data() + done, input.size() - done);
    if (n <= 0) fail("cannot write the input");
    done += static_cast<std::size_t>(n);
  }
  lseek(fd, 0, SEEK_SET);
  static std::FILE* const nowhere = std::fopen("/dev/null", "w");
  PlainText text({nowhere, false, false});
  const Screen screen;
  {
    LineKeyboard reader(fd, text);
    const Key enter = Key::named(KeyName::Enter);
    int n = 0;
    for (std::string_view line : linesOf(input)) {
      const bool answer = ((waits >> (n++ % 32)) & 1) != 0;
      text.frame(screen, answer ? FrameReason::Answer : FrameReason::Key);
      if (answer) {
        for (const Key& key : referenceKeys(line)) {
          check(reader.next() == key, "an answer's key is not the line's");
        }
      }
      check(reader.next() == enter, "a line does not end in one Enter");
    }
    text.frame(screen, FrameReason::Answer);
    check(reader.next().isNone(), "a key after the input's end");
    check(reader.next().isNone(), "a key after the input's end, asked again");
  }
  close(fd);
}

}  // namespace
}  // namespace zkp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int repeats = in.ConsumeIntegralInRange(1, 16);
  const auto waits = in.ConsumeIntegral<std::uint32_t>();
  const auto cut1 = in.ConsumeIntegral<std::uint16_t>();
  const auto cut2 = in.ConsumeIntegral<std::uint16_t>();
  const std::string piece = in.ConsumeRemainingBytesAsString();
  std::string input;
  for (int i = 0; i < repeats; ++i) input += piece;
  zkp::fuzz::checkParts(piece, cut1, cut2);
  zkp::fuzz::checkReader(input, waits);
  return 0;
}
