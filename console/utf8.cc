/*
 * Converts between UTF-8 bytes and code points. One strict helper does all multi-byte decoding: it
 * accepts a whole sequence and moves the index past it, or refuses and leaves the index alone. The
 * lenient readers turn a refusal into U+FFFD and a one-byte step, while the validity check stops
 * there.
 */
#include "console/utf8.h"

#include <cstdint>

namespace zkp {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one sequence at `i`; on success advances `i` past it.
bool decodeOne(std::string_view s, std::size_t& i, char32_t& out) {
  const auto b0 = static_cast<std::uint8_t>(s[i]);
  // A byte that cannot start a sequence has length 0, so it gives -1 here.
  const int extra = static_cast<int>(utf8SequenceLength(b0)) - 1;
  if (extra < 0) return false;
  if (extra == 0) {
    out = b0;
    ++i;
    return true;
  }
  // The lead byte's own bits, and the least code point that needs this many
  // bytes (a smaller one is an overlong form).
  constexpr char32_t kLeadBits[] = {0x7F, 0x1F, 0x0F, 0x07};
  constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  char32_t c = b0 & kLeadBits[extra];
  const char32_t min = kLeast[extra];
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= s.size()) return false;
    const auto b = static_cast<std::uint8_t>(s[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    c = (c << 6) | (b & 0x3F);
  }
  // C0 AF would give 0x2F, below the two-byte least of 0x80, so it is refused.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  out = c;
  i += extra + 1;
  return true;
}

}  // namespace

std::size_t utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

char32_t nextMultiByteCodePoint(std::string_view bytes, std::size_t& i) {
  char32_t c;
  if (decodeOne(bytes, i, c)) return c;
  // Skipping just one byte keeps a good character behind a broken sequence: E2 82 41 gives U+FFFD
  // twice, then A.
  ++i;
  return kReplacement;
}

std::size_t multiByteCodePointCount(std::string_view bytes) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < bytes.size(); ++n) nextCodePoint(bytes, i);
  return n;
}

std::u32string decodeUtf8(std::string_view bytes) {
  std::u32string out;
  // Every code point uses up at least one byte, so this is always room enough.
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) out.push_back(nextCodePoint(bytes, i));
  return out;
}

bool isValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  char32_t c;
  while (i < bytes.size()) {
    if (!decodeOne(bytes, i, c)) return false;
  }
  return true;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    // U+1F600 becomes F0 9F 98 80.
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) appendUtf8(out, c);
  return out;
}

}  // namespace zkp
