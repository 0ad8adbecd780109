// Mobilisation in a scheduling mode: which positions a mobilised lesson may
// use, and that the pattern, the figure and the cells leave the mode with
// their last member.

#include "runtime_fixture.h"

#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "engine/runtime/run_time_state.h"

using namespace pk;
using namespace pktest;

namespace {

// One class and one teacher share an element of two lessons in one pattern. One lesson sits on the
// first hour of day 0, the other waits, and the mode is opened after placement.
class Mobilize : public RuntimeSchool {
protected:
    void SetUp() override
    {
        openWith(1, 4);
        TCourse *course = TCourse::MNT_New(text("语文"));
        TTeacher *t = TTeacher::MNT_New(text("张"));
        TElem *e = lessons(course, {klass(text("C1"))}, {t}, 2);
        // The first two lessons of the pattern become placed and waiting, and the pattern must
        // have a figure.
        patt = *e->FPatts[QType::正].begin();
        auto it = patt->FParkets.begin();
        placed = *it++;
        waiting = *it;
        figure = patt->FPigure;
        ASSERT_TRUE(figure);
        first = currentCalen()->ArrayDHours()[0][0];
        placed->PutOn(first);
        inst->战阵开场();
    }
    void TearDown() override
    {
        // The list is copied because demobilising removes lessons from FSOWMobilizedParkets. Every
        // lesson is demobilised before 战阵收场.
        for (TParket *p : QList<TParket *>(SOW战阵(*inst).FSOWMobilizedParkets))
            p->SOWDemobilize();
        inst->战阵收场();
        RuntimeSchool::TearDown();
    }

    int mobilisedPositions() const { return int(figure->FSOWMobilizedPosites.size()); }

    TPatt *patt = nullptr;
    TParket *placed = nullptr;
    TParket *waiting = nullptr;
    TPigure *figure = nullptr;
    TDHour *first = nullptr;
};

// Only the first hour's position varies between cases; every other position of the figure stays
// usable.
TEST_F(Mobilize, PositionsHeldByFixedOrPassiveLessons)
{
    const int all = int(figure->Posites().size());
    // Mobilising one lesson enters its pattern and figure in the mode's lists.
    waiting->SOWMobilize();
    EXPECT_EQ(SOW战阵(*inst).FSOWMobilizedPatts, QList<TPatt *>{patt});
    EXPECT_EQ(SOW战阵(*inst).FSOWMobilizedPigures, QList<TPigure *>{figure});

    struct Case {
        const char *name;
        bool placedMobilised;
        bool placedFixed;
        bool touchPassive;
        bool firstUsable;
    };
    const Case cases[] = {
        {"a passive occupant keeps its position", false, false, false, false},
        {"unless the mode may move passive lessons", false, false, true, true},
        {"a mobilised occupant never keeps it", true, false, false, true},
        {"a fixed occupant always keeps it", true, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The state is toggled only when it differs, since mobilising an already mobilised lesson
        // faults.
        if (c.placedMobilised != placed->FSOWMobilized)
            c.placedMobilised ? placed->SOWMobilize() : placed->SOWDemobilize();
        c.placedFixed ? placed->Fix() : placed->UnFix();
        SOW战阵(*inst).FSOW允许触动消极课子 = c.touchPassive;
        // The positions are cleared and recomputed in each case so one case's result does not leak
        // into the next.
        figure->ClearSOWMobilizedPosites();
        figure->SOWMobilizePosites();
        EXPECT_EQ(figure->FSOWMobilizedPosites.contains(first), c.firstUsable);
        // With one class, each usable position contributes one mobilised cell, so the cell count
        // equals the position count.
        EXPECT_EQ(mobilisedPositions(), c.firstUsable ? all : all - 1);
        EXPECT_EQ(SOW战阵(*inst).FSOWMobilizedBellites.size(), mobilisedPositions());
    }
    EXPECT_FAULT(waiting->SOWMobilize(), "TParket.SOWMobilize");
}

// The pattern stays mobilised while any lesson of it is. The last demobilisation empties every
// list of the mode and clears each cell's flag.
TEST_F(Mobilize, TheLastLessonTakesPatternFigureAndCellsOutOfTheMode)
{
    waiting->SOWMobilize();
    placed->SOWMobilize();
    figure->SOWMobilizePosites();
    ASSERT_GT(SOW战阵(*inst).FSOWMobilizedBellites.size(), 0);
    waiting->SOWDemobilize();
    EXPECT_TRUE(patt->FSOWMobilized) << "one lesson is still mobilised";
    placed->SOWDemobilize();
    EXPECT_FALSE(patt->FSOWMobilized || figure->FSOWMobilized);
    EXPECT_TRUE(SOW战阵(*inst).FSOWMobilizedParkets.isEmpty());
    EXPECT_TRUE(SOW战阵(*inst).FSOWMobilizedPatts.isEmpty());
    EXPECT_TRUE(SOW战阵(*inst).FSOWMobilizedPigures.isEmpty());
    EXPECT_TRUE(SOW战阵(*inst).FSOWMobilizedBellites.isEmpty());
    EXPECT_TRUE(figure->FSOWMobilizedPosites.isEmpty());
    for (TPosite *p : figure->Posites())
        for (TBanDHour *cell : p->Bellites())
            EXPECT_FALSE(cell->FSOWMobilized);
}

// Without the state, mobilising faults and leaves the lesson unmobilised. The mode is reopened so
// that TearDown's 战阵收场 stays balanced.
TEST_F(Mobilize, NeedsTheRunTimeState)
{
    inst->战阵收场();
    EXPECT_FAULT(waiting->SOWMobilize(), "TParket.SOWMobilize");
    EXPECT_FALSE(waiting->FSOWMobilized);
    inst->战阵开场();
}

} // namespace
