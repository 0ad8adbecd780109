#pragma once

namespace pk {

// Fills the shell's window hooks with the editors' windows; the program calls
// it once at start, before the main window exists. The list editors, the
// pickers and the scheduling-scope dialog join once their sources read the
// task's entities and lessons.
void RegisterEditorWindows();

} // namespace pk
