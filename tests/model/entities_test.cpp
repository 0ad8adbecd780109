/*
 * Checks the model entities outside any scheduling mode. These cover name validation for teachers,
 * classes, courses, rooms and groups, the name spaces in which a name counts as taken, refusal to
 * delete what the plan uses, and the limit gates of rooms and courses. It also covers courses
 * created through the course-name book and their subdivisions, the main-subject flag, counters
 * read from the pre-placement and no-place tables, edits that fault when they would change
 * nothing, and teacher lesson counts. Checks are reduced to strings ("ok" or the message) so whole
 * tables of cases compare at once, and most tests end with entityFaults to confirm that the entity
 * links stayed consistent.
 */
#include "core/notifier.h"
#include "model/tables/preset_table.h"
#include "model/tables/warning_table.h"
#include "model/rules/rules.h"
#include "school_fixture.h"

using namespace pk;
using namespace pktest;

namespace {

// Turns UTF-8 literals into QStrings, so case tables written with narrow strings compare directly
// with the model's messages.
QString text(const char *utf8) { return QString::fromUtf8(utf8); }

// The keynote a check leaves, or "ok" when it passes.
template <typename Check>
QString verdict(Check check)
{
    // A fresh TError2 for each call. Its Keynote is read only when the check fails.
    TError2 err;
    return check(err) ? QStringLiteral("ok") : err.Keynote;
}

// The School fixture with nothing added; each test calls open() itself to pick its grades.
class Entities : public School {};

} // namespace

// ---- names

TEST(EntityNames, TeacherClassCourseRoomMessages)
{
    struct Case {
        const char *name;
        const char *teacher, *ban, *course, *room;
    };
    // The room check has one message covering both bad characters and length. Classes allow 4
    // Chinese characters or 8 letters; teachers and courses allow 10 or 20.
    const char *tWide = "教师名称须尽量简短！(不得超过20个字母数字或10个汉字)";
    const char *tChar = "教师名称不得包含中英文及数字之外的非法字符!";
    const char *bWide = "班级名称须尽量简短！(不得超过8个字母数字或4个汉字)";
    const char *bChar = "班级名称不得包含中英文及数字之外的非法字符!";
    const char *cChar = "科目名称不得包含中英文及数字之外的非法字符！";
    const char *cDigit = "科目名称的开头不得为数字！";
    const char *cWide = "科目名称须尽量简短！";
    const char *room = "场地名称不得包含中英文及数字之外的非法字符，且须尽量简短！";
    // The rows trace the limits. An empty name passes for every entity but a room. "一二三四五" (5
    // characters) fails only for class and room. 10 characters still pass for teacher and course,
    // and 11 fail both. A leading digit ("3班") fails only for a course. Spaces, hyphens,
    // full-width and ASCII commas, "~", "|" and "&" fail for all four.
    const Case cases[] = {
        {"", "", "", "", room},
        {"物理", "ok", "ok", "ok", "ok"},
        {"一二三四", "ok", "ok", "ok", "ok"},
        {"一二三四五", "ok", bWide, "ok", room},
        {"abcdefgh", "ok", "ok", "ok", "ok"},
        {"abcdefghi", "ok", bWide, "ok", room},
        {"一二三四五六七八九十", "ok", bWide, "ok", room},
        {"一二三四五六七八九十一", tWide, bWide, cWide, room},
        {"abcdefghijabcdefghij", "ok", bWide, "ok", room},
        {"abcdefghijabcdefghijk", tWide, bWide, cWide, room},
        {"3班", "ok", "ok", cDigit, "ok"},
        {"张 三", tChar, bChar, cChar, room},
        {"高一-1", tChar, bChar, cChar, room},
        {"张，三", tChar, bChar, cChar, room},
        {"a,b", tChar, bChar, cChar, room},
        {"a~b", tChar, bChar, cChar, room},
        {"a|b", tChar, bChar, cChar, room},
        {"a&b", tChar, bChar, cChar, room},
    };
    // Teacher, class and course checks write their message into a QString, while the room check
    // takes a TError2 and goes through verdict instead.
    const auto uis = [](auto check) {
        QString err;
        return check(err) ? QStringLiteral("ok") : err;
    };
    for (const Case &c : cases) {
        const QString n = text(c.name);
        EXPECT_EQ(uis([&](QString &e) { return TTeacher::UISCheck_Name(n, e); }), text(c.teacher)) << c.name;
        EXPECT_EQ(uis([&](QString &e) { return TBan::UISCheck_Name(n, e); }), text(c.ban)) << c.name;
        EXPECT_EQ(uis([&](QString &e) { return TCourse::UISCheck_Name(n, e); }), text(c.course)) << c.name;
        EXPECT_EQ(verdict([&](TError2 &e) { return TRes::UISCheck_Name(n, e); }), text(c.room)) << c.name;
    }
}

