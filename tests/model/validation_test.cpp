// The validation a task passes before its run-time state is built: each check
// in its order, the first failing one alone reported, with every offending
// item of it.

#include "school_fixture.h"

#include "core/notifier.h"

#include <functional>

using namespace pk;
using namespace pktest;

namespace {

// Decodes the literal as UTF-8, so the Chinese names and messages compare as QString whatever the
// source's execution charset is.
QString text(const char *utf8) { return QString::fromUtf8(utf8); }

// A school that passes every check: two classes of 高一 on 东校 with 语文
// (a main subject, 5 and 5 lessons) by 张 and 体育 by 李 in 操场.
class Validation : public School {
protected:
    void SetUp() override
    {
        open();
        yuwen = TCourse::MNT_New(text("语文"));
        pe = TCourse::MNT_New(text("体育"));
        c1 = ban("1班", grade("高一"), xiao("东校"));
        c2 = ban("2班", grade("高一"), xiao("东校"));
        zhang = TTeacher::MNT_New(text("张"));
        li = TTeacher::MNT_New(text("李"));
        field = TRes::MNT_New(text("操场"));
        y1 = elem(yuwen, {c1}, {zhang}, 5);
        y2 = elem(yuwen, {c2}, {zhang}, 5);
        elem(pe, {c1, c2}, {li}, 2, nullptr, field);
        // The guard calls the change only while 语文's first subdivision is not yet main. Being main
        // puts 语文 under the main-subject check, which its 5 and 5 lessons pass.
        if (!yuwen->FCoursubs.first()->FLPE)
            yuwen->MNT_LPEChange(yuwen->FCoursubs.first(), true);
    }

