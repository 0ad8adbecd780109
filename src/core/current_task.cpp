/*
 * One global pointer holds the current task; currentCalen gives nullptr while none is set.
 */
#include "core/current_task.h"

namespace pk {

namespace {
TInstBase *g_current = nullptr;
}

TInstBase *currentTask() { return g_current; }
void setCurrentTask(TInstBase *task) { g_current = task; }
TCalen *currentCalen() { return g_current ? g_current->FCalen : nullptr; }

} // namespace pk
