#pragma once

namespace pk {

// Fills the shell's window hooks with the constraint and rule editors; the
// program calls it once at start, before the main window exists.
void RegisterConstraintWindows();

} // namespace pk
