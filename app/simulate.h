#pragma once
// zkp simulate: careers played by the strategies' bots on every core, and
// their figures written as text, JSON, CSV and a web page.

#include "app/simulate_options.h"

namespace zkp {

// Runs the simulation the options ask for; the exit status (130 when
// Ctrl+C stopped it).
int runSimulation(const SimulateOptions& options);

}  // namespace zkp
