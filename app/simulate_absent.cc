// The page's stand-in for zkp simulate: the browser edition plays games
// and replays; the simulator is the command line's.

#include "app/simulate.h"
#include "platform/diagnostic.h"

namespace zkp {

int runSimulation(const SimulateOptions&) {
  return refuse(
      "zkp simulate is not in the browser edition; run it from the "
      "command line");
}

}  // namespace zkp
