/*
 * One global flag, on at start, behind loadCmxs and setLoadCmxs.
 */
#include "core/cmx_switch.h"

namespace pk {

namespace {
bool g_loadCmxs = true;
}

bool loadCmxs() { return g_loadCmxs; }
void setLoadCmxs(bool on) { g_loadCmxs = on; }

} // namespace pk
