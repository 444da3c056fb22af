#include <string_view>
#include <vector>

#include "app/program.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return zkp::runProgram(args);
}
