#pragma once

namespace pk {

// Fills the shell's window hooks with the editors' windows (the list and
// group editors, the teaching-plan editor, the combination overview, the
// single-choice picker, the text dialog) and installs the
// pickers' source on the current task; the program calls it once at start,
// before the main window exists. The scheduling-scope dialog joins once the
// lessons of the run-time state can be read.
void RegisterEditorWindows();

} // namespace pk
