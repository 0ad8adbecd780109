#include "export.h"

#include "core/signin.h"
#include "model/inst.h"
#include "reports/output/timetable_export.h"
#include "task_io.h"

namespace pkcli {

int runExport(const QStringList &arguments, Io &io)
{
    QStringList args = arguments;
    QString account;
    TaskFormat format;
    if (!takeAccountOption(args, account) || args.size() != 2 || !taskFormatOf(args.at(0), format) ||
        !args.at(1).endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive)) {
        io.err << "usage: paike-cli export [--account FILE] TASK OUT.xls\n";
        return 2;
    }
    return withAccount(account, io, [&] {
        std::unique_ptr<pk::TInst> inst = pk::TInst::CreateFromJosn(readTaskObject(args.at(0)));
        printReadNotes(*inst, io);
        QString error;
        if (!pk::reports::ExportTimetablesToXls(args.at(1), error)) {
            io.err << "paike-cli: " << error << "\n";
            return 1;
        }
        return 0;
    });
}

} // namespace pkcli
