#include "convert.h"

#include "model/inst.h"
#include "task_io.h"

namespace pkcli {

int runConvert(const QStringList &arguments, Io &io)
{
    QStringList args = arguments;
    QString account;
    TaskFormat format;
    if (!takeAccountOption(args, account) || args.size() != 2 || !taskFormatOf(args.at(0), format) ||
        !taskFormatOf(args.at(1), format)) {
        io.err << "usage: paike-cli convert [--account FILE] IN OUT  (.json, .pk, .jsz or .pks)\n";
        return 2;
    }
    return withAccount(account, io, [&] {
        // The output is written only once the whole task has been read.
        std::unique_ptr<pk::TInst> inst = pk::TInst::CreateFromJosn(readTaskObject(args.at(0)));
        printReadNotes(*inst, io);
        writeTaskObject(args.at(1), inst->SaveToJosn());
        return 0;
    });
}

} // namespace pkcli
