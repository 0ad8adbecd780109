#pragma once

// Schools for the run-time tests, built the way the editors build them, with
// a calendar chosen per test.

#include "../../model/school_fixture.h"

#include "core/errors.h"
#include "model/entities/teacher_tpg.h"
#include "model/tables/preset_table.h"
#include "model/tables/warning_table.h"

namespace pktest {

class RuntimeSchool : public School {
protected:
    QString text(const char *utf8) const { return QString::fromUtf8(utf8); }

    // One grade 高一 on one campus 东校; `weeks` weeks, 5 days, `morning`
    // morning and 3 afternoon periods.
    void openWith(int weeks, int morning)
    {
        QJsonObject jo = taskObject(calenObject(weeks, 5, 0, morning, 3, 0));
        jo.insert(QStringLiteral("Grades"), QStringLiteral("高一"));
        jo.insert(QStringLiteral("Xiaos"), QStringLiteral("东校"));
        addKindGroups(jo);
        inst = pk::TInst::CreateFromJosn(jo);
    }

    pk::TBan *klass(const QString &name) { return ban(name.toUtf8().constData(), grade("高一"), xiao("东校")); }

    // An element with `regular` regular lessons every week, `doubles` of them
    // in blocks of two, nothing of other kinds; its lessons made.
    pk::TElem *lessons(pk::TCourse *course, const QList<pk::TBan *> &bans, const QList<pk::TTeacher *> &teachers,
                       int regular, int doubles = 0)
    {
        const int weeks = pk::currentCalen()->NUM_W();
        pk::TElem::TSeedInfo seed =
            pk::TElem::TSeedInfo::CreateEmpty(course, course->FCoursubs.first(), bans);
        seed.Teachers = teachers;
        seed.课节数[pk::QType::正] = pk::TWTASInt::Create(weeks, {regular});
        seed.课多节连数[pk::QType::正][2] = pk::TWTASInt::Create(weeks, {doubles});
        auto *e = new pk::TElem(seed);
        e->ApplyCountsAsLessons();
        return e;
    }

    // The course with its (void) subdivision a main subject.
    pk::TCourse *mainCourse(const char *name)
    {
        pk::TCourse *c = pk::TCourse::MNT_New(text(name));
        if (!c->FCoursubs.first()->FLPE)
            c->MNT_LPEChange(c->FCoursubs.first(), true);
        return c;
    }
};

} // namespace pktest
