#pragma once

// Small tasks for the pattern index tests: a calendar of one or two weeks,
// courses from the sample account's book, classes, teachers and rooms made
// through the model, and elements without lessons whose patterns the tests
// draw week-hour by week-hour.

#include "../../model/task_fixture.h"
#include "pit_oracle.h"

#include "engine/index/pito.h"
#include "model/lessons/patt.h"
#include "model/entities/exclusions.h"
#include "model/entities/grade.h"
#include "model/entities/res.h"

namespace pktest {

class PITTest : public TaskTest {
protected:
    void TearDown() override
    {
        // Indexes built without a run-time state are the fixture's to free.
        if (inst) {
            pk::ScopedCurrentTask current(inst.get());
            pk::TPatt::FreePITObjs();
        }
        inst.reset();
        TaskTest::TearDown();
    }

    // Five days of seven periods (four in the morning: runs of up to four).
    void open(int weeks, const QString &xiaos = QString())
    {
        QJsonObject jo = taskObject(calenObject(weeks, 5, 0, 4, 3, 0));
        if (!xiaos.isEmpty())
            jo.insert(QStringLiteral("Xiaos"), xiaos);
        addKindGroups(jo);
        inst = pk::TInst::CreateFromJosn(jo);
    }

    pk::TCourse *course(const char *name) { return pk::TCourse::MNT_New(QString::fromUtf8(name)); }
    pk::TBan *ban(const char *name) { return pk::TBan::MNT_New(QString::fromUtf8(name)); }
    pk::TTeacher *teacher(const char *name) { return pk::TTeacher::MNT_New(QString::fromUtf8(name)); }
    pk::TRes *room(const char *name) { return pk::TRes::MNT_New(QString::fromUtf8(name)); }

    // An element without lessons.
    pk::TElem *elem(pk::TCourse *c, const QList<pk::TBan *> &bans, const QList<pk::TTeacher *> &teachers = {},
                    const QList<QPair<pk::TRes *, qint16>> &rooms = {})
    {
        pk::TElem::TSeedInfo seed =
            pk::TElem::TSeedInfo::CreateEmpty(c, c->FCoursubs.first(), bans);
        seed.Teachers = teachers;
        seed.ResNeeds = rooms;
        return new pk::TElem(seed);
    }

    // A pattern of kind q over the element's week-hours (week, offset), in
    // that order.
    pk::TPatt *pattern(pk::QType q, const QList<std::tuple<pk::TElem *, int, int>> &cells)
    {
        QList<pk::TElean *> eleans;
        for (const auto &[e, w, h] : cells)
            eleans.append(e->Elean(w, h));
        return pk::TPatt::Create(q, eleans);
    }
    pk::TPatt *pattern(const QList<std::tuple<pk::TElem *, int, int>> &cells) { return pattern(pk::QType::正, cells); }

    // The pattern's index, built now.
    const pk::TPITO &index(pk::TPatt *p)
    {
        p->BuildPITObj();
        return *p->PITObj();
    }

    std::unique_ptr<pk::TInst> inst;
};

} // namespace pktest
