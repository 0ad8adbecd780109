/*
 * Implements evaluate. Once the task's run-time state is built, it walks the rule registry for
 * each visible rule or rule part and takes that node's report. It then prints the total
 * evaluation, the placed and waiting counts and each node's verdict with its items, either as text
 * or as one compact JSON object. evaluationObject builds the JSON form; schedule uses it for its
 * report too, so both outputs carry the same fields. Both output forms end by calling inst->战阵收场()
 * on the task.
 */
#include "evaluate.h"

#include "core/errors.h"
#include "core/rule.h"
#include "engine/tree/hit.h"
#include "model/inst.h"
#include "options.h"
#include "task_io.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pkcli {

namespace {

// Maps each of the four verdicts to its enumerator's name; any other value answers an empty
// string.
QString briefName(pk::TEBrief b)
{
    switch (b) {
    case pk::TEBrief::eqbOK:
        return QStringLiteral("eqbOK");
    case pk::TEBrief::eqbOnly矬:
        return QStringLiteral("eqbOnly矬");
    case pk::TEBrief::eqbOnly错:
        return QStringLiteral("eqbOnly错");
    case pk::TEBrief::eqbBoth矬错:
        return QStringLiteral("eqbBoth矬错");
    }
    return QString();
}

// A running sum within the verdict tolerance of 0 is 0.
double shown(double v) { return pk::EVIsZero(v) ? 0.0 : v; }

// One line of the inspection: the rule's class number, which every part of a parted rule shares,
// its title and its report.
struct Node {
    int no;
    QString title;
    pk::TEReport report;
};

// The inspection's nodes: every visible rule, or every visible part of a
// rule with parts, in the registry's order.
std::vector<Node> inspect()
{
    std::vector<Node> nodes;
    const pk::TRuleManager &rm = pk::ruleManager();
    for (int i = 0; i < rm.Count(); ++i) {
        const pk::TRule &r = rm.GetItem(i);
        const int no = int(r.RuleClass());
        if (!r.Parted()) {
            // A rule without parts is asked with -1 and titled by TitleNoParted; a parted one is
            // asked and titled part by part, so one rule can yield several nodes or none.
            if (!r.UserVisible(-1))
                continue;
            Node n{no, r.TitleNoParted(), {}};
            r.GetEReport(n.report);
            nodes.push_back(std::move(n));
            continue;
        }
        for (int p = 0; p < r.PartCount(); ++p) {
            if (!r.UserVisible(p))
                continue;
            Node n{no, r.TitleParted(p), {}};
            r.GetEReportParted(p, n.report);
            nodes.push_back(std::move(n));
        }
    }
    return nodes;
}

} // namespace

QJsonObject evaluationObject(const pk::TInst &inst)
{
    // The root is read once; its EVTotal gives the three sums, written below in the order 错, 矬, 好.
    const pk::THITO &root = *pk::THITO::Of(inst);
    QJsonArray rules;
    for (const Node &n : inspect()) {
        QJsonArray items;
        // Each item carries a level: R is written as "R" and every other level as "Y".
        for (const auto &[item, level] : n.report.NaoHITEMs)
            items.append(QJsonObject{{QStringLiteral("text"), item->HITITLE()},
                                     {QStringLiteral("level"), level == pk::EType::R ? QStringLiteral("R")
                                                                                       : QStringLiteral("Y")}});
        rules.append(QJsonObject{{QStringLiteral("no"), n.no},
                                 {QStringLiteral("title"), n.title},
                                 {QStringLiteral("verdict"), briefName(n.report.Brief)},
                                 {QStringLiteral("items"), items}});
    }
    // ev is the array [错, 矬, 好], each sum within the tolerance of 0 written as 0; placed and
    // waiting are the sizes of the two lesson lists.
    return QJsonObject{
        {QStringLiteral("ev"), QJsonArray{shown(root.EVTotal.错), shown(root.EVTotal.矬), shown(root.EVTotal.好)}},
        {QStringLiteral("placed"), qsizetype(inst.FSettledParkets.size())},
        {QStringLiteral("waiting"), qsizetype(inst.FWaitingParkets.size())},
        {QStringLiteral("rules"), rules},
    };
}

int runEvaluate(const QStringList &args, Io &io)
{
    Options o;
    // --json is a flag without a value; exactly one task file must be given.
    if (!o.read(args, {{"--account", true}, {"--json", false}}) || o.positional.size() != 1)
        return usageError(io, "evaluate");
    const bool json = o.has(QStringLiteral("--json"));
    return withAccount(o.account(), io, [&] {
        std::unique_ptr<pk::TInst> inst = pk::TInst::CreateFromJosn(readTaskObject(o.positional.at(0)));
        printReadNotes(*inst, io);
        // The inspection reads the built state, so a refused build exits 3 with only the read
        // notes and the validation message printed.
        if (!buildRunTimeState(*inst, io))
            return 3;
        if (json) {
            // Compact JSON keeps the whole object on one line, followed by a newline.
            io.out << QString::fromUtf8(QJsonDocument(evaluationObject(*inst)).toJson(QJsonDocument::Compact)) << "\n";
        } else {
            const pk::THITO &root = *pk::THITO::Of(*inst);
            const std::vector<Node> nodes = inspect();
            const auto placed = qsizetype(inst->FSettledParkets.size());
            const auto waiting = qsizetype(inst->FWaitingParkets.size());
            io.out << "total: 错 " << shown(root.EVTotal.错) << ", 矬 " << shown(root.EVTotal.矬) << ", 好 "
                   << shown(root.EVTotal.好) << "\n";
            io.out << "lessons: " << placed << " placed, " << waiting << " waiting\n";
            for (const Node &n : nodes) {
                io.out << "#" << n.no << " " << n.title << ": " << briefName(n.report.Brief) << "\n";
                for (const auto &[item, level] : n.report.NaoHITEMs)
                    io.out << "    " << (level == pk::EType::R ? "R " : "Y ") << item->HITITLE() << "\n";
            }
        }
        // Both output forms reach this call; a refused build has already returned without it.
        inst->战阵收场();
        return 0;
    });
}

} // namespace pkcli
