#include "schedule.h"

#include "app/archive_bytes.h"
#include "core/errors.h"
#include "engine/drive/sow_run.h"
#include "engine/lessons/parket.h"
#include "engine/tree/hit.h"
#include "evaluate.h"
#include "model/inst.h"
#include "task_io.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSaveFile>

namespace pkcli {

namespace {

// Splits "NAME VALUE" off the arguments; false when the name comes without
// a value.
bool takeOption(QStringList &args, const QString &name, QString &value)
{
    const qsizetype i = args.indexOf(name);
    if (i < 0)
        return true;
    if (i + 1 >= args.size())
        return false;
    value = args.at(i + 1);
    args.remove(i, 2);
    return true;
}

QString number(double v) { return QString::number(pk::EVIsZero(v) ? 0.0 : v); }

void writeReport(const QString &fileName, const QJsonObject &report)
{
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(report).toJson(QJsonDocument::Indented)) < 0 ||
        !f.commit())
        throw pk::ArchiveError(QStringLiteral("无法写入文件 ") + fileName);
}

// JSON numbers are doubles: a seed past 2^53 is kept exact as text.
QJsonValue seedValue(quint64 seed)
{
    if (seed <= (quint64(1) << 53))
        return QJsonValue(double(seed));
    return QJsonValue(QString::number(seed));
}

} // namespace

int runSchedule(const QStringList &arguments, Io &io)
{
    QStringList args = arguments;
    QString account, seedText, scope = QStringLiteral("all"), report;
    TaskFormat format;
    bool seedOk = true;
    const bool parsed = takeAccountOption(args, account) && takeOption(args, QStringLiteral("--seed"), seedText) &&
                        takeOption(args, QStringLiteral("--scope"), scope) &&
                        takeOption(args, QStringLiteral("--report"), report);
    const quint64 seed = seedText.isEmpty() ? pk::ClockSeed() : seedText.toULongLong(&seedOk);
    if (!parsed || !seedOk || (scope != QLatin1String("all") && scope != QLatin1String("remaining")) ||
        args.size() != 2 || !taskFormatOf(args.at(0), format) || !taskFormatOf(args.at(1), format)) {
        io.err << "usage: paike-cli schedule [--account FILE] [--seed N] [--scope all|remaining] [--report FILE] IN "
                  "OUT\n";
        return 2;
    }
    return withAccount(account, io, [&] {
        std::unique_ptr<pk::TInst> inst = pk::TInst::CreateFromJosn(readTaskObject(args.at(0)));
        printReadNotes(*inst, io);
        pk::TError2 err;
        if (!inst->Try战阵开场(err)) {
            io.out << "validation: failed\n" << pk::TInst::CheckBefore战阵开场Caption() << "\n" << err.Text() << "\n";
            return 3;
        }
        QElapsedTimer timer;
        timer.start();
        int passes = 0;
        int moves = 0;
        if (scope == QLatin1String("all")) {
            const QList<pk::TParket *> called = inst->FParkets.toList();
            QList<pk::TParket *> placed;
            for (pk::TParket *p : called)
                if (p->Settled() && !p->Fixed())
                    placed.append(p);
            inst->SOWUnSettles(placed);
            moves = inst->SOWAutoArrange(called, 30, true, seed, &passes);
        } else {
            moves = inst->SOWAutoArrange(inst->GetWaitingParkets(), 30, false, seed, &passes);
        }
        // The evaluation is made again from the timetable as it now stands.
        inst->战阵收场();
        inst->战阵开场();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        const QJsonObject result = evaluationObject(*inst);
        const pk::TEVGeneral ev = pk::THITO::Of(*inst)->EVTotal;
        const auto placedCount = inst->FSettledParkets.size();
        const auto waitingCount = inst->FWaitingParkets.size();
        const auto total = inst->FParkets.size();
        // The report first: a report that cannot be written leaves OUT as it was.
        if (!report.isEmpty()) {
            QJsonObject r = result;
            r.insert(QStringLiteral("moves"), moves);
            r.insert(QStringLiteral("passes"), passes);
            r.insert(QStringLiteral("seconds"), seconds);
            r.insert(QStringLiteral("seed"), seedValue(seed));
            writeReport(report, r);
        }
        writeTaskObject(args.at(1), inst->SaveToJosn());
        inst->战阵收场();
        io.out << "placed " << placedCount << "/" << total << ", waiting " << waitingCount << ", moves " << moves
               << ", passes " << passes << ", ev " << number(ev.错) << "/" << number(ev.矬) << "/" << number(ev.好)
               << ", seconds " << QString::number(seconds, 'f', 2) << ", seed " << seed << "\n";
        return 0;
    });
}

} // namespace pkcli
