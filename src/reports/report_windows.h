#pragma once

namespace pk {

// Fills the shell's window hooks with the reports: the workbook export, the
// printed timetables and the teacher queries and statistics; the program calls
// it once at start, before the main window exists.
void RegisterReportWindows();

} // namespace pk
