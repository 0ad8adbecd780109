// Invariant harness: on generated schools with the run-time indexes built,
// a random sequence of lessons put on and taken off and of element
// maintenance (teachers, rooms, subdivisions, weekly lesson counts) leaves
// every pattern with an index equal to one built afresh, runs that match
// the maximal runs of its week-hours, and indexes that, read at every placed
// lesson, give exactly what the class, teacher and room cells hold.

#include "../../model/task_fixture.h"
#include "pit_oracle.h"
#include "school_gen.h"

#include "core/errors.h"
#include "core/signin.h"
#include "model/lessons/pigure.h"
#include "engine/runtime/run_time_state.h"

#include <gtest/gtest.h>

#include <random>

using namespace pk;

namespace pktest {
namespace {

// The given patterns' indexes, then the cells.
QStringList indexFaults(const TInst &inst, const QList<TPatt *> &patts)
{
    QStringList faults;
    for (TPatt *p : patts) {
        if (!p->PITObj()) {
            faults.append(QStringLiteral("a pattern without index"));
            continue;
        }
        const TPITO fresh(p);
        if (dumpIndex(*p->PITObj()) != dumpIndex(fresh))
            faults.append(QStringLiteral("an index differs from one built afresh: ") + listOf(fresh.Eleans()));
        faults += runFaults(*p->PITObj());
    }
    faults += cellFaults(inst);
    return faults;
}

template <typename T>
T *pick(std::mt19937 &rng, const QList<T *> &items)
{
    return items.isEmpty() ? nullptr : items[qsizetype(rng() % items.size())];
}

// One random step; answers what it did, and the element it changed.
QString step(std::mt19937 &rng, TInst &inst, TElem *&touched)
{
    TElem *e = pick(rng, inst.FElems);
    touched = e;
    switch (rng() % 9) {
    case 0:
    case 1: {
        const QList<TParket *> waiting = inst.FWaitingParkets;
        TParket *p = pick(rng, waiting);
        if (!p || !p->Patt()->FPigure)
            return QStringLiteral("nothing to put on");
        QList<TPosite *> free;
        for (TPosite *pos : p->Patt()->FPigure->Posites())
            if (pos->Lodgers().isEmpty())
                free.append(pos);
        if (free.isEmpty())
            return QStringLiteral("no free position");
        p->PutOn(pick(rng, free));
        touched = nullptr;
        return QStringLiteral("put on");
    }
    case 2:
    case 3: {
        const QList<TParket *> settled = inst.FSettledParkets;
        if (TParket *p = pick(rng, settled)) {
            p->TakeOff();
            touched = nullptr;
            return QStringLiteral("take off");
        }
        return QStringLiteral("nothing to take off");
    }
    case 4: {
        TTeacher *t = pick(rng, inst.FTeachers);
        if (e->FTeachers.contains(t)) {
            e->MNT_教师Remove(t);
            return QStringLiteral("teacher removed from ") + e->Title();
        }
        e->MNT_教师Add(t);
        return QStringLiteral("teacher added to ") + e->Title();
    }
    case 5: {
        TRes *r = pick(rng, inst.FReses);
        if (!e->FResNeeds.contains(r)) {
            e->MNT_场地Add(r, qint16(1 + rng() % 2));
            return QStringLiteral("room added to ") + e->Title();
        }
        if (rng() % 2) {
            e->MNT_场地RPNumChange(r, qint16(1 + rng() % 3));
            return QStringLiteral("room need changed on ") + e->Title();
        }
        e->MNT_场地Remove(r);
        return QStringLiteral("room removed from ") + e->Title();
    }
    case 6:
        if (e->FCoursub) {
            e->MNT_CoursubClear();
            return QStringLiteral("subdivision cleared on ") + e->Title();
        }
        e->MNT_CoursubSetup(e->FCourse->FCoursubs.first());
        return QStringLiteral("subdivision set on ") + e->Title();
    default: {
        const int weeks = currentCalen()->NUM_W();
        std::vector<int> change(std::size_t(weeks), 0);
        change[rng() % std::size_t(weeks)] = rng() % 2 ? 1 : -1;
        const TWTASInt c = TWTASInt::Create(weeks, change);
        TError2 err;
        if (!e->MNTCheckBefore_一周课数Change(QType::正, c, err))
            return QStringLiteral("count change refused");
        e->MNT_一周课数Change(QType::正, c);
        return QStringLiteral("lessons changed on ") + e->Title();
    }
    }
}

TEST(PITHarness, IndexesStayInStepThroughPlacementAndMaintenance)
{
    ScopedSignIn signIn(QStringLiteral("tester"), pkgen::samplePayload());
    pkgen::TSchoolSpec oneWeek;
    oneWeek.Bans = 6;
    oneWeek.Grades = 2;
    oneWeek.TmxGroups = 3;
    pkgen::TSchoolSpec twoWeeks = oneWeek;
    twoWeeks.Weeks = 2;
    twoWeeks.Xiaos = 2;
    twoWeeks.Seed = 7;
    for (const pkgen::TSchoolSpec &spec : {oneWeek, twoWeeks}) {
        SCOPED_TRACE(spec.Weeks);
        std::unique_ptr<TInst> inst = pkgen::makeSchool(spec);
        std::mt19937 rng(spec.Seed);
        pkgen::placeAtRandom(rng, 0.6);
        inst->F战阵 = std::make_unique<TSOW战阵>();
        TPatt::BuildPITObjs();
        ASSERT_EQ(indexFaults(*inst, inst->FPatts), QStringList());
        for (int i = 0; i < 200; ++i) {
            TElem *touched = nullptr;
            const QString did = step(rng, *inst, touched);
            // Every index now and then; the changed element's at every step.
            const QList<TPatt *> patts = i % 20 == 19 ? inst->FPatts.toList()
                                         : touched         ? touched->FPatts[QType::正].toList()
                                                           : QList<TPatt *>();
            const QStringList faults = indexFaults(*inst, patts);
            ASSERT_EQ(faults, QStringList()) << "step " << i << ": " << did.toStdString();
        }
        TPatt::FreePITObjs();
        inst->F战阵.reset();
    }
}

} // namespace
} // namespace pktest
