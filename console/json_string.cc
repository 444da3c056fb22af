/*
 * Builds the string in one pass, byte by byte, straight onto the caller's buffer.
 */
#include "console/json_string.h"

namespace zkp {

void appendJsonString(std::string& out, std::string_view text) {
  constexpr std::string_view kHex = "0123456789abcdef";
  out += '"';
  for (char ch : text) {
    // Where char is signed, UTF-8 bytes would be negative and pass for control codes.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  out += '"';
}

}  // namespace zkp
