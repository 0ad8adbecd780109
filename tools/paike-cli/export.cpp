/*
 * Implements export: reads the task, then writes the timetable workbook to OUT under the account's
 * sign-in. OUT must end in .xls in any letter case, and the task must have a known extension.
 */
#include "export.h"

#include "core/signin.h"
#include "model/inst.h"
#include "options.h"
#include "reports/output/timetable_export.h"
#include "task_io.h"

namespace pkcli {

int runExport(const QStringList &args, Io &io)
{
    Options o;
    TaskFormat format;
    if (!o.read(args, {{"--account", true}}) || o.positional.size() != 2 ||
        !taskFormatOf(o.positional.at(0), format) ||
        !o.positional.at(1).endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        return usageError(io, "export");
    const QStringList &files = o.positional;
    if (const int refused = refuseOutAsAccount(o, files.at(1), "输出的课表文件", io, "export"))
        return refused;
    return withAccount(o.account(), io, [&] {
        std::unique_ptr<pk::TInst> inst = pk::TInst::CreateFromJosn(readTaskObject(files.at(0)));
        printReadNotes(*inst, io);
        QString error;
        // The exporter is given only the output name while the task stays loaded in this scope; on
        // failure its error text is printed and the command answers 1.
        if (!pk::reports::ExportTimetablesToXls(files.at(1), error)) {
            io.err << "paike-cli: " << error << "\n";
            return 1;
        }
        return 0;
    });
}

} // namespace pkcli
