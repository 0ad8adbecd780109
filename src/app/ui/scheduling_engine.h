#pragma once

#include "app/ui/engine_port.h"

namespace pk {

// The scheduling engine as the shell reaches it: validation, the run-time
// state, withdrawal and the automatic run (seeded from the clock; the
// progress window and the usage log the program installs). enginePort()
// answers it unless a test installed another.
TEnginePort &schedulingEngine();

} // namespace pk
