/*
 * Sets up the standard streams and write signals before runProgram turns the arguments into the
 * exit status.
 */
#include <string_view>
#include <vector>

#include "app/program.h"
#include "platform/write_signals.h"

int main(int argc, char** argv) {
  zkp::holdClosedStandardStreams();
  zkp::ignoreWriteSignals();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return zkp::runProgram(args);
}
