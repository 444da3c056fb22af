/*
 * Turns a line of arbitrary bytes into printable text, one UTF-8 sequence at a time: valid visible
 * characters are copied, everything else becomes an escape. refuse() sends its line through the
 * same conversion before it reaches standard error.
 */
#include "platform/diagnostic.h"

#include <cstdio>

#include "console/utf8.h"

namespace zkp {
namespace {

// The length of the UTF-8 sequence that `lead` begins; 0 for no lead byte.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 lie beyond U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool isHidden(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0x061C || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

void appendEscape(std::string& out, const char* format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  out += text;
}

}  // namespace

std::string diagnosticText(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size();) {
    const auto b = static_cast<unsigned char>(line[i]);
    const std::size_t n = sequenceLength(b);
    const std::string_view sequence = line.substr(i, n);
    // Only the first byte is escaped, and the scan resumes at the next, so a valid character after
    // a broken sequence survives. substr() cuts at the line's end, which makes a truncated
    // sequence shorter than n.
    if (n == 0 || sequence.size() < n || !isValidUtf8(sequence)) {
      appendEscape(out, "\\x%02x", b);
      ++i;
      continue;
    }
    i += n;
    if (b == 0x1B) {
      out += "\\e";
    } else if (b < 0x20 || b == 0x7F) {
      appendEscape(out, "\\x%02x", b);
    } else if (const char32_t c = decodeUtf8(sequence)[0]; isHidden(c)) {
      appendEscape(out, "\\u%04x", static_cast<unsigned>(c));
    } else {
      out += sequence;
    }
  }
  return out;
}

int refuse(std::string_view line) {
  std::fprintf(stderr, "%s\n", diagnosticText(line).c_str());
  return 2;
}

}  // namespace zkp