    TCourse *yuwen, *pe;
    TBan *c1, *c2;
    TTeacher *zhang, *li;
    TRes *field;
    TElem *y1, *y2;
};

TEST_F(Validation, PassingSchoolPassesAndChangesNothing)
{
    // Snapshot taken before the check; an empty diff afterwards shows the validation wrote nothing
    // into the task.
    const QJsonObject before = inst->SaveToJosn();
    TError2 err;
    EXPECT_TRUE(inst->CheckBefore战阵开场(err));
    EXPECT_TRUE(err.IsEmpty());
    EXPECT_EQ(jsonDiff(inst->SaveToJosn(), before), QStringList());
}

// Each case breaks the passing school so that one check fails first; later
// checks that the change also breaks must stay silent.
struct FailCase {
    const char *name;
    // Applied after a fresh SetUp, so each case starts from the passing school.
    std::function<void()> breakIt;
    const char *keynote;
    // Compared as a whole list, so both the order and the count of the offending items matter.
    QStringList details;
};

TEST_F(Validation, EachCheckReportsOnlyItsOwnItems)
{
    // Every case names its added class 3班, so the expected details can refer to it by that name.
    const auto c3 = [this](TGrade *g, TXiao *x) { return ban("3班", g, x); };
    const QList<FailCase> cases = {
        {"a subdivision without elements (before the class without a plan)",
         [&] {
             TCourse::MNT_New(text("化学"));
             // 化学 gets no element and 3班 no plan, yet only 化学 is reported: the subdivision check
             // comes before the class-plan check.
             c3(grade("高一"), xiao("东校"));
         },
         "以下科目尚未正确设置教学计划!请检查修正！", {text("化学")}},
        {"classes without a grade in a graded task, in list order",
         [&] {
             c3(nullptr, xiao("东校"));
             // 4班 also lacks a campus, but only the grade check reports, naming both classes in
             // creation order.
             ban("4班", nullptr, nullptr);
         },
         "以下班级尚未正确设置所属年级!请检查修正！", {text("3班"), text("4班")}},
        {"a class without a campus", [&] { c3(grade("高二"), nullptr); },
         "以下班级尚未正确设置所属校区!请检查修正！", {text("3班")}},
        {"a class without a plan and two unused rooms: only the class",
         [&] {
             c3(grade("高一"), xiao("东校"));
             TRes::MNT_New(text("机房"));
             TRes::MNT_New(text("琴房"));
         },
         "以下班级尚未正确设置教学计划!请检查修正！", {text("3班")}},
        {"a teacher without a plan", [&] { TTeacher::MNT_New(text("赵")); },
         "以下教师尚未正确设置教学计划!请检查修正！", {text("赵")}},
        {"a room no element uses", [&] { TRes::MNT_New(text("机房")); }, "以下场地从未被使用!请检查修正！",
         {text("机房")}},
        {"an element without a subdivision",
         [&] {
             TElem::TSeedInfo seed = TElem::TSeedInfo::CreateEmpty(pe, nullptr, {c3(grade("高一"), xiao("东校"))});
             // Lessons are set so that only the missing subdivision fails, not the lesson-count
             // check.
             seed.课节数[QType::正] = TWTASInt::Create(2, {2});
             new TElem(seed);
         },
         "以下班级教学计划尚未明确指定科目分型!", {text("体育(3班)")}},
        {"an element without lessons",
         [&] {
             // A subdivision is given but no lesson count, so the lesson-count check is the first
             // to fail.
             new TElem(TElem::TSeedInfo::CreateEmpty(pe, pe->FCoursubs.first(), {c3(grade("高一"), xiao("东校"))}));
         },
         "以下班级教学计划一周节数尚未正确设定!", {text("体育(3班)")}},
        {"combined classes on two campuses, named with all their classes",
         [&] {
             TCourse *music = TCourse::MNT_New(text("音乐"));
             TBan *b3 = c3(grade("高一"), xiao("西校"));
             elem(yuwen, {b3}, {zhang}, 5);
             // Only this element mixes 东校 and 西校 classes. 3班's own 语文 keeps the main-subject
             // counts at 5, 5 and 5, and 2班's 音乐 stays on one campus.
             elem(music, {c1, b3}, {zhang}, 1);
             elem(music, {c2}, {zhang}, 1);
         },
         "以下合班课各成员班级的校区设置不一致，请检查修正！", {text("音乐(1班,3班)")}},
        {"a main subject with 5, 5 and 4 regular lessons",
         [&] { elem(yuwen, {c3(grade("高一"), xiao("东校"))}, {zhang}, 4); },
         "以下主科科目各班正课节数必须一致且不得为零，请检查修正!", {text("语文")}},
        {"a main subject with no regular lesson in any class",
         [&] {
             // Both classes get the same change, so the counts still agree, all at no regular
             // lesson. A zero count fails the main-subject check even when every class matches.
             y1->MNT_一周课数Change(QType::正, TWTASInt::Create(2, {-5}));
             y2->MNT_一周课数Change(QType::正, TWTASInt::Create(2, {-5}));
         },
         "以下主科科目各班正课节数必须一致且不得为零，请检查修正!", {text("语文")}},
    };
    for (const FailCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The task is dropped and rebuilt by calling SetUp again, so one case's breakage cannot
        // leak into the next.
        inst.reset();
        SetUp();
        c.breakIt();
        TError2 err;
        EXPECT_FALSE(inst->CheckBefore战阵开场(err));
        EXPECT_EQ(err.Keynote, text(c.keynote));
        EXPECT_EQ(err.Details, c.details);
    }
}

TEST_F(Validation, CombinedCourseAcrossCampusesNamesCourseAndClasses)
{
    // 语文 taught jointly to 1班 and 2班, which stand on two
    // campuses.
    TElem::MNT_Del(y2);
    // Both separate 语文 elements go before the joint one is added, so each class still has 5
    // lessons and only the campus check fails.
    TElem::MNT_Del(y1);
    c2->MNT_校区Change(xiao("西校"));
    elem(yuwen, {c1, c2}, {zhang}, 5);
    TError2 err;
    // Asserted, since the details below mean nothing if the check passed.
    ASSERT_FALSE(inst->CheckBefore战阵开场(err));
    // 体育 was already taught to both; every offending element in list order.
    EXPECT_EQ(err.Details, (QStringList{text("体育(1班,2班)"), text("语文(1班,2班)")}));
}

TEST_F(Validation, TasksWithoutGradesOrCampusesSkipThoseChecks)
{
    inst.reset();
    // Opened without grades or campuses, so a class made with neither must pass.
    open(QString(), QString());
    TCourse *course = TCourse::MNT_New(text("语文"));
    TBan *b = TBan::MNT_New(text("1班"));
    elem(course, {b}, {TTeacher::MNT_New(text("张"))}, 5);
    TError2 err;
    // Prints the error text, so a failure shows which check fired.
    EXPECT_TRUE(inst->CheckBefore战阵开场(err)) << err.Text().toStdString();
}

TEST_F(Validation, FailureIsShownOnceUnderTheCaptionWithOneItemPerLine)
{
    TRes::MNT_New(text("机房"));
    TRes::MNT_New(text("琴房"));
    RecordingNotifier recorder;
    ScopedNotifier scope(&recorder);
    // Without an error object, the check reports through the notifier, and exactly one message is
    // expected.
    EXPECT_FALSE(inst->CheckBefore战阵开场());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].kind, RecordingNotifier::Kind::Error);
    EXPECT_EQ(recorder.messages[0].caption, text("请检查修正有关设置："));
    // The items follow the keynote after ":", each on its own CRLF line, in creation order.
    EXPECT_EQ(recorder.messages[0].text, text("以下场地从未被使用!请检查修正！:\r\n机房\r\n琴房"));
}

} // namespace
