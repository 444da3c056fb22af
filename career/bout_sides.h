#pragma once
// The two sides of the bout being narrated, and the bout's working tables.

#include <array>
#include <string>

namespace zkp {

struct BoutSides {
  std::string sideA;  // in match 6, the champion
  std::string sideB;  // in match 6, the challenger
};

using MoveNames = std::array<std::string, 19>;
using CageWords = std::array<std::string, 4>;
using LadderWords = std::array<std::string, 2>;

}  // namespace zkp
