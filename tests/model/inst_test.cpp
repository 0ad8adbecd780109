/*
 * Tests for the task object TInst. Creating a task makes it current with fixed default weights and
 * empty state. Deleting a task frees what it owns, including a linked permanent task, waiting
 * lessons and their patterns. Class, grade and campus names are looked up exactly, and period
 * labels and name lists are read from comma-separated text and written back unchanged. The fixture
 * checks after every test that no current task is left behind.
 */
#include "core/fault.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/entities/ban.h"
#include "model/entities/grade.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "task_fixture.h"

#include <gtest/gtest.h>

using namespace pk;

namespace {

// Every test leaves no current task behind.
class Inst : public ::testing::Test {
protected:
    // This runs after each test body, so every test must delete each task it creates, or this
    // check fails.
    void TearDown() override { EXPECT_EQ(currentTask(), nullptr); }
};

} // namespace

TEST_F(Inst, CreateMakesTheTaskCurrentWithItsDefaults)
{
    auto *inst = new TInst;
    EXPECT_EQ(currentInst(), inst);
    EXPECT_FLOAT_EQ(inst->F班维权重, 1.0f);
    EXPECT_FLOAT_EQ(inst->F师维权重, 1.0f);
    EXPECT_FLOAT_EQ(inst->F资维权重, 0.5f);
    EXPECT_FALSE(inst->FCSNEnabled);
    EXPECT_FALSE(inst->FLiving);
    EXPECT_FALSE(inst->Thescened());
    EXPECT_EQ(inst->State(), TInstSegment::isNone);
    EXPECT_TRUE(inst->FName.isEmpty());
    EXPECT_TRUE(inst->FCTID.isEmpty());
    EXPECT_TRUE(inst->F存储位置.isNull());
    EXPECT_EQ(inst->FCalen, nullptr);
    EXPECT_FALSE(inst->IsLSTZ());
    EXPECT_FALSE(inst->Xiaoed());
    EXPECT_FALSE(inst->Graded());
    EXPECT_TRUE(inst->F节次起止时间标签Array.isEmpty());
    delete inst;
}

TEST_F(Inst, DestroyingACopyAlsoDestroysItsPermanentTask)
{
    auto *perm = new TInst;
    pktest::giveCalendar();
    pktest::newBan(QStringLiteral("初一1班"));
    auto *copy = new TInst;
    // Once the permanent task is linked, the copy reports IsLSTZ. The test then relies on deleting
    // the copy to free perm too.
    copy->FInstPERM = perm;
    // A new task becomes current, so the copy needs its own calendar and class; the earlier ones
    // belong to perm.
    pktest::giveCalendar();
    pktest::newBan(QStringLiteral("初一1班"));
    EXPECT_TRUE(copy->IsLSTZ());
    delete copy; // ASan reports the permanent task if it leaks
    EXPECT_EQ(currentTask(), nullptr);
}

TEST_F(Inst, NameDictionariesCompareExactly)
{
    auto *inst = new TInst;
    pktest::giveCalendar();
    pktest::newBan(QStringLiteral("A1"));
    // Names that differ only in case or by a trailing space are separate entries, so three classes
    // exist. Only the exact repeat below faults, and it leaves the count at 3.
    pktest::newBan(QStringLiteral("a1"));
    pktest::newBan(QStringLiteral("A1 "));
    EXPECT_EQ(inst->FBans.size(), 3);
    EXPECT_EQ(TBan::GetItem(QStringLiteral("a1"))->FName, QStringLiteral("a1"));
    EXPECT_THROW(pktest::newBan(QStringLiteral("A1")), Fault);
    EXPECT_EQ(inst->FBans.size(), 3);
    delete inst;
}

TEST_F(Inst, PeriodLabelsKeepEmptyPieces)
{
    auto *inst = new TInst;
    // The doubled comma leaves an empty middle piece, which must survive the split and the join.
    const QString ss = QStringLiteral("08:00-08:45,,09:00-09:45");
    inst->Set节次起止时间标签ArrayBySS(ss);
    EXPECT_EQ(inst->F节次起止时间标签Array,
              (QStringList{QStringLiteral("08:00-08:45"), QString(), QStringLiteral("09:00-09:45")}));
    EXPECT_EQ(inst->GetSSOf节次起止时间标签Array(), ss);
    // A null string gives no pieces at all, not one empty piece.
    inst->Set节次起止时间标签ArrayBySS(QString());
    EXPECT_TRUE(inst->F节次起止时间标签Array.isEmpty());
    delete inst;
}

