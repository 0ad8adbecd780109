// A lesson taught to every class of a large school at once covers more
// class-periods of one position than a byte can count: it is read, placed,
// taken off, scheduled, saved and freed like any other. A fault met while a
// task is freed is recorded and the freeing goes on.

#include "../../core/expect_fault.h"

#include "core/calendar.h"
#include "core/errors.h"
#include "core/signin.h"
#include "core/teardown_faults.h"
#include "engine/drive/sow_schedule.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "model/inst.h"
#include "model/plan/elem.h"
#include "school_gen.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace pk;

namespace {

struct WideCase {
    int Bans;
    int Run;
};

pkgen::TSchoolSpec wideSchool(const WideCase &c)
{
    pkgen::TSchoolSpec spec;
    spec.Bans = c.Bans;
    spec.Grades = 3;
    spec.Courses = 1;
    spec.Rooms = false;
    spec.Joint = false;
    spec.TmxGroups = 0;
    spec.WideRun = c.Run;
    return spec;
}

// The one lesson of the element every class shares.
TParket *wideLesson(const TInst &inst, int bans)
{
    for (const TElem *e : inst.FElems)
        if (e->FBans.size() == bans)
            for (const TPatt *patt : e->FPatts[QType::正])
                for (TParket *p : patt->FParkets)
                    return p;
    return nullptr;
}

class WideLesson : public ::testing::TestWithParam<WideCase> {
protected:
    void SetUp() override { TakeTeardownFaults(); }
    void TearDown() override { EXPECT_TRUE(TakeTeardownFaults().isEmpty()); }

    ScopedSignIn signIn{QStringLiteral("test"), pkgen::samplePayload()};
};

TEST_P(WideLesson, IsPlacedTakenOffScheduledSavedAndFreed)
{
    const WideCase c = GetParam();
    std::unique_ptr<TInst> inst = pkgen::makeSchool(wideSchool(c));
    TParket *wide = wideLesson(*inst, c.Bans);
    ASSERT_NE(wide, nullptr);
    ASSERT_EQ(wide->Patt()->FPigure->BellCount(), c.Bans * c.Run);

    // Every position counts all the cells the lesson holds, and gives them
    // back when it leaves.
    TPosite *at = wide->Patt()->FPigure->Posites().front();
    wide->PutOn(at);
    EXPECT_EQ(at->LodgerCount(wide), c.Bans * c.Run);
    for (TBanDHour *cell : at->Bellites())
        for (TPosite *p : cell->FPosites)
            EXPECT_GE(p->LodgerCount(wide), 1);
    wide->TakeOff();
    EXPECT_TRUE(at->Lodgers().isEmpty());
    for (TBanDHour *cell : at->Bellites())
        for (TPosite *p : cell->FPosites)
            EXPECT_EQ(p->LodgerCount(wide), 0);

    // Saved with the lesson placed and read back, it stands where it stood.
    wide->PutOn(at);
    const int day = at->Postime()->Day->Index, hour = at->Postime()->Hour->Index;
    const QJsonObject saved = inst->SaveToJosn();
    inst.reset();
    inst = TInst::CreateFromJosn(saved);
    wide = wideLesson(*inst, c.Bans);
    ASSERT_NE(wide, nullptr);
    ASSERT_TRUE(wide->Settled());
    EXPECT_EQ(wide->Postime()->Day->Index, day);
    EXPECT_EQ(wide->Postime()->Hour->Index, hour);
    EXPECT_EQ(wide->Posite()->LodgerCount(wide), c.Bans * c.Run);

    // The automatic run takes it off with the others and places it again.
    TScheduleRequest request = TScheduleRequest::AllLessons();
    request.Seed = 1;
    const TScheduleSummary run = SOWSchedule(*inst, request);
    ASSERT_TRUE(run.Validated) << run.ValidationText.toStdString();
    EXPECT_TRUE(wide->Settled());
    inst->战阵收场();

    // Written for the command-line tool's runs over the same school.
    const QByteArray out = qgetenv("PAIKE_WIDE_TASK_OUT");
    if (!out.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(out));
        QFile f(QString::fromLocal8Bit(out) + QStringLiteral("/wide-%1.json").arg(c.Run));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(inst->SaveToJosn()).toJson(QJsonDocument::Indented));
    }
    inst.reset();
}

// More than 255 (and more than 128) class-periods of one lesson.
INSTANTIATE_TEST_SUITE_P(Runs, WideLesson, ::testing::Values(WideCase{135, 2}, WideCase{92, 3}),
                         [](const auto &info) { return "Run" + std::to_string(info.param.Run); });

class Teardown : public WideLesson {};

// A position that lost count of the lesson (injected here) makes taking it
// off fail. The take-off still leaves every cell free before the fault goes
// on; while the task is freed the fault is recorded and the freeing goes on.
TEST_F(Teardown, AFaultTakingALessonOffIsRecordedAndTheTaskStillFreed)
{
    std::unique_ptr<TInst> inst = pkgen::makeSchool(wideSchool({6, 2}));
    TParket *wide = wideLesson(*inst, 6);
    ASSERT_NE(wide, nullptr);
    TPosite *at = wide->Patt()->FPigure->Posites().front();

    wide->PutOn(at);
    at->RemoveLodger(wide);
    EXPECT_FAULT(wide->TakeOff(), "TPosite.RemoveLodger");
    EXPECT_FALSE(wide->Settled());
    for (TBanDHour *cell : at->Bellites()) {
        EXPECT_EQ(cell->FBellet, nullptr);
        for (TPosite *p : cell->FPosites)
            EXPECT_EQ(p->LodgerCount(wide), 0);
    }

    wide->PutOn(at);
    at->RemoveLodger(wide);
    inst.reset();
    EXPECT_EQ(TakeTeardownFaults(), QStringList{QStringLiteral("TPosite.RemoveLodger")});
}

} // namespace
