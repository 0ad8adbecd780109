#include "schedule.h"

#include "app/archive_bytes.h"
#include "core/save_file.h"
#include "core/errors.h"
#include "engine/check/tree_check.h"
#include "engine/drive/sow_schedule.h"
#include "engine/tree/hit.h"
#include "evaluate.h"
#include "model/inst.h"
#include "options.h"
#include "task_io.h"

#include <QFile>
#include <QJsonDocument>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace pkcli {

namespace {

QString number(double v) { return QString::number(pk::EVIsZero(v) ? 0.0 : v); }

// JSON numbers are doubles: a seed past 2^53 is kept exact as text.
QJsonValue seedValue(quint64 seed)
{
    if (seed <= (quint64(1) << 53))
        return QJsonValue(double(seed));
    return QJsonValue(QString::number(seed));
}

// Why a report may not be written where it was asked for: it would take
// the place of the task, the timetable or the sign-in record. Links are
// followed as the save follows them.
QString reportClash(const QString &report, const QString &in, const QString &out, const QString &account)
{
    if (pk::sameSaveTarget(report, in))
        return QStringLiteral("报告文件就是输入的任务文件：");
    if (pk::sameSaveTarget(report, out))
        return QStringLiteral("报告文件就是输出的课表文件：");
    if (!account.isEmpty() && pk::sameSaveTarget(report, account))
        return QStringLiteral("报告文件就是登录数据文件：");
    // The tool's own standard output or error (a log it is appended to, a
    // pipe, a terminal): the save would take the log's place with all its
    // earlier lines, or fail only once the run is over. The kernel follows
    // /dev/stdout and /proc/self/fd/1 to what stands behind them.
    const QByteArray names[] = {QFile::encodeName(report), QFile::encodeName(pk::saveTarget(report))};
    const struct {
        int fd;
        const char *text;
    } streams[] = {{STDOUT_FILENO, "报告文件就是标准输出："}, {STDERR_FILENO, "报告文件就是标准错误："}};
    for (const auto &stream : streams) {
        struct stat s {};
        if (::fstat(stream.fd, &s) != 0)
            continue;
        for (const QByteArray &name : names) {
            struct stat r {};
            if (!name.isEmpty() && ::stat(name.constData(), &r) == 0 && r.st_dev == s.st_dev && r.st_ino == s.st_ino)
                return QString::fromUtf8(stream.text);
        }
    }
    return {};
}

// Says that OUT could not be put back; names where the old timetable is.
void putBackFailed(const pk::StagedSave &outSave, const QString &out, Io &io)
{
    io.err << "paike-cli: 未能恢复原来的课表文件：" << out;
    if (!outSave.kept().isEmpty())
        io.err << "，原来的课表保存在：" << outSave.kept();
    io.err << "\n";
}

} // namespace

int runSchedule(const QStringList &args, Io &io)
{
    Options o;
    const bool read = o.read(args, {{"--account", true},
                                    {"--seed", true},
                                    {"--scope", true},
                                    {"--report", true},
                                    {"--assert", false}});
    const QString scope = o.value(QStringLiteral("--scope"), QStringLiteral("all"));
    bool seedOk = true;
    const quint64 seed = o.has(QStringLiteral("--seed")) ? o.value(QStringLiteral("--seed")).toULongLong(&seedOk)
                                                        : pk::ClockSeed();
    TaskFormat format;
    if (!read || !seedOk || (scope != QLatin1String("all") && scope != QLatin1String("remaining")) ||
        o.positional.size() != 2 || !taskFormatOf(o.positional.at(0), format) ||
        !taskFormatOf(o.positional.at(1), format))
        return usageError(io, "schedule");
    const QString report = o.value(QStringLiteral("--report"));
    if (o.has(QStringLiteral("--report")) && report.isEmpty())
        return usageError(io, "schedule");
    const QString &in = o.positional.at(0), &out = o.positional.at(1);
    if (const int refused = refuseOutAsAccount(o, out, "输出的课表文件", io, "schedule"))
        return refused;
    if (!report.isEmpty()) {
        if (const QString clash = reportClash(report, in, out, o.account()); !clash.isEmpty()) {
            io.err << "paike-cli: " << clash << report << "\n";
            return usageError(io, "schedule");
        }
    }
    return withAccount(o.account(), io, [&] {
        std::unique_ptr<pk::TInst> inst = pk::TInst::CreateFromJosn(readTaskObject(in));
        printReadNotes(*inst, io);
        pk::TScheduleRequest request = scope == QLatin1String("all") ? pk::TScheduleRequest::AllLessons()
                                                                     : pk::TScheduleRequest::RemainingLessons();
        request.Seed = seed;
        request.Assert = o.has(QStringLiteral("--assert"));
        pk::TScheduleSummary s;
        try {
            s = pk::SOWSchedule(*inst, request);
        } catch (const pk::TAssertionFailure &f) {
            // Nothing is written: the run stopped at the first difference.
            if (inst->Thescened())
                inst->战阵收场();
            io.out << "assert: failed\n" << f.where() << "\n";
            return 1;
        }
        if (!s.Validated)
            return validationFailed(io, s.ValidationText);
        // Both files are written beside their places and synced first, so
        // that one the disk refuses leaves both as they were. OUT goes in
        // place before the report, so that no report is left of a timetable
        // not saved, and its old file is kept until the report is in place
        // too: a report that cannot follow takes OUT back.
        std::optional<pk::StagedSave> reportSave;
        if (!report.isEmpty()) {
            QJsonObject r = evaluationObject(*inst);
            r.insert(QStringLiteral("moves"), s.Moves);
            r.insert(QStringLiteral("passes"), s.Passes);
            r.insert(QStringLiteral("seconds"), s.Seconds);
            r.insert(QStringLiteral("seed"), seedValue(seed));
            reportSave.emplace(report);
            if (!reportSave->stage(QJsonDocument(r).toJson(QJsonDocument::Indented)))
                cannotWrite(report, reportSave->failure());
        }
        pk::StagedSave outSave(out);
        if (!outSave.stage(taskBytes(out, inst->SaveToJosn())) || (reportSave && !outSave.keepOld()) ||
            !outSave.commit())
            cannotWrite(out, outSave.failure());
        if (reportSave) {
            // Names the disk tells apart only by their files (a disk that
            // ignores case): with OUT in place, the report's name may turn
            // out to be OUT's.
            if (pk::sameSaveTarget(report, out)) {
                if (!outSave.undo())
                    putBackFailed(outSave, out, io);
                inst->战阵收场();
                io.err << "paike-cli: 报告文件就是输出的课表文件：" << report << "\n";
                return usageError(io, "schedule");
            }
            if (!reportSave->commit()) {
                if (!outSave.undo())
                    putBackFailed(outSave, out, io);
                cannotWrite(report, reportSave->failure());
            }
        }
        inst->战阵收场();
        io.out << "placed " << s.Placed << "/" << inst->FParkets.size() << ", waiting " << s.Waiting << ", moves "
               << s.Moves << ", passes " << s.Passes << ", ev " << number(s.Evaluation.错) << "/"
               << number(s.Evaluation.矬) << "/" << number(s.Evaluation.好) << ", seconds "
               << QString::number(s.Seconds, 'f', 2) << ", seed " << seed << "\n";
        if (request.Assert || pk::AssertModeFromEnvironment())
            io.out << "assert: ok, " << s.CheckedMoves << " moves checked\n";
        return 0;
    });
}

} // namespace pkcli
