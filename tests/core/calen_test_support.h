/*
 * Provides shared test support for calendar tests: a shape struct with defaults, a builder that
 * turns a shape into the JSON a calendar is read from, and a fixture that installs a current task
 * and holds a single calendar. A case calls make with the fields it cares about. calenJson fills
 * the left-out strings with per-day defaults, and TCalen::CreateFromJosn builds the calendar from
 * that JSON.
 */
#pragma once

// The shapes below name only the fields a case sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "core/calendar.h"
#include "core/fault.h"
#include "expect_fault.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <memory>

namespace pk::test {

struct CalenShape {
    int nxh = 1;
    int days = 5;
    int m = 0, a = 4, p = 4, n = 0;
    QString aMakeUp;            // 上午补课日次; empty: all regular
    QString pMakeUp;            // 下午补课日次
    QString bigBreaks;          // 大间
    QString workRest;           // 作息时间; empty: all work
    QString good, best, dislike;
};

inline QJsonObject calenJson(const CalenShape &s)
{
    QJsonObject o;
    o.insert(QStringLiteral("NXH"), s.nxh);
    o.insert(QStringLiteral("天数"), s.days);
    o.insert(QStringLiteral("早节数"), s.m);
    o.insert(QStringLiteral("上午节数"), s.a);
    o.insert(QStringLiteral("下午节数"), s.p);
    o.insert(QStringLiteral("晚节数"), s.n);
    // One '0' per day marks every day as regular when no make-up string is given.
    const QString zeros(s.days, u'0');
    o.insert(QStringLiteral("上午补课日次"), s.aMakeUp.isEmpty() ? zeros : s.aMakeUp);
    o.insert(QStringLiteral("下午补课日次"), s.pMakeUp.isEmpty() ? zeros : s.pMakeUp);
    o.insert(QStringLiteral("大间"), s.bigBreaks);
    QString wr = s.workRest;
    // The default timetable has one row of '1's per day, as long as the day's total period count,
    // with rows joined by commas. For example, 2 days with 4 + 4 periods give "11111111,11111111".
    if (wr.isEmpty()) {
        QStringList rows;
        for (int d = 0; d < s.days; ++d)
            rows.append(QString(s.m + s.a + s.p + s.n, u'1'));
        wr = rows.join(u',');
    }
    o.insert(QStringLiteral("作息时间"), wr);
    o.insert(QStringLiteral("好节次"), s.good);
    o.insert(QStringLiteral("最好节次"), s.best);
    o.insert(QStringLiteral("师同嫌节次"), s.dislike);
    return o;
}

// A current task holding a calendar for one test.
class CalenFixture : public ::testing::Test {
protected:
    TInstBase task;
    // The task is declared before scope, which is declared before calen, so calen is destroyed
    // first, while the task is still current.
    ScopedCurrentTask scope{&task};
    std::unique_ptr<TCalen> calen;

    TCalen &make(const CalenShape &s)
    {
        // The old calendar is released before the new one is built, so at most one calendar exists
        // at a time.
        calen.reset();
        calen = TCalen::CreateFromJosn(calenJson(s));
        return *calen;
    }
    void TearDown() override { calen.reset(); }
};

} // namespace pk::test
