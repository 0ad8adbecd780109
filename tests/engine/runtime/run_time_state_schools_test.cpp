// Building and tearing down the run-time state of whole schools, generated
// ones and the task files the command-line tests read: the inner good-period
// requirements and the pattern indexes exist exactly while the state is
// built, and nothing the task stores changes.

#include "../../model/task_fixture.h"
#include "../../model/lessons/lesson_oracle.h"

#include "core/calendar.h"
#include "core/errors.h"
#include "model/lessons/patt.h"
#include "model/entities/ban.h"
#include "model/plan/elem.h"
#include "model/requirements/requirements.h"
#include "school_gen.h"

#include <QFile>
#include <QJsonDocument>

#include <random>

using namespace pk;
using namespace pktest;

namespace {

int innerCount(const TInst &inst)
{
    int n = 0;
    for (const TBist *b : inst.FBists)
        n += b->IsCustom() ? 0 : 1;
    return n;
}

// One inner requirement per class, course with lessons of the kind, and
// grade of the calendar; a task's classes are all within the broker's range.
int expectedInnerCount(const TInst &inst)
{
    const TCalen &calen = *inst.FCalen;
    int grades = 0;
    for (int gh = 1; gh <= 2; ++gh)
        grades += calen.GH12Array_Checked()[gh] ? 1 : 0;
    int n = 0;
    for (QType q : {QType::正, QType::补}) {
        if (!calen.QArray_Checked()[q])
            continue;
        for (const TBan *ban : inst.FBans)
            for (TCourse *course : ban->FCourses_About.keys())
                n += ban->FCourses_About.value(course)->Elem->F课节数[q].Total != 0 ? grades : 0;
    }
    return n;
}

int indexCount(const TInst &inst)
{
    int n = 0;
    for (const TPatt *p : inst.FPatts)
        n += p->PITObj() ? 1 : 0;
    return n;
}

// Builds and tears down twice, checking the state in between and the task
// after each round.
void buildAndTearDown(TInst &inst)
{
    const QJsonObject before = inst.SaveToJosn();
    const int custom = int(inst.FBists.size());
    ASSERT_EQ(innerCount(inst), 0);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        inst.战阵开场();
        EXPECT_EQ(indexCount(inst), int(inst.FPatts.size()));
        EXPECT_EQ(innerCount(inst), expectedInnerCount(inst));
        EXPECT_EQ(int(inst.FBists.size()) - innerCount(inst), custom);
        // The oracle checks that each inner requirement holds its record's slot.
        EXPECT_EQ(allFaults(inst), QStringList());
        EXPECT_EQ(jsonDiff(inst.SaveToJosn(), before), QStringList()) << "inner requirements are never stored";

        inst.战阵收场();
        EXPECT_EQ(indexCount(inst), 0);
        EXPECT_EQ(innerCount(inst), 0);
        for (const TBan *ban : inst.FBans)
            for (TCourse *course : ban->FCourses_About.keys())
                for (QType q : {QType::正, QType::补})
                    for (int gh = 1; gh <= 2; ++gh)
                        EXPECT_FALSE(ban->FCourses_About.value(course)->CVArray_GH12Array_Bist[q][gh]);
        EXPECT_EQ(allFaults(inst), QStringList());
        EXPECT_EQ(jsonDiff(inst.SaveToJosn(), before), QStringList());
    }
}

struct GeneratedCase {
    const char *name;
    pkgen::TSchoolSpec spec;
};

pkgen::TSchoolSpec richSpec(int weeks, int xiaos, bool joint)
{
    pkgen::TSchoolSpec spec;
    spec.Bans = 9;
    spec.Grades = 3;
    spec.Weeks = weeks;
    spec.Xiaos = xiaos;
    // Joint classes of two campuses would fail the validation.
    spec.Joint = joint;
    spec.Evening = 2;
    spec.GoodPeriods = QStringLiteral("1,2,5");
    spec.BestPeriods = QStringLiteral("1");
    spec.MainSubjects = true;
    spec.GroupTables = true;
    spec.AutoDailyCaps = true;
    spec.Seed = unsigned(weeks * 10 + xiaos);
    return spec;
}

class GeneratedSchools : public ::testing::TestWithParam<GeneratedCase> {};

TEST_P(GeneratedSchools, BuildAndTearDownLeaveTheSchoolAsItWas)
{
    ScopedSignIn signIn(QStringLiteral("tester"), pkgen::samplePayload());
    std::unique_ptr<TInst> inst = pkgen::makeSchool(GetParam().spec);
    std::mt19937 rng(GetParam().spec.Seed);
    pkgen::placeAtRandom(rng, 0.7);
    // A requirement of the user's stays through every round.
    TBist *own = TBist::MNT_Custom_New();
    own->MNT_Custom_BanAdd(inst->FBans.first());
    TError2 err;
    ASSERT_TRUE(inst->CheckBefore战阵开场(err)) << err.Text().toStdString();
    buildAndTearDown(*inst);
    EXPECT_EQ(inst->FBists, QList<TBist *>{own});
}

INSTANTIATE_TEST_SUITE_P(
    Specs, GeneratedSchools,
    ::testing::Values(GeneratedCase{"OneWeekJoint", richSpec(1, 1, true)},
                      GeneratedCase{"TwoWeeksTwoCampuses", richSpec(2, 2, false)},
                      // The generator's defaults: no good periods, so no inner requirements.
                      GeneratedCase{"Plain", [] {
                                        pkgen::TSchoolSpec s;
                                        s.Bans = 6;
                                        s.Xiaos = 0;
                                        return s;
                                    }()}),
    [](const auto &info) { return std::string(info.param.name); });

struct FileCase {
    const char *file;
    bool valid;
};

class TaskFiles : public ::testing::TestWithParam<FileCase> {};

// A task that fails its validation is never built and stays as it was.
TEST_P(TaskFiles, BuildOnlyWhenValidAndLeaveTheTaskAsItWas)
{
    ScopedSignIn signIn(QStringLiteral("tester"), samplePayload());
    QFile f(QStringLiteral(PAIKE_SOURCE_DIR "/tests/tools/data/") + QString::fromUtf8(GetParam().file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn(QJsonDocument::fromJson(f.readAll()).object());
    const QJsonObject before = inst->SaveToJosn();
    TError2 err;
    ASSERT_EQ(inst->Try战阵开场(err), GetParam().valid) << err.Text().toStdString();
    if (!GetParam().valid) {
        EXPECT_FALSE(inst->Thescened());
        EXPECT_EQ(innerCount(*inst) + indexCount(*inst), 0);
        EXPECT_EQ(jsonDiff(inst->SaveToJosn(), before), QStringList());
        return;
    }
    EXPECT_GT(innerCount(*inst), 0) << "the file's calendar has good periods";
    inst->战阵收场();
    buildAndTearDown(*inst);
}

INSTANTIATE_TEST_SUITE_P(Files, TaskFiles,
                         ::testing::Values(FileCase{"valid-task.json", true}, FileCase{"full-task.json", false},
                                           FileCase{"small-task.json", false}),
                         [](const auto &info) {
                             std::string n = info.param.file;
                             for (char &ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

} // namespace
