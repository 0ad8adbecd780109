/*
 * Implements the check subcommand. It reads one task under the account's sign-in, prints its read
 * notes, the calendar size, what EntityCount answers for each listed array and the placed and
 * waiting lesson counts, then builds the run-time state once. It answers 2 on bad arguments, 3
 * when the build refuses the task and 0 after "validation: ok"; an error thrown while reading is
 * printed by withAccount, which answers 1.
 */
#include "check.h"

#include "core/calendar.h"
#include "core/errors.h"
#include "model/inst.h"
#include "options.h"
#include "task_io.h"

namespace pkcli {

namespace {

// The entity arrays of a task object, in the order the task writes them.
const char16_t *const kCounted[] = {
    u"Xiaos", u"Grades", u"Courses", u"前后节互斥科目对s", u"Coursubs", u"Teachers",
    u"TeacherGroups", u"Bans", u"BanGroups", u"Reses", u"Elems", u"Cmxs", u"Tmxs",
    u"BistsCustom", u"TistsCustom", u"Bistls", u"Patts",
};

} // namespace

int runCheck(const QStringList &args, Io &io)
{
    Options o;
    // --account is the only option, and exactly one positional argument, the task file, is
    // allowed; anything else answers 2 through usageError.
    if (!o.read(args, {{"--account", true}}) || o.positional.size() != 1)
        return usageError(io, "check");
    return withAccount(o.account(), io, [&] {
        const QJsonObject jo = readTaskObject(o.positional.at(0));
        std::unique_ptr<pk::TInst> inst = pk::TInst::CreateFromJosn(jo);
        printReadNotes(*inst, io);
        const pk::TCalen &calen = *inst->FCalen;
        io.out << "school kind: " << pk::TSchoolKindHelper::ToName(inst->FSchoolKind) << "\n";
        io.out << "days x periods: " << calen.NUM_D() << " x " << calen.NUM_H() << "\n";
        io.out << "weeks: " << calen.NUM_W() << "\n";
        for (const char16_t *key : kCounted) {
            const QString k = QString::fromUtf16(key);
            io.out << k << ": " << inst->EntityCount(k) << "\n";
        }
        io.out << "lessons: " << inst->FSettledParkets.size() << " placed, " << inst->FWaitingParkets.size()
               << " waiting\n";
        // A valid task also builds its run-time state once, as opening it does.
        if (!buildRunTimeState(*inst, io))
            return 3;
        // Reached only after a successful build; a refused task returns 3 without this call.
        inst->战阵收场();
        io.out << "validation: ok\n";
        return 0;
    });
}

} // namespace pkcli
