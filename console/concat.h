#pragma once
// Text joined from its pieces, sized once. The program builds its short
// texts this way rather than as "x" + std::string(...): GCC 12 warns
// (-Wrestrict, wrongly) on a short literal added to a temporary string
// once std::string::insert is inlined in an optimised build.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zkp {

inline std::string concat(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  std::string text;
  text.reserve(size);
  for (std::string_view piece : pieces) text.append(piece);
  return text;
}

}  // namespace zkp
