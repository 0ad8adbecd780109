#pragma once

namespace pk {

// Fills the shell's window hooks with the editors' windows (the list and
// group editors, the teaching-plan editor, the combination overview, the
// single-choice picker, the text dialog, the scheduling-scope dialogs) and
// installs the pickers' and the scope dialog's sources on the current task;
// the program calls it once at start, before the main window exists.
void RegisterEditorWindows();

} // namespace pk
