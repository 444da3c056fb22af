#pragma once
// UTF-8 to code points and back. Game texts are byte strings; the screen
// holds one code point a cell.

#include <cstddef>
#include <string>
#include <string_view>

namespace zkp {

char32_t nextMultiByteCodePoint(std::string_view bytes, std::size_t& i);

// Decodes the code point that starts at byte i of `bytes` (i < size) and
// moves i past it. A byte that does not start a valid sequence gives U+FFFD
// and moves i on by one, so every byte string can be shown. Inline, so that
// plain ASCII costs a compare.
inline char32_t nextCodePoint(std::string_view bytes, std::size_t& i) {
  const auto b = static_cast<unsigned char>(bytes[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  return nextMultiByteCodePoint(bytes, i);
}

std::size_t multiByteCodePointCount(std::string_view bytes);

// The number of code points nextCodePoint finds in `bytes`.
inline std::size_t codePointCount(std::string_view bytes) {
  unsigned char any = 0;
  for (const char b : bytes) any |= static_cast<unsigned char>(b);
  return any < 0x80 ? bytes.size() : multiByteCodePointCount(bytes);
}

// Decodes the whole of `bytes` as nextCodePoint does.
std::u32string decodeUtf8(std::string_view bytes);

// Encodes code points as UTF-8.
std::string encodeUtf8(std::u32string_view text);
void appendUtf8(std::string& out, char32_t c);

// The length of the sequence that `lead` announces: 1 to 4, or 0 for a byte
// that cannot start one.
std::size_t utf8SequenceLength(unsigned char lead);

// True when `bytes` is valid UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view bytes);

}  // namespace zkp
