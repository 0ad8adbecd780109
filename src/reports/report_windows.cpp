#include "reports/report_windows.h"

#include "app/ui/window_hooks.h"
#include "core/notifier.h"
#include "reports/output/timetable_export.h"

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
}

} // namespace pk
