/*
 * Decides which engine port serves the shell: the one a test installs, otherwise the scheduling
 * engine.
 */
#include "app/ui/engine_port.h"

#include "app/ui/scheduling_engine.h"

namespace pk {

namespace {

TEnginePort *g_current = nullptr;

} // namespace

TEnginePort &enginePort() { return g_current ? *g_current : schedulingEngine(); }

TEnginePort *setEnginePort(TEnginePort *port)
{
    TEnginePort *previous = g_current;
    // nullptr hands the shell back to the scheduling engine.
    g_current = port;
    return previous;
}

} // namespace pk
