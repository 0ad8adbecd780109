#pragma once

// A small school for the lesson tests: a task read from a calendar object
// with its kind groups, then courses, classes, teachers and rooms made the
// way the editors make them, and elements with their lessons.

#include "../../model/task_fixture.h"
#include "lesson_oracle.h"

#include "core/errors.h"
#include "core/notifier.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/plan/elem.h"

#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace pktest {

// Two weeks, five days of 4 + 3 periods, no early or evening periods.
inline QJsonObject twoWeekCalen() { return calenObject(2, 5, 0, 4, 3, 0); }
inline QJsonObject oneWeekCalen() { return calenObject(1, 5, 0, 4, 3, 0); }

// The counts of one kind per week: one value for every week, or one per week.
inline pk::TWTASInt weekly(std::initializer_list<int> values)
{
    return pk::TWTASInt::Create(pk::currentCalen()->NUM_W(), values);
}

class LessonTest : public TaskTest {
protected:
    void TearDown() override
    {
        inst.reset();
        TaskTest::TearDown();
    }

    // A task of that calendar with one course per name (one undivided
    // subdivision each), and the classes, teachers and rooms named.
    void open(const QJsonObject &calen, const QStringList &courses, const QStringList &bans,
              const QStringList &teachers = {}, const QStringList &rooms = {})
    {
        QJsonObject jo = taskObject(calen);
        addKindGroups(jo);
        inst = pk::TInst::CreateFromJosn(jo);
        for (const QString &c : courses)
            pk::TCourse::MNT_New(c);
        for (const QString &b : bans)
            pk::TBan::MNT_New(b);
        for (const QString &t : teachers)
            pk::TTeacher::MNT_New(t);
        for (const QString &r : rooms)
            pk::TRes::MNT_New(r);
    }

    static pk::TCourse *course(const char *name) { return pk::TCourse::GetItem(QString::fromUtf8(name)); }
    static pk::TBan *ban(const char *name) { return pk::TBan::GetItem(QString::fromUtf8(name)); }
    static pk::TTeacher *teacher(const char *name) { return pk::TTeacher::GetItem(QString::fromUtf8(name)); }
    static pk::TRes *room(const char *name) { return pk::TRes::GetItem(QString::fromUtf8(name)); }

    // A single-class element made through the editors' operations: new,
    // regular lessons a week, then blocks of 2, teachers and rooms (one unit
    // per class).
    pk::TElem *elem(const char *courseName, pk::TBan *b, const pk::TWTASInt &regular,
                    const QList<pk::TTeacher *> &teachers = {}, const pk::TWTASInt &doubles = pk::TWTASInt(),
                    const QList<pk::TRes *> &rooms = {})
    {
        pk::TCourse *c = course(courseName);
        pk::TElem *e = pk::TElem::MNT_单班课New(b, c, c->FCoursubs.first());
        pk::TError2 err;
        if (regular.Total != 0) {
            if (!e->MNTCheckBefore_一周课数Change(pk::QType::正, regular, err))
                ADD_FAILURE() << err.Text().toStdString();
            e->MNT_一周课数Change(pk::QType::正, regular);
        }
        if (doubles.WeekCount() > 0) {
            if (!e->MNTCheckBefore_非常节连数Change(pk::QType::正, 2, doubles, err))
                ADD_FAILURE() << err.Text().toStdString();
            e->MNT_非常节连数Change(pk::QType::正, 2, doubles);
        }
        for (pk::TTeacher *t : teachers)
            e->MNT_教师Add(t);
        for (pk::TRes *r : rooms)
            e->MNT_场地Add(r, 1);
        return e;
    }

    // The lessons of the element's simple pattern of that kind and length.
    static pk::TPatt *well(pk::TElem *e, int lll = 1, pk::QType q = pk::QType::正)
    {
        return e->FPattSimpleWell[q][lll];
    }

    static pk::TDHour *dh(int d, int h) { return pk::currentCalen()->ArrayDHours()(d, h); }

    // The oracles find nothing, and the task saved, read back and saved
    // again gives the same object with nothing for the oracles either.
    void expectConsistent(const std::string &step)
    {
        EXPECT_EQ(allFaults(*inst), QStringList()) << step;
        const QJsonObject saved = inst->SaveToJosn();
        try {
            pk::RecordingNotifier quiet;
            pk::ScopedNotifier scope(&quiet);
            std::unique_ptr<pk::TInst> back = pk::TInst::CreateFromJosn(saved);
            EXPECT_EQ(allFaults(*back), QStringList()) << step;
            EXPECT_EQ(back->FReadNotes, QStringList()) << step;
            EXPECT_EQ(jsonDiff(back->SaveToJosn(), saved), QStringList()) << step;
        } catch (const pk::Fault &f) {
            ADD_FAILURE() << step << ": the saved task does not read back: " << f.where().toStdString();
        }
        pk::setCurrentTask(inst.get());
    }

    std::unique_ptr<pk::TInst> inst;
};

} // namespace pktest
