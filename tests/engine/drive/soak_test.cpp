// Soak test of the automatic run over generated schools and seeds, in the
// assertion mode and with checks of its own: after every executed move the
// kept evaluation tree equals one rebuilt from the placement, no executed
// move lowers the placed weight, a move that keeps it is made only when it
// improves the evaluation, no class cell holds two lessons, no rule part
// strict for automatic runs gets worse; locked lessons keep their places and
// the same seed gives the same timetable.

#include "placement.h"
#include "school_gen.h"

#include "core/calendar.h"
#include "core/errors.h"
#include "core/rule.h"
#include "core/signin.h"
#include "engine/check/tree_check.h"
#include "engine/drive/sow_run.h"
#include "engine/drive/sow_schedule.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/rules/rules.h"
#include "engine/runtime/run_time_state.h"
#include "engine/tree/hit.h"
#include "model/inst.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

using namespace pk;
using pktest::placement;

namespace {

bool classCellsSound(const TInst &inst)
{
    for (TParket *p : inst.FSettledParkets)
        for (TParketBanHour &link : p->Bellets())
            if (!link.FBellite || link.FBellite->FBellet != &link)
                return false;
    return true;
}

struct Strict {
    TRule *rule;
    int part;
};

// Runs the scheduler on one generated school and checks every executed move.
// Answers the placement at the end.
QStringList soak(const pkgen::TSchoolSpec &spec, quint64 seed, bool all, int &gainsAtACost)
{
    std::unique_ptr<TInst> inst = pkgen::makeSchool(spec);
    std::mt19937 rng{unsigned(seed)};
    pkgen::placeAtRandom(rng, 0.4);
    // Every fifth placed lesson is locked.
    std::map<TParket *, TDHour *> locked;
    int k = 0;
    for (TParket *p : inst->FSettledParkets)
        if (k++ % 5 == 0) {
            p->Fix();
            locked[p] = p->Postime();
        }
    TError2 err;
    EXPECT_TRUE(inst->CheckBefore战阵开场(err)) << err.Text().toStdString();
    if (!err.Text().isEmpty())
        return {};
    inst->战阵开场();
    std::vector<Strict> strict;
    const TRuleManager &rules = ruleManager();
    for (int i = 0; i < rules.Count(); ++i)
        for (int part = 0; part < rules.GetItem(i).PartCount(); ++part)
            if (!rules.GetItem(i).自动灵活(part))
                strict.push_back({&rules.GetItem(i), part});
    const auto strictValues = [&] {
        std::vector<float> v;
        for (const Strict &s : strict)
            v.push_back(s.rule->GetHITO孬值(s.part, EType::R));
        return v;
    };
    std::vector<float> before = strictValues();

    int moves = 0;
    QStringList faults;
    ScopedSOWMoveObserver observer([&](const TSOWExecutedMove &m) {
        ++moves;
        if (!faults.isEmpty())
            return;
        if (m.SWC < 0)
            faults.append(QStringLiteral("a move lowered the placed weight"));
        if (m.SWC == 0 && m.EVTotalChange.DR() != 1)
            faults.append(QStringLiteral("a move that keeps the weight did not improve"));
        // More placed weight is worth a worse evaluation.
        if (m.SWC > 0 && m.EVTotalChange.DR() < 0)
            ++gainsAtACost;
        if (!classCellsSound(*inst))
            faults.append(QStringLiteral("a class cell holds two lessons"));
        const std::vector<float> now = strictValues();
        for (std::size_t i = 0; i < now.size(); ++i)
            if (now[i] < before[i] - 1e-3f)
                faults.append(strict[i].rule->ClassName() + QStringLiteral(" got worse: %1 → %2")
                                                                .arg(before[i])
                                                                .arg(now[i]));
        before = now;
    });
    // Every lesson called, placed ones movable, or only the waiting ones; in
    // the assertion mode, which compares the kept tree with a rebuilt one
    // after every move, after the checks above.
    TScheduleRequest request = all ? TScheduleRequest::AllLessons() : TScheduleRequest::RemainingLessons();
    request.TakeOffFirst = false;
    request.Seed = seed;
    request.Assert = true;
    try {
        EXPECT_EQ(SOWSchedule(*inst, request).CheckedMoves, moves);
    } catch (const TAssertionFailure &f) {
        ADD_FAILURE() << f.where().toStdString();
    }
    EXPECT_EQ(faults, QStringList());
    EXPECT_GT(moves, 0);
    for (const auto &[p, at] : locked)
        EXPECT_EQ(p->Postime(), at);
    EXPECT_EQ(inst->State(), TInstSegment::isNone);
    EXPECT_TRUE(SOW战阵(*inst).FSOWVaris.isEmpty());
    const QStringList result = placement(*inst);
    inst->战阵收场();
    return result;
}

// The generated schools: one week, odd and even weeks, and one with good
// periods, main subjects, group tables and automatic daily caps.
pkgen::TSchoolSpec schoolSpec(int school)
{
    pkgen::TSchoolSpec spec;
    spec.Bans = 6;
    spec.Grades = 2;
    spec.TmxGroups = 2;
    if (school == 1) {
        spec.Weeks = 2;
        spec.Seed = 5;
    } else if (school == 2) {
        spec.Bans = 8;
        spec.Seed = 9;
        spec.GoodPeriods = QStringLiteral("1,2");
        spec.MainSubjects = true;
        spec.GroupTables = true;
        spec.AutoDailyCaps = true;
    }
    return spec;
}

struct SoakCase {
    const char *name;
    int school;
    quint64 seed;
};

class DriveSoak : public ::testing::TestWithParam<SoakCase> {};

// An odd seed calls every lesson with placed ones movable and runs twice to
// the same timetable; an even one schedules only the waiting lessons.
TEST_P(DriveSoak, RunsKeepEveryInvariantAndRepeatFromTheirSeed)
{
    const SoakCase c = GetParam();
    ScopedSignIn signIn(QStringLiteral("tester"), pkgen::samplePayload());
    const pkgen::TSchoolSpec spec = schoolSpec(c.school);
    const bool all = c.seed % 2 == 1;
    int gainsAtACost = 0;
    const QStringList first = soak(spec, c.seed, all, gainsAtACost);
    if (all) {
        EXPECT_EQ(soak(spec, c.seed, all, gainsAtACost), first);
    }
    EXPECT_GT(gainsAtACost, 0);
}

const SoakCase kSoakCases[] = {
    {"OneWeekAll", 0, 1},          {"OneWeekWaiting", 0, 2}, {"TwoWeeksAll", 1, 1},
    {"TwoWeeksWaiting", 1, 2},     {"RichAll", 2, 1},        {"RichWaiting", 2, 2},
};

INSTANTIATE_TEST_SUITE_P(Schools, DriveSoak, ::testing::ValuesIn(kSoakCases),
                         [](const ::testing::TestParamInfo<SoakCase> &info) { return std::string(info.param.name); });

} // namespace
