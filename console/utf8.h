#pragma once
// UTF-8 to code points and back. Game texts are byte strings; the screen
// holds one code point a cell.

#include <string>
#include <string_view>

namespace zkp {

// Decodes UTF-8. A byte that does not start a valid sequence becomes U+FFFD,
// so every byte string can be shown.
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
