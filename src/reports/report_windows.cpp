/*
 * Connects the main window's report hooks to the functions that do the work: every hook is a
 * lambda forwarding to the export, print or teacher-report entry point, dropping any argument the
 * target does not take.
 */
#include "reports/report_windows.h"

#include "app/ui/window_hooks.h"
#include "core/notifier.h"
#include "reports/output/timetable_export.h"
#include "reports/print_timetables.h"
#include "reports/teacher_windows.h"

namespace pk {

void RegisterReportWindows()
{
    TWindowHooks &hooks = windowHooks();
    // The main window opens the file only on success, so a failure is told here.
    hooks.ExportTimetablesToXls = [](QWidget *, const QString &fileName) {
        QString error;
        if (reports::ExportTimetablesToXls(fileName, error))
            return true;
        notifier().error(QStringLiteral("错误"), QStringLiteral("课表未能导出：") + error);
        return false;
    };
    hooks.PrintAllClassTimetables = [](QWidget *owner) { PrintAllClassTimetables(owner); };
    hooks.PrintChosenClassTimetables = [](QWidget *owner) { PrintChosenClassTimetables(owner); };
    hooks.PrintAllTeacherTimetables = [](QWidget *owner) { PrintAllTeacherTimetables(owner); };
    hooks.PrintChosenTeacherTimetables = [](QWidget *owner) { PrintChosenTeacherTimetables(owner); };
    hooks.PrintClassGroupTimetables = [](QWidget *owner, TBanGroup *group) { PrintClassGroupTimetables(owner, group); };
    hooks.PrintTeacherGroupTimetables = [](QWidget *owner, TTeacherGroup *group) {
        PrintTeacherGroupTimetables(owner, group);
    };
    // Any nonzero busy value, 1 or 2 alike, asks for the busy query.
    hooks.ShowTeacherFreeBusyQuery = [](QWidget *owner, int busy) { ShowTeacherFreeBusyQuery(owner, busy != 0); };
    hooks.ShowTeacherLessonStats = [](QWidget *owner) { ShowTeacherLessonStats(owner); };
    hooks.ShowTeacherDayDistribution = [](QWidget *owner) { ShowTeacherDayDistribution(owner); };
    hooks.ShowTeacherPeriodDistribution = [](QWidget *owner) { ShowTeacherPeriodDistribution(owner); };
}

} // namespace pk