TEST(EntityNames, GroupNames)
{
    struct Case {
        const char *name;
        bool banGroup, teacherGroup;
    };
    // Class groups accept a name with a leading number ("2024届") but teacher groups do not. Both
    // accept 10 characters and refuse 11, an empty name, a trailing space and a hyphen.
    const Case cases[] = {
        {"", false, false},          {"实验班", true, true},          {"2024届", true, false},
        {"一二三四五六七八九十", true, true}, {"一二三四五六七八九十一", false, false}, {"A组 ", false, false},
        {"A-组", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TBanGroup::UISCheck_Name(text(c.name)), c.banGroup) << c.name;
        EXPECT_EQ(TTeacherGroup::UISCheck_Name(text(c.name)), c.teacherGroup) << c.name;
    }
}

TEST_F(Entities, NewAndRenameRefuseNamesTakenInTheirNameSpace)
{
    open();
    TTeacher *zhang = TTeacher::MNT_New(text("张"));
    TBan *a1 = TBan::MNT_New(text("A1"));
    TCourse *yuwen = TCourse::MNT_New(text("语文"));
    TRes *lab = TRes::MNT_New(text("实验室"));
    TTeacherGroup::MNT_GKCustomNew(text("骨干"));
    TBanGroup::MNT_GKCustomNew(text("实验班"));
    // Teachers share one name space with teacher groups and courses, and classes share one with
    // class groups. The grade's group "高一" and the campus group "东校" count as groups even though
    // this test never creates them, and so does "所有班级". A teacher may take a class's name, a room
    // a teacher's, a course a class's. Renaming anything to its own name passes.
    const QString tTaken = text("教师名称不得与其他教师或教师组重复！");
    const QString bTaken = text("班级名称不得与其他班级或班级组重复！");
    struct Case {
        const char *what;
        QString got;
        QString want;
    };
    const auto cNew = [](const char *n) { return verdict([&](TError2 &e) { return TCourse::MNTCheckBefore_New(text(n), e); }); };
    const Case cases[] = {
        {"teacher like a teacher", verdict([](TError2 &e) { return TTeacher::MNTCheckBefore_New(text("张"), e); }), tTaken},
        {"teacher like a group", verdict([](TError2 &e) { return TTeacher::MNTCheckBefore_New(text("骨干"), e); }), tTaken},
        {"teacher like the grade's group", verdict([](TError2 &e) { return TTeacher::MNTCheckBefore_New(text("高一"), e); }), tTaken},
        {"teacher like a course", verdict([](TError2 &e) { return TTeacher::MNTCheckBefore_New(text("语文"), e); }), tTaken},
        {"teacher like a class", verdict([](TError2 &e) { return TTeacher::MNTCheckBefore_New(text("A1"), e); }), text("ok")},
        {"teacher renamed to itself", verdict([&](TError2 &e) { return zhang->MNTCheckBefore_Rename(text("张"), e); }), text("ok")},
        {"class like a group", verdict([](TError2 &e) { return TBan::MNTCheckBefore_New(text("实验班"), e); }), bTaken},
        {"class like all classes", verdict([](TError2 &e) { return TBan::MNTCheckBefore_New(text("所有班级"), e); }), bTaken},
        {"class like a campus's group", verdict([](TError2 &e) { return TBan::MNTCheckBefore_New(text("东校"), e); }), bTaken},
        {"class renamed to itself", verdict([&](TError2 &e) { return a1->MNTCheckBefore_Rename(text("A1"), e); }), text("ok")},
        {"course like a course", cNew("语文"), text("科目名称不得与其他科目重复！")},
        {"course like a teacher", cNew("张"), text("科目名称不得与教师或教师组重复！")},
        {"course like a teacher group", cNew("骨干"), text("科目名称不得与教师或教师组重复！")},
        {"course like a class", cNew("A1"), text("ok")},
        {"course renamed to itself", verdict([&](TError2 &e) { return yuwen->MNTCheckBefore_Rename(text("语文"), e); }), text("ok")},
        {"course renamed like a teacher", verdict([&](TError2 &e) { return yuwen->MNTCheckBefore_Rename(text("张"), e); }),
         text("科目名称不得与教师或教师组重复！")},
        {"room like a room", verdict([](TError2 &e) { return TRes::MNTCheckBefore_New(text("实验室"), e); }),
         text("场地名称不得与其他场地重复！")},
        {"room like a teacher", verdict([](TError2 &e) { return TRes::MNTCheckBefore_New(text("张"), e); }), text("ok")},
        {"room renamed to itself", verdict([&](TError2 &e) { return lab->MNTCheckBefore_Rename(text("实验室"), e); }), text("ok")},
        {"class group like a class", verdict([](TError2 &e) { return TBanGroup::MNTCheckBefore_GKCustomNew(text("A1"), e); }),
         text("班级组名称不得与其他班级或班级组重复！")},
        {"teacher group like a teacher", verdict([](TError2 &e) { return TTeacherGroup::MNTCheckBefore_GKCustomNew(text("张"), e); }),
         text("教师组名称不得与其他教师或教师组重复！")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
    // Nothing of the refused names was made, and a course refused for a
    // teacher's name leaves no trace.
    EXPECT_FAULT(TCourse::MNT_New(text("张")), "TCourse.MNT_New");
    EXPECT_EQ(inst->FCourses.size(), 1);
    // Renaming to the same name is called directly, outside EXPECT_FAULT, and must leave the links
    // consistent.
    zhang->MNT_ReName(text("张"));
    EXPECT_EQ(entityFaults(*inst), QStringList());
}

TEST_F(Entities, DeletionIsRefusedWhileThePlanUsesTheEntity)
{
    open();
    TCourse *yuwen = TCourse::MNT_New(text("语文"));
    TBan *a1 = ban("A1", grade("高一"), xiao("东校"));
    TTeacher *zhang = TTeacher::MNT_New(text("张"));
    TRes *room = TRes::MNT_New(text("教室"));
    // One element uses all four entities, so each check refuses with its own message. Deleting the
    // element is enough to lift every refusal.
    TElem *e = elem(yuwen, {a1}, {zhang}, 5, nullptr, room);
    const auto refusals = [&] {
        return QStringList{verdict([&](TError2 &err) { return TCourse::MNTCheckBefore_Del(yuwen, err); }),
                           verdict([&](TError2 &err) { return TBan::MNTCheckBefore_Del(a1, err); }),
                           verdict([&](TError2 &err) { return TTeacher::MNTCheckBefore_Del(zhang, err); }),
                           verdict([&](TError2 &err) { return TRes::MNTCheckBefore_Del(room, err); })};
    };
    EXPECT_EQ(refusals(), (QStringList{text("该科目已制定有相关教学计划，当前不可以删除！"),
                                       text("该班级已制定有相关教学计划，当前不可以删除！"),
                                       text("该教师已制定有相关教学计划，当前不可以删除！"),
                                       text("该场地已制定有相关教学计划，当前不可以删除！")}));
    delete e;
    EXPECT_EQ(refusals(), QStringList(4, text("ok")));
}

// ---- rooms and the classes-per-period gate

TEST_F(Entities, CapacityGateSequence)
{
    open();
    RecordingNotifier messages;
    ScopedNotifier scoped(&messages);
    TRes *room = TRes::MNT_New(text("操场"));
    TCourse *pe = TCourse::MNT_New(text("体育"));
    // The room's and the course's gates answer the same way.
    const std::function<bool()> roomSteps[] = {
        [&] { return room->MNT_资源容量上限YR(EType::R); }, [&] { return room->MNT_资源容量上限Set(3); },
        [&] { return room->MNT_资源容量上限Set(3); },       [&] { return room->MNT_资源容量上限YR(EType::R); },
        [&] { return room->MNT_资源容量上限G(); },          [&] { return room->MNT_资源容量上限G(); },
    };
    const std::function<bool()> courseSteps[] = {
        [&] { return pe->MNT_单时班数上限YR(EType::R); }, [&] { return pe->MNT_单时班数上限Set(3); },
        [&] { return pe->MNT_单时班数上限Set(3); },       [&] { return pe->MNT_单时班数上限YR(EType::R); },
        [&] { return pe->MNT_单时班数上限G(); },          [&] { return pe->MNT_单时班数上限G(); },
    };
    const bool answers[] = {false, true, false, true, true, false};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(roomSteps[i](), answers[i]) << "room step " << i;
        EXPECT_EQ(courseSteps[i](), answers[i]) << "course step " << i;
        // Setting a limit on a switched-off gate also turns it on at level Y, with mode ' ' and
        // the limit as the wanted integer.
        if (i == 1) {
            EXPECT_EQ(room->FRG容量上限.Level, EType::Y);
            EXPECT_EQ(room->FRG容量上限.Mode, QChar(u' '));
            EXPECT_EQ(room->FRG容量上限.NWantAsInteger(), 3);
        }
    }
    // Switched off, the gate has nothing for a level to work on until a limit
    // is set again.
    EXPECT_FALSE(room->MNT_资源容量上限YR(EType::Y));
    // Three messages: step 0 of the room, step 0 of the course, and the last YR after G. All are
    // the same information notice asking for a limit first.
    ASSERT_EQ(messages.messages.size(), 3u);
    for (const auto &m : messages.messages) {
        EXPECT_EQ(m.kind, RecordingNotifier::Kind::Information);
        EXPECT_EQ(m.caption, text("提示"));
        EXPECT_EQ(m.text, text("请先设置上限！"));
    }
}

// ---- courses through the course-name book

TEST_F(Entities, NewCourseThroughTheBook)
{
    struct Case {
        const char *grades;
        const char *course;
        const char *coursubs; // names joined by ","
        const char *simplest;
    };
    // With grades 高一 and 高二, 数学 is split into one subdivision per grade, named course-grade. 语文
    // and any course with no grades stay whole. 围棋 gets "◆" as its shortest name.
    const Case cases[] = {
        {"高一,高二", "数学", "数学-高一,数学-高二", "数"},
        {"高一,高二", "语文", "语文", "语"},
        {"", "数学", "数学", "数"},
        {"高一,高二", "围棋", "围棋", "◆"},
    };
    // Each case opens its own task with the case's grades and resets it at the end, so the courses
    // do not pile up.
    for (const Case &c : cases) {
        open(text(c.grades), QString());
        TCourse *course = TCourse::MNT_New(text(c.course));
        QStringList names;
        for (TCoursub *s : course->FCoursubs)
            names.append(s->Name());
        EXPECT_EQ(names.join(u','), text(c.coursubs)) << c.course << c.grades;
        EXPECT_EQ(course->FSimplestName, text(c.simplest));
        EXPECT_EQ(course->FTeacherGroup->CalcName(), course->FName);
        // A subdivision is void exactly when it has no teacher group. Any group it has is named
        // like the subdivision, just as the course's group is named like the course.
        for (TCoursub *s : course->FCoursubs) {
            EXPECT_EQ(s->IsVoid(), s->FTeacherGroup == nullptr);
            if (s->FTeacherGroup) {
                EXPECT_EQ(s->FTeacherGroup->CalcName(), s->Name());
            }
        }
        EXPECT_EQ(entityFaults(*inst), QStringList()) << c.course << c.grades;
        inst.reset();
    }
    // Opened with the fixture's default grades, the book gives 数学's first subdivision importance
    // 2, the main-subject flag, rights in period groups 1 and 2, and weight 2 in 理. The course
    // name lists both grades after the hyphen, and the flag reads "主".
    open();
    TCourse *math = TCourse::MNT_New(text("数学"));
    const TCoursub *first = math->FCoursubs.first();
    EXPECT_FLOAT_EQ(first->FImportance.Value, 2.0f);
    EXPECT_TRUE(first->FLPE);
    EXPECT_TRUE(first->FGH12Array_有权[1]);
    EXPECT_TRUE(first->FGH12Array_有权[2]);
    EXPECT_FLOAT_EQ(math->FKexArray_DG[TKex::理].Value, 2.0f);
    EXPECT_EQ(math->Name_(), text("数学-高一,高二"));
    EXPECT_EQ(math->GetUOS_LPE(), text("主"));
}

TEST_F(Entities, SubdividingAndUndividingMoveTheElements)
{
    open();
    TCourse *yuwen = TCourse::MNT_New(text("语文"));
    TBan *a1 = ban("A1", grade("高一"), xiao("东校"));
    TBan *b1 = ban("B1", grade("高二"), xiao("东校"));
    TTeacher *zhang = TTeacher::MNT_New(text("张"));
    elem(yuwen, {a1}, {zhang}, 5);
    elem(yuwen, {b1}, {zhang}, 5);
    expectConsistent("plan");

    // The first solid subdivision replaces the void one. The elements are left with no
    // subdivision, and the teacher loses every subdivision link.
    TCoursub *arts = yuwen->MNT_SolidSubNew(text("文"));
    // The void subdivision is gone and its elements have none.
    EXPECT_EQ(yuwen->FCoursubs, QList<TCoursub *>{arts});
    for (TElem *e : yuwen->FElems)
        EXPECT_EQ(e->FCoursub, nullptr);
    EXPECT_TRUE(zhang->FCoursubs_About.isEmpty());
    expectConsistent("subdivided");

    yuwen->FElems.first()->MNT_CoursubSetup(arts);
    TCoursub *sciences = yuwen->MNT_SolidSubNew(text("理"));
    EXPECT_EQ(sciences->FTeacherGroup->CalcName(), text("语文-理"));
    EXPECT_EQ(yuwen->GetUOS_GH12有权(1), text("√"));
    yuwen->MNT_GH12Change(sciences, 1, false);
    EXPECT_EQ(yuwen->GetUOS_GH12有权(1), text("√,×"));
    // The course-wide R block at day 0, period 0 has an exception for 理, which sets its own Y
    // there. So 文 still sees the course's R, and 理 sees only its own Y.
    yuwen->MNT_统设不排DHSet(0, 0, EType::R);
    yuwen->MNT_统设不排DH例外Add(0, 0, sciences);
    sciences->MNT_分设不排DHSet(0, 0, EType::Y);
    EXPECT_EQ(arts->Calc不排统分叠加(0, 0), EType::R);
    EXPECT_EQ(sciences->Calc不排统分叠加(0, 0), EType::Y);
    expectConsistent("two solid subdivisions");

    // Deleting a subdivision also clears the exceptions that named it in the course-wide table.
    yuwen->MNT_SolidSubDel(sciences);
    EXPECT_TRUE(yuwen->FRG统设不排例外表->CheckedDHItems().isEmpty());
    yuwen->MNT_SolidSubDel(arts);
    // The last one gone, a void one takes every element of the course.
    ASSERT_EQ(yuwen->FCoursubs.size(), 1);
    EXPECT_TRUE(yuwen->FCoursubs.first()->IsVoid());
    for (TElem *e : yuwen->FElems)
        EXPECT_EQ(e->FCoursub, yuwen->FCoursubs.first());
    expectConsistent("undivided");
}

TEST_F(Entities, MainSubjectFlagFollowsTheTeachers)
{
    open();
    // 体育 starts as a non-main subject, so its teacher is not a main-subject teacher. Setting the
    // flag changes that, setting it a second time to the same value faults, and clearing it
    // reverts the teacher.
    TCourse *pe = TCourse::MNT_New(text("体育"));
    TBan *a1 = ban("A1", grade("高一"), xiao("东校"));
    TTeacher *wang = TTeacher::MNT_New(text("王"));
    elem(pe, {a1}, {wang}, 2);
    TCoursub *s = pe->FCoursubs.first();
    EXPECT_FALSE(wang->CheckIs主科教师());
    pe->MNT_LPEChange(s, true);
    EXPECT_TRUE(wang->CheckIs主科教师());
    EXPECT_FAULT(pe->MNT_LPEChange(s, true), "TCourse.MNT_LPEChange");
    pe->MNT_LPEChange(s, false);
    EXPECT_FALSE(wang->CheckIs主科教师());
    EXPECT_EQ(entityFaults(*inst), QStringList());
}

TEST_F(Entities, BrokerCountersReadTheEffectiveTables)
{
    QJsonObject calen = calenObject(2, 5, 0, 4, 3, 0);
    calen.insert(text("好节次"), text("1,2"));
    QJsonObject jo = taskObject(calen);
    addKindGroups(jo);
    inst = TInst::CreateFromJosn(jo);
    TCourse *yuwen = TCourse::MNT_New(text("语文"));
    TCourse *pe = TCourse::MNT_New(text("体育"));
    TBan *a1 = TBan::MNT_New(text("A1"));
    // Before the class has its tables, both counters fault.
    EXPECT_FAULT(a1->Calc预置节数(QType::正, 1, yuwen), "TBan.Calc预置节数");
    EXPECT_FAULT(a1->Calc一周不排节数(QType::正, 1), "TBan.Calc一周不排节数");

    // h is the first good period and plain is the lowest period index that is not good. The second
    // index is found by stepping up from 0 past both good indexes.
    const auto &good = inst->FCalen->GH12Array_Indexs()[1];
    ASSERT_EQ(good.GetLen(), 2);
    const int h = good[0];
    int plain = 0;
    while (plain == good[0] || plain == good[1])
        ++plain;
    a1->FRG预排表 = std::make_unique<TRG预排表>(TDim::班);
    a1->FRG不排表 = std::make_unique<TRG日节警戒表>();
    // 语文 sits at h on days 0 and 1 in both weeks (4) and on day 2 in week 0 (1), giving 5. Day 4
    // uses plain and is not counted. 体育 has only day 3 of week 0, giving 1. Evening lessons (补)
    // count nothing.
    for (int w = 0; w < 2; ++w) {
        a1->FRG预排表->WDHSet(w, 0, h, yuwen, {});
        a1->FRG预排表->WDHSet(w, 1, h, yuwen, {});
    }
    a1->FRG预排表->WDHSet(0, 2, h, yuwen, {});
    a1->FRG预排表->WDHSet(0, 3, h, pe, {});
    a1->FRG预排表->WDHSet(0, 4, plain, yuwen, {}); // not a good period
    // Three marked cells, one of them at Y and one outside the good periods, give a count of 2.
    a1->FRG不排表->DHSet(0, h, EType::R);
    a1->FRG不排表->DHSet(1, good[1], EType::Y);
    a1->FRG不排表->DHSet(2, plain, EType::R);
    // Each good day-period counts once per week of the odd/even cycle.
    EXPECT_EQ(a1->Calc预置节数(QType::正, 1, yuwen), 5);
    EXPECT_EQ(a1->Calc预置节数(QType::正, 1, pe), 1);
    EXPECT_EQ(a1->Calc预置节数(QType::补, 1, yuwen), 0);
    EXPECT_EQ(a1->Calc一周不排节数(QType::正, 1), 2);
    // Closing the mode on the class drops its pre-placement table.
    a1->战阵收场();
    EXPECT_EQ(a1->FRG预排表, nullptr);
}

TEST_F(Entities, SmallEditsChangeOnlyWhatDiffers)
{
    open();
    TTeacher *zhang = TTeacher::MNT_New(text("张"));
    TTeacher *li = TTeacher::MNT_New(text("李"));
    TBan *a1 = TBan::MNT_New(text("A1"));
    TRes *room = TRes::MNT_New(text("机房"));
    TCourse *pe = TCourse::MNT_New(text("体育"));
    TBanGroup *all = inst->FBanGroupGKAll;
    // A new teacher: importance middle, every setting G, in all teachers.
    EXPECT_FLOAT_EQ(zhang->FImportance.Value, 1.0f);
    EXPECT_EQ(zhang->FRG单日课数上限.Level, EType::G);
    EXPECT_EQ(zhang->FTeacherGroups, QList<TTeacherGroup *>{inst->FTeacherGroupGKAll});
    EXPECT_EQ(a1->FBanGroups, QList<TBanGroup *>{all});
    EXPECT_EQ(zhang->KJM(), text("Z"));
    zhang->MNT_ReKJMSpecified(text("ZL"));
    EXPECT_EQ(zhang->KJM(), text("ZL"));

    const DGType middle = DGType::Create(TDGKind::dgk中);
    struct Case {
        const char *fault;
        std::function<void()> op;
    };
    // Each operation sets a value equal to the current one, and each must fault with the name
    // given in its row. The defaults checked above (importance middle, all cells G, default
    // memberships) are what make these no-changes.
    const Case cases[] = {
        {"TTeacher.MNT_ImportanceChange", [&] { zhang->MNT_ImportanceChange(middle); }},
        {"TBan.MNT_ImportanceChange", [&] { a1->MNT_ImportanceChange(middle); }},
        {"TRes.MNT_ImportanceChange", [&] { room->MNT_ImportanceChange(middle); }},
        {"TCourse.MNT_ImportanceChange", [&] { pe->MNT_ImportanceChange(pe->FCoursubs.first(), pe->FCoursubs.first()->FImportance); }},
        {"TCourse.MNT_KexDGChange", [&] { pe->MNT_KexDGChange(TKex::体, pe->FKexArray_DG[TKex::体]); }},
        {"TCourse.MNT_GH12Change", [&] { pe->MNT_GH12Change(pe->FCoursubs.first(), 1, false); }},
        {"TTeacher.MNT_个设不排DHSet", [&] { zhang->MNT_个设不排DHSet(0, 0, EType::G); }},
        {"TBan.MNT_个设不排DHSet", [&] { a1->MNT_个设不排DHSet(0, 0, EType::G); }},
        {"TRes.MNT_不排DHSet", [&] { room->MNT_不排DHSet(0, 0, EType::G); }},
        {"TCourse.MNT_统设不排DHSet", [&] { pe->MNT_统设不排DHSet(0, 0, EType::G); }},
        {"TCoursub.MNT_分设不排DHSet", [&] { pe->FCoursubs.first()->MNT_分设不排DHSet(0, 0, EType::Y); }},
        {"TBanGroup.MNT_组设不排DHSet", [&] { all->MNT_组设不排DHSet(0, 0, EType::G); }},
        {"TBanGroup.MNT_组设不排DH例外Remove", [&] { all->MNT_组设不排DH例外Remove(0, 0, a1); }},
        {"TBanGroup.MNT_GKCustomAddMembers", [&] { all->MNT_GKCustomAddMember(a1); }},
        {"TTeacherGroup.MNT_GKCustomRemoveMember", [&] { inst->FTeacherGroupGKAll->MNT_GKCustomRemoveMember(zhang); }},
        {"TCourse.MNT_统设不排DH例外Add", [&] { pe->MNT_统设不排DH例外Add(0, 0, pe->FCoursubs.first()); }},
    };
    for (const Case &c : cases)
        EXPECT_EQ(faultOf(c.op), text(c.fault));
    // An exception needs a block to except. Once R is set it is added once, and the second
    // identical add faults.
    all->MNT_组设不排DHSet(0, 0, EType::R);
    all->MNT_组设不排DH例外Add(0, 0, a1);
    EXPECT_EQ(faultOf([&] { all->MNT_组设不排DH例外Add(0, 0, a1); }), text("TBanGroup.MNT_组设不排DH例外Add"));

    // li moves ahead of zhang. li moving forward again from the front and zhang moving backward
    // from the back leave the order as it is, and zhang keeps index 1.
    li->MNT_MoveForward();
    EXPECT_EQ(inst->FTeachers, (QList<TTeacher *>{li, zhang}));
    li->MNT_MoveForward();
    zhang->MNT_MoveBackward();
    EXPECT_EQ(inst->FTeachers, (QList<TTeacher *>{li, zhang}));
    EXPECT_EQ(zhang->Index(), 1);
    EXPECT_EQ(entityFaults(*inst), QStringList());
}

TEST_F(Entities, MainSubjectLessonsMustAgree)
{
    open();
    TCourse *math = TCourse::MNT_New(text("数学"));
    TCoursub *s = math->FCoursubs.first();
    TBan *a1 = ban("A1", grade("高一"), xiao("东校"));
    TBan *a2 = ban("A2", grade("高一"), xiao("东校"));
    // The check fails with no element and with an element of zero regular lessons. It passes with
    // one element of 4, and fails again when a second element has 5, because the counts disagree.
    EXPECT_FALSE(s->Check成员课项正课节数非零一致()); // no element
    TElem *e1 = elem(math, {a1}, {}, 0, s);
    EXPECT_FALSE(s->Check成员课项正课节数非零一致()); // no regular lesson
    delete e1;
    elem(math, {a1}, {}, 4, s);
    EXPECT_TRUE(s->Check成员课项正课节数非零一致());
    elem(math, {a2}, {}, 5, s);
    EXPECT_FALSE(s->Check成员课项正课节数非零一致());
}

TEST_F(Entities, TeacherCountsHoldMoreThanAByteOfLessons)
{
    open(text("高一"), QString());
    TCourse *yuwen = TCourse::MNT_New(text("语文"));
    TTeacher *zhang = TTeacher::MNT_New(text("张"));
    QList<TBan *> bans;
    for (const char *name : {"A1", "A2", "A3"})
        bans.append(ban(name, grade("高一"), nullptr));
    // 50 regular lessons per element. The totals exceed 255, so they would not fit in a byte.
    for (TBan *b : bans)
        elem(yuwen, {b}, {zhang}, 50);
    // 3 × (50 + 50) regular and 3 evening lessons over the two weeks.
    EXPECT_EQ(zhang->F课节数.Seprs[QType::正], 300);
    EXPECT_EQ(zhang->F课节数.Total, 303);
    EXPECT_EQ(zhang->FCourses_About.value(yuwen)->F课节数[QType::正], 300);
    EXPECT_EQ(zhang->FGrades_About.value(grade("高一"))->F课节数[QType::正], 300);
    EXPECT_EQ(entityFaults(*inst), QStringList());
}