TEST_F(Inst, WaitingLessonsAndPatternsAreFreedWithTheTask)
{
    auto *inst = new TInst;
    pktest::giveCalendar();
    TElem *elem = pktest::elemWithWaitingLessons(2);
    TPatt *patt = elem->FPattSimpleWell[QType::正][1];
    ASSERT_NE(patt, nullptr);
    EXPECT_EQ(inst->GetWaitingParkets().size(), 2);
    // A pattern that still holds waiting lessons refuses Destroy. After one lesson is removed, the
    // task frees the rest on delete.
    EXPECT_THROW(patt->Destroy(), Fault);
    EXPECT_TRUE(patt->RemoveParketAnyOne());
    EXPECT_EQ(inst->FParkets.size(), 1);
    delete inst;
}

TEST_F(Inst, TemporaryAdjustmentComparisonNeedsAPermanentTask)
{
    auto *inst = new TInst;
    pktest::giveCalendar();
    pktest::newBan(QStringLiteral("初一1班"));
    QList<TBan *> bans;
    QList<TLSTZReportBan> reports;
    // With no permanent task linked, the comparison returns false and leaves the output lists
    // empty.
    EXPECT_FALSE(inst->LSTZ_CheckBansAdjusted(bans, reports));
    EXPECT_TRUE(bans.isEmpty());
    delete inst;
}

// ---- grades and campuses

TEST_F(Inst, GradesReadFromTheirTextInOrderAndWriteItBack)
{
    struct Case {
        const char *text;
        int count;
    };
    // The trailing comma in the third case yields a third, empty-named item, since the count is 3
    // and the names string still equals the input.
    const Case cases[] = {{"", 0}, {"初一,初二,初三", 3}, {"初一,初二,", 3}};
    for (const Case &c : cases) {
        auto *inst = new TInst;
        const QString text = QString::fromUtf8(c.text);
        // Both keys get the same text, so grades and campuses are checked side by side.
        QJsonObject jo{{QStringLiteral("Grades"), text}, {QStringLiteral("Xiaos"), text}};
        TXiao::CreateItemsFromJosn(jo);
        TGrade::CreateItemsFromJosn(jo);
        EXPECT_EQ(inst->FGrades.size(), c.count) << c.text;
        EXPECT_EQ(inst->FXiaos.size(), c.count) << c.text;
        EXPECT_EQ(TGrade::GetNamesString(), text);
        EXPECT_EQ(TXiao::GetNamesString(), text);
        EXPECT_EQ(inst->Graded(), c.count > 0);
        if (c.count > 1) {
            EXPECT_EQ(TGrade::GetItem(QStringLiteral("初二"))->Index(), 1);
            EXPECT_EQ(TXiao::GetItem(QStringLiteral("初二"))->Index(), 1);
        }
        delete inst;
    }
}

TEST_F(Inst, GradeLookupAndRepeatedNames)
{
    auto *inst = new TInst;
    TGrade::CreateItems({QStringLiteral("高一")});
    // faultOf gives where the thrown Fault came from; an unknown name throws from GetItem.
    EXPECT_EQ(faultOf([] { TGrade::GetItem(QStringLiteral("高二")); }), QStringLiteral("TGrade.GetItem"));
    EXPECT_EQ(faultOf([] { TXiao::GetItem(QStringLiteral("东校")); }), QStringLiteral("TXiao.GetItem"));
    // Passing true creates the missing grade instead of throwing, and appends it after 高一 at index
    // 1.
    EXPECT_EQ(TGrade::GetItem(QStringLiteral("高二"), true)->Index(), 1);
    QJsonObject jo{{QStringLiteral("Xiaos"), QStringLiteral("东校,东校")}};
    // A repeated campus name faults during creation, and only one campus is left.
    EXPECT_EQ(faultOf([&] { TXiao::CreateItemsFromJosn(jo); }), QStringLiteral("TXiao.Create"));
    EXPECT_EQ(inst->FXiaos.size(), 1);
    delete inst;
}

TEST(GradeNames, Checks)
{
    struct Case {
        const char *name;
        bool grade;
        bool xiao;
    };
    // Ten CJK characters pass both checks and eleven fail both; "2024级" passes only the grade
    // check.
    const Case cases[] = {
        {"", false, false},
        {"2024级", true, false},
        {"二〇二四级", false, false}, // 〇 lies outside the CJK range
        {"二校区", true, true},
        {"一二三四五六七八九十", true, true},
        {"一二三四五六七八九十一", false, false},
        {"Grade7", true, true},
        {"初一 ", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TGrade::UISCheck_Name(QString::fromUtf8(c.name)), c.grade) << c.name;
        EXPECT_EQ(TXiao::UISCheck_Name(QString::fromUtf8(c.name)), c.xiao) << c.name;
    }
}

TEST_F(Inst, FreeingAnotherTaskKeepsTheCurrentOne)
{
    auto *first = new TInst;
    auto *second = new TInst;
    delete first;
    // The second task became current when it was created, and deleting another task does not clear
    // it.
    EXPECT_EQ(currentTask(), second);
    delete second;
}
