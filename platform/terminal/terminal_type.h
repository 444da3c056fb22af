#pragma once
// Whether terminfo describes a terminal type, asked without taking any
// terminal over (nothing is written to it).

namespace zkp {

bool knownTerminalType(const char* type);

}  // namespace zkp
