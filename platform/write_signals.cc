#include "platform/write_signals.h"

#include <csignal>

namespace zkp {

void ignoreWriteSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace zkp
