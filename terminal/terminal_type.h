#pragma once
// What terminfo says of a terminal type, asked without taking any terminal
// over (nothing is written to it).

#include <cstdint>

namespace zkp {

enum class TerminalType : std::uint8_t {
  Unknown,   // terminfo has no description of it
  NoCursor,  // described, but it cannot move the cursor (dumb)
  Usable,
};

TerminalType terminalType(const char* type);

}  // namespace zkp
