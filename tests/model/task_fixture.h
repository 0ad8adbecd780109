#pragma once

#include "core/calendar.h"
#include "core/fault.h"
#include "core/rule.h"
#include "core/signin.h"
#include "core/text_utils.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/plan/elem.h"

#include "../core/expect_fault.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <stdexcept>

// Readable failure messages for texts and JSON.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }
inline void PrintTo(const QJsonObject &o, std::ostream *os)
{
    *os << QJsonDocument(o).toJson(QJsonDocument::Indented).toStdString();
}

namespace pktest {

// The sample account that ships with the project.
inline const pk::TSignInPayload &samplePayload()
{
    static const pk::TSignInPayload payload =
        pk::readSignInPayloadFile(QStringLiteral(PAIKE_SOURCE_DIR "/data/signin-payload.json"));
    return payload;
}

// A calendar object: `days` days, periods per stage early/morning/afternoon/
// evening, NXH 2 for a two-week cycle; `rest` marks day-periods at rest as
// "d:h" pairs.
inline QJsonObject calenObject(int nxh, int days, int m, int a, int p, int n,
                               const QList<QPair<int, int>> &rest = {})
{
    const int hours = m + a + p + n;
    QStringList rows;
    for (int d = 0; d < days; ++d) {
        QString row(hours, u'1');
        for (const auto &r : rest)
            if (r.first == d)
                row[r.second] = u'0';
        rows.append(row);
    }
    return QJsonObject{
        {QStringLiteral("NXH"), nxh},
        {QStringLiteral("天数"), days},
        {QStringLiteral("早节数"), m},
        {QStringLiteral("上午节数"), a},
        {QStringLiteral("下午节数"), p},
        {QStringLiteral("晚节数"), n},
        {QStringLiteral("上午补课日次"), QString(days, u'0')},
        {QStringLiteral("下午补课日次"), QString(days, u'0')},
        {QStringLiteral("作息时间"), rows.join(u',')},
    };
}

// The smallest task object a reader accepts.
inline QJsonObject taskObject(const QJsonObject &calen = calenObject(1, 5, 0, 4, 3, 0))
{
    return QJsonObject{
        {QStringLiteral("SchoolKind"), QStringLiteral("高中")},
        {QStringLiteral("Calen"), calen},
        {QStringLiteral("常规节连模式"), QStringLiteral("12")},
        {QStringLiteral("多节连课Enabled"), pk::TInst::LLLEnabledToText()},
    };
}

// Puts in front of the object's group arrays the kind groups that its
// campuses, grades, courses and solid subdivisions stand for, and the groups
// of all classes, all teachers and the head teachers.
inline void addKindGroups(QJsonObject &jo)
{
    const auto group = [](const char *kind, const QString &parm) {
        QJsonObject g{{QStringLiteral("NameSpecified"), QString()}, {QStringLiteral("GroupKind"), QString::fromUtf8(kind)}};
        if (!parm.isNull())
            g.insert(QStringLiteral("GKPARM"), parm);
        return g;
    };
    QJsonArray bans{group("ALL", QString())};
    QJsonArray teachers{group("ALL", QString()), group("ZHUREN", QString())};
    for (const QString &x : pk::SplitByChar(jo.value(QStringLiteral("Xiaos")).toString(), u','))
        bans.append(group("XIAO", x));
    for (const QString &g : pk::SplitByChar(jo.value(QStringLiteral("Grades")).toString(), u',')) {
        bans.append(group("GRADE", g));
        teachers.append(group("GRADE", g));
    }
    for (const QJsonValue &c : jo.value(QStringLiteral("Courses")).toArray())
        teachers.append(group("COURSE", c.toObject().value(QStringLiteral("Name")).toString()));
    for (const QJsonValue &c : jo.value(QStringLiteral("Coursubs")).toArray()) {
        const QString name = c.toObject().value(QStringLiteral("Name")).toString();
        if (name.contains(u'-'))
            teachers.append(group("COURSUB", name));
    }
    for (const QJsonValue &g : jo.value(QStringLiteral("BanGroups")).toArray())
        bans.append(g);
    for (const QJsonValue &g : jo.value(QStringLiteral("TeacherGroups")).toArray())
        teachers.append(g);
    jo.insert(QStringLiteral("BanGroups"), bans);
    jo.insert(QStringLiteral("TeacherGroups"), teachers);
}

// The paths at which two JSON values differ, with both values.
inline void jsonDiff(const QJsonValue &a, const QJsonValue &b, const QString &path, QStringList &out)
{
    if (a.isObject() && b.isObject()) {
        const QJsonObject oa = a.toObject(), ob = b.toObject();
        QStringList keys = oa.keys() + ob.keys();
        keys.removeDuplicates();
        for (const QString &k : keys)
            jsonDiff(oa.value(k), ob.value(k), path + u'.' + k, out);
    } else if (a.isArray() && b.isArray() && a.toArray().size() == b.toArray().size()) {
        for (int i = 0; i < a.toArray().size(); ++i)
            jsonDiff(a.toArray().at(i), b.toArray().at(i), path + QStringLiteral("[%1]").arg(i), out);
    } else if (a != b) {
        const auto show = [](const QJsonValue &v) {
            return v.isString() ? v.toString() : QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
        };
        out.append(path + QStringLiteral(": ") + show(a) + QStringLiteral(" / ") + show(b));
    }
}
inline QStringList jsonDiff(const QJsonObject &a, const QJsonObject &b)
{
    QStringList out;
    jsonDiff(a, b, QString(), out);
    return out;
}

// Gives the current task (made with the basic constructor) a calendar.
inline void giveCalendar(const QJsonObject &calen = calenObject(1, 5, 0, 4, 3, 0))
{
    pk::TCalen::CreateFromJosn(calen).release(); // the task owns it
}

// Entities made straight from a default seed, without the kind groups or
// the course-name book that the maintenance operations bring.
inline pk::TBan *newBan(const QString &name) { return new pk::TBan(name); }
inline pk::TTeacher *newTeacher(const QString &name) { return new pk::TTeacher(name); }
inline pk::TCourse *newCourse(const QString &name) { return new pk::TCourse(name); }
inline pk::TCoursub *newCoursub(pk::TCourse *course, const QString &ext)
{
    pk::TCoursub::TSeedInfo seed;
    seed.Course = course;
    seed.Ext = ext;
    return new pk::TCoursub(seed);
}

// A class "一班" of course "语文" with `regular` single regular lessons a
// week in every week, all waiting in its every-week pattern. The current
// task needs a calendar.
inline pk::TElem *elemWithWaitingLessons(int regular)
{
    if (!pk::currentInst()->FTeachers_HArray_Tell.contains(nullptr))
        pk::TTeacher::ConstructTellEleans(nullptr);
    pk::TCourse *course = newCourse(QStringLiteral("语文"));
    const int weeks = pk::currentCalen()->NUM_W();
    pk::TElem::TSeedInfo seed =
        pk::TElem::TSeedInfo::CreateEmpty(course, newCoursub(course, QString()), {newBan(QStringLiteral("一班"))});
    auto *elem = new pk::TElem(seed);
    elem->MNT_一周课数Change(pk::QType::正, pk::TWTASInt::Create(weeks, {regular}));
    return elem;
}

// The run-length switches as "123,123,123,123" digits 1/0, kinds in the
// order 正 补 早 晚.
inline QString runLengths(const pk::TQArray<pk::TLLLArray<bool>> &flags)
{
    QStringList kinds;
    for (pk::QType q : {pk::QType::正, pk::QType::补, pk::QType::早, pk::QType::晚}) {
        QString k;
        for (int lll = 1; lll <= 3; ++lll)
            k += flags[q][lll] ? u'1' : u'0';
        kinds.append(k);
    }
    return kinds.join(u',');
}

// The registered rule of that name (without the leading "TRU").
inline const pk::TRule &ruleNamed(const QString &name)
{
    const pk::TRuleManager &rules = pk::ruleManager();
    for (int i = 0; i < rules.Count(); ++i)
        if (rules.GetItem(i).Name() == name)
            return rules.GetItem(i);
    throw std::logic_error("no such rule");
}

// Signed in with the sample account; leaves no current task behind.
class TaskTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(pk::currentTask(), nullptr); }

    pk::ScopedSignIn signIn{QStringLiteral("tester"), samplePayload()};
};

} // namespace pktest
