#include "schedule.h"

#include "app/archive_bytes.h"
#include "core/errors.h"
#include "engine/check/tree_check.h"
#include "engine/drive/sow_schedule.h"
#include "engine/tree/hit.h"
#include "evaluate.h"
#include "model/inst.h"
#include "options.h"
#include "task_io.h"

#include <QFileInfo>
#include <QJsonDocument>

#include <optional>
#include <sys/stat.h>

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

// Whether two names reach one file: through links, ".." or another spelling,
// or, for a file not yet there, the same name in the same folder.
bool sameFile(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    const auto place = [](const QString &f) -> QString {
        const QFileInfo fi(f);
        const QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
        return (folder.isEmpty() ? fi.absolutePath() : folder) + u'/' + fi.fileName();
    };
    return place(a) == place(b);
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
    const QString &in = o.positional.at(0), &out = o.positional.at(1);
    // The report would take the place of the task or of the timetable.
    if (!report.isEmpty() && (sameFile(report, in) || sameFile(report, out)))
        return usageError(io, "schedule");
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
        // Both files are written beside their places first, so that a report
        // that cannot be written leaves OUT as it was; OUT goes in place before
        // the report, so that no report is left of a timetable not saved.
        std::optional<PendingFile> reportFile;
        if (!report.isEmpty()) {
            QJsonObject r = evaluationObject(*inst);
            r.insert(QStringLiteral("moves"), s.Moves);
            r.insert(QStringLiteral("passes"), s.Passes);
            r.insert(QStringLiteral("seconds"), s.Seconds);
            r.insert(QStringLiteral("seed"), seedValue(seed));
            reportFile.emplace(report, QJsonDocument(r).toJson(QJsonDocument::Indented));
        }
        PendingFile outFile(out, taskBytes(out, inst->SaveToJosn()));
        outFile.commit();
        if (reportFile)
            reportFile->commit();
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
