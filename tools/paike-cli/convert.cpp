/*
 * Implements convert: reads a task in the format of IN's extension and writes it in OUT's, through
 * the task model's JSON, under the account's sign-in.
 */
#include "convert.h"

#include "model/inst.h"
#include "options.h"
#include "task_io.h"

namespace pkcli {

int runConvert(const QStringList &args, Io &io)
{
    Options o;
    TaskFormat format;
    // Both names need a known extension; format is only a scratch out-parameter, since the read
    // and the write find each file's format from its name again.
    if (!o.read(args, {{"--account", true}}) || o.positional.size() != 2 ||
        !taskFormatOf(o.positional.at(0), format) || !taskFormatOf(o.positional.at(1), format))
        return usageError(io, "convert");
    const QStringList &files = o.positional;
    // An OUT that is the sign-in file is refused before signing in, so the record cannot be
    // overwritten.
    if (const int refused = refuseOutAsAccount(o, files.at(1), "输出的任务文件", io, "convert"))
        return refused;
    return withAccount(o.account(), io, [&] {
        // The output is written only once the whole task has been read.
        std::unique_ptr<pk::TInst> inst = pk::TInst::CreateFromJosn(readTaskObject(files.at(0)));
        printReadNotes(*inst, io);
        writeTaskObject(files.at(1), inst->SaveToJosn());
        return 0;
    });
}

} // namespace pkcli
