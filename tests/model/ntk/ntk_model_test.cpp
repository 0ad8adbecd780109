// The new-task model without a window: weekly counts and double periods,
// the class patterns, subdivisions, reordering, names and time tables.
#include "model/ntk/ntk.h"
#include "ntk_fixture.h"

using namespace pk;
using namespace pktest;

namespace {

// Shared course name for the tests below. In the mode-12 table, 自习 with the same counts as 语文 gets
// no doubles at all.
const QString k语文 = QStringLiteral("语文");

// The entry of the class and course of those names.
TNTKBCAbout *entry(const TNTKO &m, const QString &ban, const QString &course)
{
    // Looks the class up by name, then asks it for its entry of the named course. Callers pass
    // only classes and courses they have already added.
    return m.Bans.Find(ban)->BcAbout(m.Courses.Find(course));
}

// One regular count per week of the cycle, in the form Decide一周节数 takes them.
std::vector<int> weeks(std::initializer_list<int> v) { return std::vector<int>(v); }

// One row of the double-period table. Under mode, in a cycle of cycleWeeks weeks, a class with
// lessons of course in each week must get doubles and singles per week. Every vector holds one
// value per week.
struct DoubleCase {
    T常规节连模式 mode;
    int cycleWeeks;
    QString course;
    std::vector<int> lessons;
    std::vector<int> doubles;
    std::vector<int> singles;
};

class DoublePeriods : public NtkTest, public ::testing::WithParamInterface<DoubleCase> {};

TEST_P(DoublePeriods, FollowTheModeAndTheWorkDays)
{
    const DoubleCase &c = GetParam();
    // Seven days with four morning and three afternoon periods, the last two days at rest. That
    // leaves five work days, which the next line checks because the mode-12 expectations depend on
    // that count.
    auto m = makeModel({c.cycleWeeks, 7, 0, 4, 3, 0, 2}, c.mode);
    ASSERT_EQ(m->Timaking.FQArray_WorkDayCount[QType::正], 5);
    m->Courses.Add(c.course, QString());
    TNTKBan *ban = m->Bans.Add(QStringLiteral("高一1"));
    TNTKBCAbout *e = ban->BcAbout(m->Courses.Items()[0]);
    e->Decide一周节数(QType::正, c.lessons);
    // The double count is held twice: in 二节连课次数 and as the length-2 entry of Nol. The two must
    // agree.
    EXPECT_EQ(e->二节连课次数[QType::正].Seprs, c.doubles);
    EXPECT_EQ(e->Nol[QType::正][2].Seprs, c.doubles);
    EXPECT_EQ(e->Nol[QType::正][1].Seprs, c.singles);
    // No case makes runs of three, so the length-3 total stays zero throughout.
    EXPECT_EQ(e->Nol[QType::正][3].Total, 0);
}

// With mode 12 and 5 work days, 4 or 5 lessons give no doubles. 6 give 1 double and 4 singles. 7
// give 2 doubles and 3 singles (2×2+3=7). Doubles stop at 5, one per work day, so 12 gives 5 and 2
// and 13 gives 5 and 3. A two-week cycle works each week on its own: {7,5} gives doubles {2,0} and
// singles {3,5}.
INSTANTIATE_TEST_SUITE_P(
    Counts, DoublePeriods,
    ::testing::Values(
        // Mode 12 over 5 work days: c = n div 5 a day, pairs on each day.
        DoubleCase{T常规节连模式::jlnm12, 1, k语文, {4}, {0}, {4}},
        DoubleCase{T常规节连模式::jlnm12, 1, k语文, {5}, {0}, {5}},
        DoubleCase{T常规节连模式::jlnm12, 1, k语文, {6}, {1}, {4}},
        DoubleCase{T常规节连模式::jlnm12, 1, k语文, {7}, {2}, {3}},
        DoubleCase{T常规节连模式::jlnm12, 1, k语文, {9}, {4}, {1}},
        DoubleCase{T常规节连模式::jlnm12, 1, k语文, {10}, {5}, {0}},
        DoubleCase{T常规节连模式::jlnm12, 1, k语文, {12}, {5}, {2}},
        DoubleCase{T常规节连模式::jlnm12, 1, k语文, {13}, {5}, {3}},
        DoubleCase{T常规节连模式::jlnm12, 1, QStringLiteral("自习"), {10}, {0}, {10}},
        DoubleCase{T常规节连模式::jlnm22, 1, k语文, {5}, {2}, {1}},
        DoubleCase{T常规节连模式::jlnm22, 1, QStringLiteral("自习"), {6}, {0}, {6}},
        DoubleCase{T常规节连模式::jlnm11, 1, k语文, {10}, {0}, {10}},
        DoubleCase{T常规节连模式::jlnm22, 2, k语文, {3, 2}, {1, 1}, {1, 0}},
        DoubleCase{T常规节连模式::jlnm12, 2, k语文, {7, 5}, {2, 0}, {3, 5}}));

// Resting all seven days leaves no regular work day. Mode 12 then turns all 8 lessons into singles
// instead of dividing by the day count.
TEST_F(NtkTest, ModeTwelveWithoutAWorkDayOfTheKindMakesNoDoubles)
{
    ModelCalendar cal;
    cal.restLastDays = 7; // every period rests
    auto m = makeModel(cal, T常规节连模式::jlnm12);
    ASSERT_EQ(m->Timaking.FQArray_WorkDayCount[QType::正], 0);
    m->Courses.Add(k语文, QString());
    TNTKBCAbout *e = m->Bans.Add(QStringLiteral("A1"))->BcAbout(m->Courses.Items()[0]);
    e->Decide一周节数(QType::正, weeks({8}));
    EXPECT_EQ(e->二节连课次数[QType::正].Total, 0);
    EXPECT_EQ(e->Nol[QType::正][1].Total, 8);
}

// An entry exists for every class–course pair once both exist, whichever was added first. A class
// lists a course, and a course a class, only when that entry has lessons of some kind. Early (早)
// lessons count as lessons.
TEST_F(NtkTest, EntriesJoinTheirClassAndCourseOnlyWithLessons)
{
    auto m = makeModel();
    TNTKBan *a = m->Bans.Add(QStringLiteral("A1"));
    m->Courses.Add(k语文, QString());
    m->Courses.Add(QStringLiteral("数学"), QString());
    TNTKBan *b = m->Bans.Add(QStringLiteral("A2"));
    // One entry per pair, whichever came first.
    ASSERT_EQ(m->BCAbouts.size(), 2);
    // BCAbouts has one row per class, and each row has one entry per course.
    EXPECT_EQ(m->BCAbouts[0].size(), 2);
    EXPECT_EQ(m->BCAbouts[1].size(), 2);
    EXPECT_EQ(entry(*m, "A2", "数学")->Ban, b);
    entry(*m, "A1", k语文)->Decide一周节数Zero(QType::正);
    entry(*m, "A1", "数学")->Decide一周节数(QType::早, weeks({2}));
    EXPECT_FALSE(entry(*m, "A1", k语文)->Check有课());
    EXPECT_TRUE(entry(*m, "A1", "数学")->Check有课());
    // A1 lists 数学 only, because its 语文 was set to zero.
    EXPECT_EQ(a->Courses.size(), 1);
    EXPECT_EQ(m->Courses.Find("数学")->GetBans(), QList<TNTKBan *>{a});
    EXPECT_FALSE(m->Courses.Find(k语文)->CheckBans());
}

// Mode 11 leaves every lesson single. A course with equal counts in both weeks pairs with itself.
// Odd-week surpluses pair with even-week ones in course order, so 生物 pairs with 地理. 音乐's two
// odd-week lessons find no partner and pair with an empty name.
TEST_F(NtkTest, PatternsPairOddAndEvenWeekSurplusesInOrder)
{
    auto m = makeModel({2, 7, 0, 4, 3, 0, 2});
    TNTKBan *ban = m->Bans.Add(QStringLiteral("A1"));
    const QList<QPair<QString, std::vector<int>>> plan = {
        {k语文, {3, 3}}, {QStringLiteral("生物"), {1, 0}}, {QStringLiteral("地理"), {0, 1}}, {QStringLiteral("音乐"), {2, 0}}};
    for (const auto &[course, lessons] : plan)
        ban->BcAbout(m->Courses.Add(course, QString()))->Decide一周节数(QType::正, lessons);
    const QList<TNTK课型计划> expected = {
        {{k语文, k语文}, 3},
        {{QStringLiteral("生物"), QStringLiteral("地理")}, 1},
        {{QStringLiteral("音乐"), QString()}, 2},
    };
    EXPECT_EQ(ban->Get课型计划Array(QType::正, 1), expected);
    // With no doubles there is no length-2 pattern. No early lessons were decided, so there is no
    // 早 pattern either.
    EXPECT_TRUE(ban->Get课型计划Array(QType::正, 2).isEmpty());
    EXPECT_TRUE(ban->Get课型计划Array(QType::早, 1).isEmpty());
}

TEST_F(NtkTest, PatternsOfOneWeekSplitSinglesAndDoubles)
{
    // In a one-week cycle each pattern names one course. Mode 12 over 5 work days splits 语文's 7
    // into 2 doubles and 3 singles, while 数学's 4 stay single.
    auto m = makeModel({}, T常规节连模式::jlnm12);
    TNTKBan *ban = m->Bans.Add(QStringLiteral("A1"));
    ban->BcAbout(m->Courses.Add(k语文, QString()))->Decide一周节数(QType::正, weeks({7}));
    ban->BcAbout(m->Courses.Add(QStringLiteral("数学"), QString()))->Decide一周节数(QType::正, weeks({4}));
    EXPECT_EQ(ban->Get课型计划Array(QType::正, 1),
              (QList<TNTK课型计划>{{{k语文}, 3}, {{QStringLiteral("数学")}, 4}}));
    EXPECT_EQ(ban->Get课型计划Array(QType::正, 2), (QList<TNTK课型计划>{{{k语文}, 2}}));
}

// Classes with these regular totals of 物理 (subdividable here), in order.
void plan物理(TNTKO &m, const QList<QPair<QString, int>> &classes, const QStringList &grades = {})
{
    TNTKCourse *course = m.Courses.Add(QStringLiteral("物理"), QString());
    for (int i = 0; i < classes.size(); ++i) {
        TNTKBan *ban = m.Bans.Add(classes[i].first);
        if (!grades.isEmpty())
            ban->DecideGrade(grades[i]);
        ban->BcAbout(course)->Decide一周节数(QType::正, {classes[i].second});
    }
}

// Names of the model's subdivisions, in the model's order.
QStringList coursubNames(const TNTKO &m)
{
    QStringList names;
    for (const TNTKCoursub *s : m.Coursubs.Items())
        names.append(s->Name());
    return names;
}

// Classes with equal totals share one subdivision, and subdivisions are numbered in order of first
// appearance. A1 and A2, with 3 each, go to 物理-1. A3, with 2, goes to 物理-2, whose Ext is the bare
// number.
TEST_F(NtkTest, SubdivisionsWithoutGradesFollowTheRegularTotals)
{
    auto m = makeModel();
    plan物理(*m, {{"A1", 3}, {"A2", 3}, {"A3", 2}});
    TNTKCourse *course = m->Courses.Items()[0];
    // This relies on the fixture's sign-in marking the book character of 物理 as subdividable.
    ASSERT_TRUE(course->UcCHAR.Subdivide);
    QString mark;
    ASSERT_TRUE(course->DecideCoursubs_NoGrade(mark));
    EXPECT_EQ(coursubNames(*m), (QStringList{"物理-1", "物理-2"}));
    EXPECT_TRUE(course->Subdivided());
    EXPECT_EQ(entry(*m, "A2", "物理")->Coursub, m->Coursubs.Find("物理-1"));
    EXPECT_EQ(entry(*m, "A3", "物理")->Coursub->Ext, QStringLiteral("2"));
    EXPECT_EQ(m->Coursubs.Find("物理-2")->Bans.size(), 1);
}

// 语文 is not subdividable, so the differing totals 3 and 5 still make a single subdivision. It is
// named after the course and holds both classes.
TEST_F(NtkTest, ACourseThatMayNotBeSubdividedKeepsOneSubdivision)
{
    auto m = makeModel();
    TNTKCourse *course = m->Courses.Add(k语文, QString());
    for (auto [name, n] : {std::pair{"A1", 3}, {"A2", 5}})
        m->Bans.Add(name)->BcAbout(course)->Decide一周节数(QType::正, {n});
    QString mark;
    ASSERT_TRUE(course->DecideCoursubs_NoGrade(mark));
    EXPECT_EQ(coursubNames(*m), QStringList{k语文});
    EXPECT_FALSE(course->Subdivided());
    EXPECT_EQ(m->Coursubs.Find(k语文)->Bans.size(), 2);
}

// 高一's classes share one total, so its subdivision takes the grade name. 高二's two totals take
// numbers, which continue after the named part as 2 and 3.
TEST_F(NtkTest, GradedSubdivisionsNameSingleGradesAndNumberTheRest)
{
    auto m = makeModel();
    plan物理(*m, {{"A1", 3}, {"A2", 3}, {"B1", 3}, {"B2", 2}}, {"高一", "高一", "高二", "高二"});
    QString mark;
    ASSERT_TRUE(m->Courses.Items()[0]->DecideCoursubs_Graded(mark));
    EXPECT_EQ(coursubNames(*m), (QStringList{"物理-高一", "物理-2", "物理-3"}));
}

// When the only grade splits in two, numbering starts from 1 and the grade name is not used.
TEST_F(NtkTest, OneGradeWithTwoGroupsIsNumberedFromOne)
{
    auto m = makeModel();
    plan物理(*m, {{"A1", 3}, {"A2", 2}}, {"高一", "高一"});
    QString mark;
    ASSERT_TRUE(m->Courses.Items()[0]->DecideCoursubs_Graded(mark));
    EXPECT_EQ(coursubNames(*m), (QStringList{"物理-1", "物理-2"}));
}

TEST_F(NtkTest, ANumberedSubdivisionMeetingAGradeNameIsRefused)
{
    auto m = makeModel();
    // Grade 1 takes the numbers 1 and 2; grade 2 alone would be marked 2.
    plan物理(*m, {{"A1", 3}, {"A2", 2}, {"B1", 3}}, {"1", "1", "2"});
    QString mark;
    // The clashing mark is handed back in mark, and the model keeps two subdivisions.
    EXPECT_FALSE(m->Courses.Items()[0]->DecideCoursubs_Graded(mark));
    EXPECT_EQ(mark, QStringLiteral("2"));
    EXPECT_EQ(m->Coursubs.Count(), 2);
}

TEST_F(NtkTest, AttachedMarkMovesTheClassWithItsEntries)
{
    auto m = makeModel();
    TNTKCourse *course = m->Courses.Add(k语文, QString());
    for (auto [name, n] : {std::pair{"A1", 1}, {"A2", 2}, {"A3", 3}})
        m->Bans.Add(name)->BcAbout(course)->Decide一周节数(QType::正, {n});
    // After marking A3 at position 0, the order is A3, A2, A1. Each entry keeps its class, and its
    // count matches the digit that ends the class name.
    m->Bans.Find("A3")->AttachedMark(0);
    QStringList order;
    for (const TNTKBan *b : m->Bans.Items())
        order.append(b->Name);
    EXPECT_EQ(order, (QStringList{"A3", "A2", "A1"}));
    for (const TNTKBan *b : m->Bans.Items()) {
        EXPECT_EQ(b->BcAbout(course)->Ban, b);
        EXPECT_EQ(b->BcAbout(course)->一周节数[QType::正].Total, b->Name.right(1).toInt());
    }
    EXPECT_TRUE(m->Bans.Find("A3")->Attached);
    EXPECT_FALSE(m->Bans.Find("A1")->Attached);
    EXPECT_EQ(m->Bans.Find("A1"), m->Bans.Items()[2]);

    m->Teachers.Add("T1");
    m->Teachers.Add("T2");
    // Teachers reorder the same way: T2 moves to the front.
    m->Teachers.Find("T2")->AttachedMark(0);
    EXPECT_EQ(m->Teachers.Items()[0]->Name, QStringLiteral("T2"));
}

TEST_F(NtkTest, TeachersAreFoundByTheirUpperCasedName)
{
    auto m = makeModel();
    TNTKCourse *course = m->Courses.Add(QStringLiteral("英语"), QString());
    TNTKBan *a = m->Bans.Add("A1");
    TNTKBan *b = m->Bans.Add("A2");
    a->BcAbout(course)->Decide一周节数(QType::正, {4});
    b->BcAbout(course)->Decide一周节数(QType::正, {4});
    // Teachers are keyed by the upper-cased name, so Smith and SMITH are one teacher and the model
    // holds two. The entry keeps the names exactly as they were given.
    a->BcAbout(course)->Decide教师({"Smith"});
    b->BcAbout(course)->Decide教师({"SMITH", "王芳"});
    EXPECT_EQ(m->Teachers.Count(), 2);
    EXPECT_EQ(b->BcAbout(course)->Teachers, (QStringList{"SMITH", "王芳"}));
    // A head teacher who teaches elsewhere does not teach this class.
    a->DecideZhuren("王芳");
    EXPECT_FALSE(a->CheckZhurenCourses());
    b->DecideZhuren("王芳");
    EXPECT_TRUE(b->CheckZhurenCourses());
    // 王芳 is not reported as sharing a name with a course.
    EXPECT_FALSE(m->Teachers.Find("王芳")->Check与科目重名());
}

TEST_F(NtkTest, NameChecksKnowTheGroupsTheTaskMakesByItself)
{
    auto m = makeModel();
    // 所有班级, 所有教师 and 班主任 are accepted as names of the model's own groups, but only for the
    // matching kind.
    EXPECT_TRUE(m->CheckBanX合法("所有班级"));
    EXPECT_TRUE(m->CheckTeacherX合法("所有教师"));
    EXPECT_TRUE(m->CheckTeacherX合法("班主任"));
    EXPECT_FALSE(m->CheckBanX合法("所有教师"));
    m->Courses.Add(QStringLiteral("物理"), QString());
    TNTKBan *ban = m->Bans.Add("A1");
    ban->DecideGrade("高一");
    ban->DecideXiao("东校");
    // A course name is a teacher group; no teacher of that name exists.
    EXPECT_TRUE(m->CheckTeacherX合法("物理"));
    EXPECT_FALSE(m->Teachers.Find("物理"));
    EXPECT_TRUE(m->CheckBanX合法("A1"));
    // A lower-case a1 is refused even though A1 exists.
    EXPECT_FALSE(m->CheckBanX合法("a1"));
    EXPECT_TRUE(m->CheckBanX合法("高一"));
    // A campus name is also accepted as a teacher group name.
    EXPECT_TRUE(m->CheckTeacherGroupNameInner("东校"));
    EXPECT_TRUE(m->CheckCourseX合法("物理"));
    // A subdivision name such as 物理-1 is not accepted as a course name.
    EXPECT_FALSE(m->CheckCourseX合法("物理-1"));
}

TEST_F(NtkTest, GradedOnlyOnceAClassHasAGrade)
{
    auto m = makeModel();
    TNTKBan *a = m->Bans.Add("A1");
    m->Bans.Add("A2");
    EXPECT_FALSE(m->Graded());
    a->DecideGrade("高一");
    // Deciding the same grade twice keeps a single entry in Grades. A2, which has no grade, does
    // not stop Graded from becoming true.
    a->DecideGrade("高一");
    EXPECT_TRUE(m->Graded());
    EXPECT_EQ(m->Grades, QStringList{"高一"});
}

TEST_F(NtkTest, CustomGroupsComeAndGoWithTheirMembers)
{
    auto m = makeModel();
    TNTKBan *a = m->Bans.Add("A1");
    TNTKBan *b = m->Bans.Add("A2");
    a->AddGroupCustom("理科班");
    b->AddGroupCustom("理科班");
    // A custom group records its members by name, in the order they joined.
    ASSERT_EQ(m->BanGroupsCustom.Count(), 1);
    EXPECT_EQ(m->BanGroupsCustom.Find("理科班")->CustomMembers, (QStringList{"A1", "A2"}));
    EXPECT_TRUE(m->CheckBanX合法("理科班"));
    a->RemoveGroupCustom("理科班");
    m->Bans.Remove(b); // leaves its groups; the empty group goes
    // With A1 gone from the group and A2 removed, the group is empty and goes. Removing A2 also
    // drops its row of entries.
    EXPECT_EQ(m->BanGroupsCustom.Count(), 0);
    EXPECT_EQ(m->BCAbouts.size(), 1);
}

TEST_F(NtkTest, OneModelAtATimeAndAFreshOneStartsEmpty)
{
    {
        auto m = makeModel();
        EXPECT_EQ(CurrentNTKO(), m.get());
        // While one model lives, creating a second is an internal fault, and the current model
        // stays the first one.
        EXPECT_FAULT(makeModel(), "TNTKO.Create");
        EXPECT_EQ(CurrentNTKO(), m.get());
        m->Bans.Add("A1");
        m->科目指定时间不排课.Add("语文");
    }
    EXPECT_EQ(CurrentNTKO(), nullptr);
    // Once the first model is destroyed, a new one starts with no classes, no blocks and no
    // grades.
    auto m = makeModel();
    EXPECT_EQ(m->Bans.Count(), 0);
    EXPECT_EQ(m->科目指定时间不排课.Count(), 0);
    EXPECT_TRUE(m->Grades.isEmpty());
}

TEST_F(NtkTest, RepeatedNamesAreInternalFaults)
{
    auto m = makeModel();
    m->Bans.Add("A1");
    // Adding a name that is already present is an internal fault named after the adding method.
    // Afterwards there is still one course, and A1's row holds one entry.
    EXPECT_FAULT(m->Bans.Add("A1"), "TNTKBans.Add");
    m->Courses.Add(k语文, QString());
    EXPECT_FAULT(m->Courses.Add(k语文, "文"), "TNTKCourses.Add");
    m->教师指定时间不排课.Add("所有教师");
    EXPECT_FAULT(m->教师指定时间不排课.Add("所有教师"), "TNTK教师指定时间不排课.Add");
    EXPECT_EQ(m->Courses.Count(), 1);
    EXPECT_EQ(m->BCAbouts[0].size(), 1);
}

TEST_F(NtkTest, CoursesTakeTheirShortNameFromTheBookUnlessGiven)
{
    auto m = makeModel();
    // With no short name given, it comes from the sign-in book: 高中语文 gives 语. A given short name
    // wins. A course absent from the book gets ◆ and the character unknown.
    EXPECT_EQ(m->Courses.Add(QStringLiteral("高中语文"), QString())->SimplestName, QStringLiteral("语"));
    EXPECT_EQ(m->Courses.Add(QStringLiteral("数学"), QStringLiteral("算"))->SimplestName, QStringLiteral("算"));
    TNTKCourse *unknown = m->Courses.Add(QStringLiteral("书法"), QString());
    EXPECT_EQ(unknown->SimplestName, QStringLiteral("◆"));
    EXPECT_EQ(unknown->UcCHAR.Uc, QStringLiteral("unknown"));
}

TEST_F(NtkTest, WithoutTheSchoolKindsBookACourseIsAnInternalFault)
{
    ScopedSignIn signedOut{TSignInState{}};
    auto m = makeModel();
    // Signed out, there is no school-kind book, so adding a course faults and nothing is added.
    EXPECT_FAULT(m->Courses.Add(k语文, QString()), "TNTKO.UcBook");
    EXPECT_EQ(m->Courses.Count(), 0);
}

TEST_F(NtkTest, NotScheduledBlocksCoverTheWholeCycle)
{
    // 14 days with 1+4+3+1 = 9 periods a day and no rest days. A new block covers every day and
    // period of the cycle, and every cell starts at G.
    auto m = makeModel({1, 14, 1, 4, 3, 1, 0});
    TNTK科目指定时间不排课Subiao *s = m->科目指定时间不排课.Add("语文");
    ASSERT_EQ(s->DAHArray_GYR.Length(), 14);
    ASSERT_EQ(s->DAHArray_GYR[0].Length(), 9);
    for (int d = 0; d < 14; ++d)
        for (int h = 0; h < 9; ++h)
            EXPECT_EQ(s->DAHArray_GYR(d, h), EType::G);
    // Heads_Subiao maps a block's head name to the block. Removing the block empties the list.
    EXPECT_EQ(m->科目指定时间不排课.Heads_Subiao().value("语文"), s);
    EXPECT_EQ(s->CourseX(), QStringLiteral("语文"));
    m->科目指定时间不排课.Remove(s);
    EXPECT_EQ(m->科目指定时间不排课.Count(), 0);
    TNTK班级指定时间预排课Subiao *p = m->班级指定时间预排课.Add("所有班级");
    EXPECT_EQ(p->BanX(), QStringLiteral("所有班级"));
}

TEST_F(NtkTest, TeachersStartWithTheirDefaultRuleSettings)
{
    auto m = makeModel();
    TNTKTeacher *t = m->Teachers.Add("张伟");
    // A new teacher starts at priority 0 of kind 中. The daily lesson upper limit is decided
    // automatically, the count of days with lessons is not, and no KJM settings are specified.
    EXPECT_EQ(t->Priority.n, 0);
    EXPECT_EQ(t->Priority.DGK, TDGKind::dgk中);
    EXPECT_TRUE(t->RG单日课数上限.zidong);
    EXPECT_FALSE(t->RG有课日数多少.zidong);
    EXPECT_EQ(t->RG单口课数上限[KType::下].Level, EType::G);
    EXPECT_TRUE(t->KJMSpecified.isEmpty());
}

} // namespace
