// The new-task sheets read into the model: workbooks written by xlwt and by
// LibreOffice, and the refusals with their captions and focus cells.
#include "model/ntk/ntk.h"
#include "model/ntk/ntk_sheets.h"
#include "ntk_fixture.h"
#include "ntk_workbooks.h"

using namespace pk;
using namespace pktest;

namespace {

// The calendar of the fixtures: 7 days, one early, four morning and three
// afternoon periods, the weekend at rest.
std::unique_ptr<TNTKO> sheetModel(int weeks = 1)
{
    // Mode 22 lets the sheets' counts make doubles. For example, 6 regular 语文 lessons give 3
    // doubles in the xlwt workbook.
    return makeModel({weeks, 7, 1, 4, 3, 0, 2}, T常规节连模式::jlnm22);
}

// ---- Overall plan: every refusal ---------------------------------------------------------

struct PlanCase {
    // sheet names a worksheet in xlwt_plan_errors.xls, and weeks is the cycle length. caption is
    // empty or 错误, and errorIcon tells whether the message uses the error icon. col and row give
    // the 1-based focus cell, or -1 when the message has none.
    const char *sheet;
    int weeks;
    QString text;
    QString caption;
    bool errorIcon;
    int col;
    int row;
};

// gtest prints a parameter with this, so each case is named by its sheet rather than by its bytes.
void PrintTo(const PlanCase &c, std::ostream *os) { *os << c.sheet; }

class PlanRefusals : public NtkTest, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(PlanRefusals, NameTheFaultAndItsCell)
{
    const PlanCase &c = GetParam();
    auto m = sheetModel(c.weeks);
    TNTKSheetMsg msg;
    EXPECT_FALSE(CheckNTKSheet(TNTKSheetKind::总体规划,
                               cellsOf(workbook("xlwt_plan_errors.xls"), QString::fromUtf8(c.sheet), TNTKSheetKind::总体规划),
                               *m, msg));
    EXPECT_EQ(msg.Text, c.text);
    EXPECT_EQ(msg.Caption, c.caption);
    EXPECT_EQ(msg.ErrorIcon, c.errorIcon);
    EXPECT_EQ(msg.Col, c.col);
    EXPECT_EQ(msg.Row, c.row);
}

// The caption shown with header faults and with a few whole-sheet faults.
const QString E = QStringLiteral("错误");
// The message for a 语文 count that cannot be read: a decimal, text, a bar in a two-week cycle, or a
// count out of bounds.
const QString countBad = QStringLiteral("语文一周节数(\"正课\")填写不正确!");

// Header faults carry the 错误 caption and point at their header cell. Class and count faults point
// at the cell's row. The partial-grade and partial-campus cases are the only ones shown without
// the error icon. A bar in a one-week count gets its own message, while in a two-week cycle the
// bad bar gets the plain count message.
INSTANTIATE_TEST_SUITE_P(
    Xlwt, PlanRefusals,
    ::testing::Values(
        PlanCase{"class_col_dup", 1, "班级列重复！", "", true, -1, -1},
        PlanCase{"no_class_col", 1, "班级列缺失！", "", true, -1, -1},
        PlanCase{"bad_course", 1, "科目名称非法:1英语——科目名称的开头不得为数字！", "", true, -1, -1},
        PlanCase{"class_row2", 1,
                 "第1列的列头第1、2行需要都填写\"班级\"字样！(可以在EXCEL中将上下两单元格作\"合并单元格\"处理)", E, true, 1, 2},
        PlanCase{"col_repeat", 1, "列重复\"语文正\"————请检查科目是否重复！", E, true, 5, 2},
        PlanCase{"row2_empty", 1, "表头单元格不得为空:第2行第5列", E, true, 5, 2},
        PlanCase{"row2_bad", 1, "表头单元格填写非法:第2行第5列", E, true, 5, 2},
        PlanCase{"no_count_col", 1, "科目\"英语\"的课时节数没有正确填写！", E, true, -1, -1},
        PlanCase{"class_dup", 1, "班级名称重复:高一1", "", true, 1, 4},
        PlanCase{"class_case", 1, "班级名称重复:A1", "", true, 1, 4},
        PlanCase{"class_bad", 1, "班级名称非法:高一(1)班——班级名称不得包含中英文及数字之外的非法字符!", "", true, 1, 3},
        PlanCase{"class_long", 1, "班级名称非法:高一年级一班——班级名称须尽量简短！(不得超过8个字母数字或4个汉字)", "", true, 1, 4},
        PlanCase{"no_class", 1, "班级过少!", "", true, -1, -1},
        PlanCase{"grade_bad", 1, "\"年级\"填写不正确!", "", true, 2, 4},
        PlanCase{"count_decimal", 1, countBad, "", true, 1, 4},
        PlanCase{"count_negative", 1, "英语一周节数(\"正课\")填写不正确!", "", true, 1, 3},
        PlanCase{"count_text", 1, countBad, "", true, 1, 3},
        PlanCase{"count_bar_one_week", 1,
                 "请在本窗口下方正确设置排课周期模式为\"区分单双周\",否则表格中填写课时数时不能含有竖线！", "", true, 1, 3},
        PlanCase{"count_bar_open", 2, countBad, "", true, 1, 3},
        PlanCase{"count_bound", 1, countBad, "", true, 1, 3},
        PlanCase{"count_evening", 1, "请在本窗口下方正确设置晚课节数,否则表格中各科目列的晚课课时数只能填写为0!", "", true, 1, 4},
        PlanCase{"grades_partial", 1, "请正确填写各班所属年级!", E, false, -1, -1},
        PlanCase{"campuses_partial", 1, "请正确填写各班所属校区!", E, false, -1, -1},
        PlanCase{"teacher_no_lessons", 1, "科目\"英语\"的课时节数为零,此时不应当设定任课教师!", E, true, 6, 3},
        PlanCase{"teacher_repeat", 1, "教师名称重复:王芳,王芳", E, true, 6, 3},
        PlanCase{"teacher_bad", 1, "教师名称非法:王芳,A.B——教师名称不得包含中英文及数字之外的非法字符!", E, true, 6, 3},
        PlanCase{"course_no_lessons", 1, "请正确填写以下科目一周节数：:\r\n英语", "", true, -1, -1},
        PlanCase{"teacher_is_course", 1, "以下教师名称与科目重名,请予修正：:\r\n语文", "", true, -1, -1},
        PlanCase{"zhuren_not_teaching", 1, "请正确填写以下班主任任课信息：:\r\n高一1 赵强", "", true, -1, -1},
        PlanCase{"zhuren_bad", 1, "\"班主任\"填写不正确:赵#强——教师名称不得包含中英文及数字之外的非法字符!", "", true, 7, 3}));

// ---- A whole workbook ---------------------------------------------------------------------

QStringList banNames(const TNTKO &m)
{
    // Class names in the model's order, which settings sheets can change.
    QStringList names;
    for (const TNTKBan *b : m.Bans.Items())
        names.append(b->Name);
    return names;
}


TEST_F(NtkTest, AWorkbookWrittenByXlwtFillsTheModel)
{
    auto m = sheetModel();
    // The merged course headers give one course per merged pair. No class has a campus, so Xiaos
    // stays empty.
    readAll(workbook("xlwt_plan.xls"), QStringLiteral("总体规划"), *m);

    // Merged headers: four class columns, four courses with their short names.
    QStringList courses;
    for (const TNTKCourse *c : m->Courses.Items())
        courses.append(c->Name + u'/' + c->SimplestName);
    EXPECT_EQ(courses, (QStringList{"语文/语", "数学/数", "物理/物", "英语/英"}));
    EXPECT_EQ(m->Grades, (QStringList{"高一", "高二"}));
    EXPECT_TRUE(m->Xiaos.isEmpty());

    // The class sheet moved 高二2 and 高一1 to the front, in sheet order.
    EXPECT_EQ(banNames(*m), (QStringList{"高二2", "高一1", "高二1", "高一2"}));
    const TNTKBan *b = m->Bans.Find("高二2");
    EXPECT_TRUE(b->Attached);
    // Priority.n comes from the class sheet: 1 for 高二2 and -2 for 高一1. 高一2, absent from it, keeps
    // 0.
    EXPECT_EQ(b->Priority.n, 1);
    EXPECT_EQ(m->Bans.Find("高一1")->Priority.n, -2);
    EXPECT_EQ(m->Bans.Find("高一2")->Priority.n, 0);
    EXPECT_FALSE(m->Bans.Find("高一2")->Attached);
    EXPECT_EQ(m->Bans.Find("高一1")->GroupsCustom, (QStringList{"重点班", "实验班"}));
    EXPECT_EQ(m->BanGroupsCustom.Find("重点班")->CustomMembers, (QStringList{"高二2", "高一1"}));
    EXPECT_EQ(b->Zhuren, QStringLiteral("陈静"));
    EXPECT_EQ(b->Grade, QStringLiteral("高二"));

    // Counts by kind, an empty count cell is none; teachers upper-cased once.
    const TNTKCourse *math = m->Courses.Find("数学");
    EXPECT_EQ(m->Bans.Find("高一2")->BcAbout(math)->一周节数[QType::早].Total, 1);
    EXPECT_EQ(b->BcAbout(math)->一周节数[QType::早].Total, 0);
    EXPECT_EQ(b->BcAbout(m->Courses.Find("语文"))->一周节数[QType::正].Total, 6);
    // 6 regular 语文 lessons under mode 22 make 3 doubles.
    EXPECT_EQ(b->BcAbout(m->Courses.Find("语文"))->二节连课次数[QType::正].Total, 3);
    EXPECT_EQ(m->Bans.Find("高一2")->BcAbout(m->Courses.Find("英语"))->Teachers, (QStringList{"王芳", "SMITH"}));
    EXPECT_TRUE(m->Teachers.Find("SMITH"));
    // Teachers are stored under the upper-cased name, so the lower-case lookup finds nothing.
    EXPECT_FALSE(m->Teachers.Find("smith"));

    // Subdivisions by grade: 物理 differs within 高二 only, and may be divided.
    QStringList coursubs;
    for (const TNTKCoursub *s : m->Coursubs.Items())
        coursubs.append(s->Name());
    // Courses keep their column order. 物理's three parts follow the rule of the model test: the
    // grade-named 高一 part, then 2 and 3.
    EXPECT_EQ(coursubs, (QStringList{"语文", "数学", "物理-高一", "物理-2", "物理-3", "英语"}));

    // The teacher sheet's group column stands after an empty header cell.
    const TNTKTeacher *wang = m->Teachers.Find("王芳");
    // 王芳 stands first among teachers, and the teacher sheet gave it priority 2.
    EXPECT_EQ(wang->Index(), 0);
    EXPECT_EQ(wang->Priority.n, 2);
    EXPECT_TRUE(wang->GroupsCustom.isEmpty());
    EXPECT_EQ(m->TeacherGroupsCustom.Count(), 0);

    // Time sheets: marks at the row of each period label.
    ASSERT_EQ(m->科目指定时间不排课.Count(), 2);
    const auto *chinese = m->科目指定时间不排课.Heads_Subiao().value("语文");
    // Cells are indexed by day then period, with period 0 the early one. An unmarked cell stays G.
    EXPECT_EQ(chinese->DAHArray_GYR(0, 1), EType::Y);
    EXPECT_EQ(chinese->DAHArray_GYR(4, 7), EType::R);
    EXPECT_EQ(chinese->DAHArray_GYR(0, 2), EType::G);
    const auto *physics = m->科目指定时间不排课.Heads_Subiao().value("物理");
    EXPECT_EQ(physics->DAHArray_GYR(2, 7), EType::R);
    EXPECT_EQ(physics->DAHArray_GYR(6, 0), EType::Y);
    EXPECT_EQ(physics->DAHArray_GYR(2, 0), EType::G);
    EXPECT_EQ(m->班级指定时间不排课.Heads_Subiao().value("高一")->DAHArray_GYR(1, 5), EType::Y);
    EXPECT_EQ(m->教师指定时间不排课.Heads_Subiao().value("所有教师")->DAHArray_GYR(3, 4), EType::R);
    // The pre-scheduling sheet leaves the model one block.
    EXPECT_EQ(m->班级指定时间预排课.Count(), 1);
}

TEST_F(NtkTest, AWorkbookSavedByLibreOfficeReadsMergedHeadersAndFormulas)
{
    auto m = sheetModel(2);
    readAll(workbook("lo_plan.xls"), QStringLiteral("计划"), *m);
    EXPECT_EQ(banNames(*m), (QStringList{"高一2", "高一1"}));
    // The class sheet of this workbook gives 高一2 priority -1 and moves it in front of 高一1.
    EXPECT_EQ(m->Bans.Find("高一2")->Priority.n, -1);
    const TNTKBan *b1 = m->Bans.Find("高一1");
    const TNTKBan *b2 = m->Bans.Find("高一2");
    const TNTKCourse *chinese = m->Courses.Find("语文");
    const TNTKCourse *math = m->Courses.Find("数学");
    // A formula's cached value, a count without "|" in both weeks, 3|2 split.
    EXPECT_EQ(b1->BcAbout(chinese)->一周节数[QType::正].Seprs, (std::vector<int>{5, 5}));
    EXPECT_EQ(b2->BcAbout(chinese)->一周节数[QType::正].Seprs, (std::vector<int>{5, 5}));
    EXPECT_EQ(b1->BcAbout(math)->一周节数[QType::正].Seprs, (std::vector<int>{3, 2}));
    // 数学's 3|2 under mode 22 gives one double in each week.
    EXPECT_EQ(b1->BcAbout(math)->二节连课次数[QType::正].Seprs, (std::vector<int>{1, 1}));
    EXPECT_EQ(b2->BcAbout(math)->一周节数[QType::正].Seprs, (std::vector<int>{3, 3}));
    // A line break after a teacher's name is not part of it.
    EXPECT_EQ(b2->BcAbout(chinese)->Teachers, QStringList{"张伟"});
    // The two teachers are counted once each across the classes.
    EXPECT_EQ(m->Teachers.Count(), 2);
    // Without a subdividable course every course keeps one subdivision.
    EXPECT_EQ(m->Coursubs.Count(), 2);
}

TEST_F(NtkTest, TheGridIsAsWideAsTheSheet)
{
    // 40 courses need 81 columns: a grid of the set-up's 30 would lose most.
    QStringList row1{"班级"}, row2{"班级"}, row3{"A1"};
    for (int i = 0; i < 40; ++i) {
        // Every '0' in the index is replaced by 零, and each teacher is a distinct character
        // counted from 甲, so all 40 courses and 40 teachers have different names.
        const QString course = QStringLiteral("课") + QString::number(i).replace(u'0', u'零');
        row1 << course << course;
        row2 << "正" << "教师";
        row3 << "1" << QStringLiteral("师") + QString(QChar(u'甲' + i));
    }
    auto m = sheetModel();
    TNTKSheetMsg msg;
    // Cols reports 82 for 81 filled columns, well past the 30 passed in.
    const TNTKSheetCells cells = TNTKSheetCells::FromSheetRows({row1, row2, row3}, 30, 2000);
    EXPECT_EQ(cells.Cols(), 82);
    // Reading succeeds only if the columns past the 30th are kept. The 40 and 40 counts below show
    // that they are.
    ASSERT_TRUE(CheckNTKSheet(TNTKSheetKind::总体规划, cells, *m, msg)) << msg.Text.toStdString();
    EXPECT_EQ(m->Courses.Count(), 40);
    EXPECT_EQ(m->Teachers.Count(), 40);
}

TEST_F(NtkTest, ANumberedSubdivisionMeetingAGradeIsRefusedWithTheCourse)
{
    auto m = sheetModel();
    TNTKSheetMsg msg;
    EXPECT_FALSE(CheckNTKSheet(TNTKSheetKind::总体规划,
                               grid({{"班级", "年级", "物理"}, {"班级", "年级", "正"}, {"A1", "1", "3"}, {"A2", "1", "2"},
                                     {"B1", "2", "3"}}),
                               *m, msg));
    // This is the sheet path of the model test's clash. Grade 1 takes marks 1 and 2, so grade 2's
    // name clashes, and the message names the course and the mark.
    EXPECT_EQ(msg.Text, QStringLiteral("科目\"物理\"的分设标记\"2\"与其它分设重名,请勿以数字命名年级!"));
}

// Names the task's own groups take: all classes, grades and campuses for
// classes; all teachers, head teachers and grades for teachers.
TEST_F(NtkTest, NamesOfTheTasksGroupsAreRefused)
{
    // The first row names the columns, with 语文 repeated over its count and teacher columns. The
    // second row gives each column's kind.
    const QStringList head{"班级", "年级", "校区", "语文", "语文"};
    const QStringList kinds{"班级", "年级", "校区", "正", "教师"};
    struct Case {
        QList<QStringList> rows;
        QString text;
    } cases[] = {
        {{{"高一", "高一", "本部", "5", "T1"}, {"A2", "高一", "本部", "5", "T1"}},
         "以下班级名称与班级组重名,请予修正：:\r\n高一"},
        {{{"A1", "高一", "本部", "5", "T1"}, {"所有班级", "高一", "本部", "5", "T1"}},
         "以下班级名称与班级组重名,请予修正：:\r\n所有班级"},
        {{{"A1", "高一", "高一", "5", "T1"}}, "以下校区名称与年级重名,请予修正：:\r\n高一"},
        {{{"A1", "高一", "本部", "5", "班主任"}, {"A2", "高一", "本部", "5", "高一"}},
         "以下教师名称与教师组重名,请予修正：:\r\n班主任\r\n高一"},
    };
    for (const Case &c : cases) {
        // Each case reads into a fresh model, so one refusal cannot carry into the next.
        auto m = sheetModel();
        TNTKSheetMsg msg;
        // The first case's class 高一 equals its grade. The second uses 所有班级. The third's campus
        // equals a grade. The fourth lists both refused teacher names, 班主任 and the grade 高一, in
        // one message.
        EXPECT_FALSE(CheckNTKSheet(TNTKSheetKind::总体规划, grid(QList<QStringList>{head, kinds} + c.rows), *m, msg));
        EXPECT_EQ(msg.Text, c.text);
    }
    // A teacher may bear a campus's name: teachers have no campus groups.
    auto m = sheetModel();
    TNTKSheetMsg msg;
    EXPECT_TRUE(CheckNTKSheet(TNTKSheetKind::总体规划, grid({head, kinds, {"A1", "高一", "本部", "5", "本部"}}), *m, msg))
        << msg.Text.toStdString();
}

// A realistic school: 18 classes in three grades on two campuses, 12 courses
// over 32 columns, odd/even counts, science and humanities hours.
TEST_F(NtkTest, ARealisticSchoolReadsWhole)
{
    // A second sign-in, inside the fixture's own, makes six courses subdividable for this test.
    ScopedSignIn subdividing{QStringLiteral("tester"),
                             payloadWithSubdivided({"PHY", "CHEM", "BIO", "POL", "HIS", "GEO"})};
    auto m = makeModel({2, 7, 1, 5, 4, 2, 2}, T常规节连模式::jlnm22);
    readAll(workbook("school_18.xls"), QStringLiteral("总体规划"), *m);
    EXPECT_EQ(m->Bans.Count(), 18);
    EXPECT_EQ(m->Courses.Count(), 12);
    EXPECT_EQ(m->Courses.Items().last()->Name, QStringLiteral("信息技术"));
    EXPECT_EQ(m->Teachers.Count(), 74);
    EXPECT_EQ(m->Grades, (QStringList{"高一", "高二", "高三"}));
    EXPECT_EQ(m->Xiaos, (QStringList{"本部", "东校"}));
    // Six subdividable courses split into science and humanities parts in
    // every grade; the other six keep one subdivision each.
    EXPECT_EQ(m->Coursubs.Count(), 6 * 6 + 6);
    EXPECT_TRUE(m->Coursubs.Find("物理-6"));
    // 物理-1 holds three classes.
    EXPECT_EQ(m->Coursubs.Find("物理-1")->Bans.size(), 3);
    // Odd/even counts and the patterns they make.
    const TNTKBan *science = m->Bans.Find("高一1");
    EXPECT_EQ(science->BcAbout(m->Courses.Find("生物"))->一周节数[QType::正].Seprs, (std::vector<int>{3, 2}));
    // Single lessons: those of every week first, then the odd week's extra
    // 生物 and 音乐 with nothing beside them in the even week.
    auto both = [](const char *c) { return QStringList{c, c}; };
    EXPECT_EQ(science->Get课型计划Array(QType::正, 1),
              (QList<TNTK课型计划>{{both("英语"), 1}, {both("物理"), 1}, {both("政治"), 1}, {both("历史"), 1},
                                   {both("地理"), 1}, {both("信息技术"), 1}, {{"生物", ""}, 1}, {{"音乐", ""}, 1}}));
    // Evening lessons of equal count in both weeks pair each course with itself.
    EXPECT_EQ(science->Get课型计划Array(QType::晚, 1), (QList<TNTK课型计划>{{{"语文", "语文"}, 1}, {{"数学", "数学"}, 1}}));
    for (const TNTKBan *ban : m->Bans.Items()) {
        EXPECT_TRUE(ban->CheckZhurenCourses()) << ban->Name.toStdString();
        EXPECT_TRUE(ban->Attached);
    }
    // 高三6 gets priority 1. 理科班 has nine members and 行政 two.
    EXPECT_EQ(m->Bans.Find("高三6")->Priority.n, 1);
    EXPECT_EQ(m->BanGroupsCustom.Find("理科班")->CustomMembers.size(), 9);
    EXPECT_EQ(m->TeacherGroupsCustom.Find("行政")->CustomMembers.size(), 2);
    EXPECT_EQ(m->科目指定时间不排课.Heads_Subiao().value("体育")->DAHArray_GYR(4, 0), EType::R);
    // The 12 periods a day here (2+5+4+2 minus none) reach index 11, and the marks fall inside
    // them.
    EXPECT_EQ(m->科目指定时间不排课.Heads_Subiao().value("语文")->DAHArray_GYR(2, 11), EType::Y);
    EXPECT_EQ(m->教师指定时间不排课.Heads_Subiao().value("行政")->DAHArray_GYR(0, 3), EType::R);
    EXPECT_EQ(m->班级指定时间不排课.Heads_Subiao().value("高三")->DAHArray_GYR(4, 9), EType::R);
}

// ---- Settings sheets -----------------------------------------------------------------------

// A model holding the overall plan of three classes A1..A3 and teachers T1, T2.
std::unique_ptr<TNTKO> planned()
{
    auto m = sheetModel();
    TNTKSheetMsg msg;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void and
    // this one returns the model.
    EXPECT_TRUE(CheckNTKSheet(TNTKSheetKind::总体规划,
                              grid({{"班级", "语文", "语文"}, {"班级", "正", "教师"}, {"A1", "5", "T1"}, {"A2", "5", "T2"},
                                    {"A3", "5", "T1"}}),
                              *m, msg))
        << msg.Text.toStdString();
    return m;
}

// One refused settings sheet, with the message, caption and 1-based focus cell it must give.
struct SettingsCase {
    TNTKSheetKind kind;
    QList<QStringList> rows;
    QString text;
    QString caption;
    int col;
    int row;
};

class SettingsRefusals : public NtkTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsRefusals, AreShownWithTheSheetsCaption)
{
    const SettingsCase &c = GetParam();
    auto m = planned();
    TNTKSheetMsg msg;
    // Every case reads into the plan of three classes A1..A3 and teachers T1, T2.
    EXPECT_FALSE(CheckNTKSheet(c.kind, grid(c.rows), *m, msg));
    EXPECT_EQ(msg.Text, c.text);
    EXPECT_EQ(msg.Caption, c.caption);
    EXPECT_EQ(msg.Col, c.col);
    EXPECT_EQ(msg.Row, c.row);
}

const TNTKSheetKind kBan = TNTKSheetKind::班级设置;
const TNTKSheetKind kTeacher = TNTKSheetKind::教师设置;

// A missing name column on the class sheet carries the 班级 caption, as do its priority faults. 中高
// and 顶 are refused as priorities where 高 is read. a1 repeats A1. The group cases list every
// reason in one message, and [B,2] is column 2, row 2 in sheet letters.
INSTANTIATE_TEST_SUITE_P(
    Cells, SettingsRefusals,
    ::testing::Values(
        SettingsCase{kBan, {{"优先级", "名字"}, {"高", "A1"}}, "必要字段缺失:名称", "班级", -1, -1},
        SettingsCase{kTeacher, {{"优先级"}, {"高"}}, "必要字段缺失:名称", "", -1, -1},
        // A header is found only up to the first empty header cell.
        SettingsCase{kBan, {{"优先级", "", "名称"}, {"", "", "A1"}}, "必要字段缺失:名称", "班级", -1, -1},
        SettingsCase{kBan, {{"名称"}, {"A1"}, {"A9"}}, "总体规划表中未发现该班级:A9", "", 1, 3},
        SettingsCase{kTeacher, {{"名称"}, {"T3"}}, "总体规划表中未发现该教师:T3", "", 1, 2},
        SettingsCase{kBan, {{"名称"}, {"A1"}, {"a1"}}, "班级设置重复:A1", "", 1, 3},
        SettingsCase{kBan, {{"名称", "优先级"}, {"A1", "高"}, {"A2", "中高"}}, "\"优先级\"栏目填写不正确:[B,3]", "班级", 2, 3},
        SettingsCase{kTeacher, {{"名称", "优先级"}, {"T2", "顶"}}, "\"优先级\"栏目填写不正确:[B,2]", "", 2, 2},
        SettingsCase{kBan, {{"名称", "自定义组别"}, {"A1", "实验,实验"}}, "[B,2]:\r\n自定义班级组填写重复", "", 2, 2},
        SettingsCase{kBan, {{"名称", "自定义组别"}, {"A1", "实验,"}}, "[B,2]:\r\n自定义班级组命名非法", "", 2, 2},
        SettingsCase{kBan, {{"名称", "自定义组别"}, {"A1", "所有班级,A2,好"}},
                     "[B,2]:\r\n班级自定义组别不允许命名为“所有班级”\r\n自定义班级组别不允许与班级重名", "", 2, 2},
        SettingsCase{kTeacher, {{"名称", "自定义组别"}, {"T1", "语文,班主任,1组,T2"}},
                     "[B,2]:\r\n教师自定义组别不允许命名为“语文”\r\n教师自定义组别不允许命名为“班主任”\r\n"
                     "自定义教师组命名非法\r\n自定义教师组别不允许与教师重名",
                     "", 2, 2}));

TEST_F(NtkTest, SettingsAreReadForTheListedObjectsOnly)
{
    auto m = planned();
    TNTKSheetMsg msg;
    // Two of three classes, in reverse order; the priority and group cells
    // below the list belong to no class.
    ASSERT_TRUE(CheckNTKSheet(kBan,
                              grid({{"名称", "优先级", "自定义组别"}, {"A3", "高高", "快班"}, {"A1", "", ""},
                                    {"", "低", "慢班"}}),
                              *m, msg))
        << msg.Text.toStdString();
    // A3 and A1 move to the front in sheet order, and A2 follows.
    EXPECT_EQ(banNames(*m), (QStringList{"A3", "A1", "A2"}));
    // 高高 gives priority 2. A1's empty cell leaves 0, and A2, not listed, keeps its defaults.
    EXPECT_EQ(m->Bans.Find("A3")->Priority.n, 2);
    EXPECT_EQ(m->Bans.Find("A1")->Priority.n, 0);
    EXPECT_EQ(m->Bans.Find("A2")->Priority.n, 0);
    EXPECT_EQ(m->Bans.Find("A2")->Priority.DGK, TDGKind::dgk中);
    EXPECT_TRUE(m->Bans.Find("A2")->GroupsCustom.isEmpty());
    // Only 快班 is made. The 低 and 慢班 in the unnamed row are not read.
    EXPECT_EQ(m->BanGroupsCustom.Count(), 1);
}

// ---- Time sheets ---------------------------------------------------------------------------

// A block of the fixture's calendar: head, header, one row per period label.
QList<QStringList> block(const QString &head, const QStringList &labels = {"早", "1", "2", "3", "4", "5", "6", "7"},
                         const QStringList &days = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"})
{
    // A block is the head row, then 节次 with the days, then one row per label, then an empty row
    // that closes it. With the default labels that is 11 rows, so a second block's head falls on
    // row 12.
    QList<QStringList> rows{{head}, QStringList{"节次"} + days};
    for (const QString &l : labels)
        rows.append({l});
    rows.append(QStringList());
    return rows;
}

// One refused time sheet, with its message and 1-based focus cell. The caption is always empty.
struct TimeCase {
    TNTKSheetKind kind;
    QList<QStringList> rows;
    QString text;
    int col;
    int row;
};

class TimeRefusals : public NtkTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TimeRefusals, StopTheSheet)
{
    const TimeCase &c = GetParam();
    auto m = planned();
    TNTKSheetMsg msg;
    EXPECT_FALSE(CheckNTKSheet(c.kind, grid(c.rows), *m, msg));
    EXPECT_EQ(msg.Text, c.text);
    EXPECT_EQ(msg.Caption, QString());
    EXPECT_EQ(msg.Col, c.col);
    EXPECT_EQ(msg.Row, c.row);
}

// rows and col are 0-based, so the sheet position is one more in each: row 5, col 3 is shown as
// column 4, row 6. Short rows are padded with empty cells before the mark is set.
QList<QStringList> withMark(QList<QStringList> rows, int row, int col, const QString &mark)
{
    while (rows[row].size() <= col)
        rows[row].append(QString());
    rows[row][col] = mark;
    return rows;
}

const TNTKSheetKind k科目 = TNTKSheetKind::科目指定时间不排课;
const TNTKSheetKind k班级 = TNTKSheetKind::班级指定时间不排课;
const TNTKSheetKind k教师 = TNTKSheetKind::教师指定时间不排课;
const TNTKSheetKind k预排 = TNTKSheetKind::班级指定时间预排课;

// The default labels are 早 and 1 to 7, so the label rows start at row 3, where label faults point.
// When the labels hold several faults, one message lists them all: 8 unknown, 6 repeated, 7
// missing.
INSTANTIATE_TEST_SUITE_P(
    Cells, TimeRefusals,
    ::testing::Values(
        TimeCase{k科目, block("数学"), "科目(分型)标识非法:数学", 1, 1},
        TimeCase{k班级, block("A4"), "班级或班级组标识非法:A4", 1, 1},
        TimeCase{k教师, block("所有班级"), "教师或教师组标识非法:所有班级", 1, 1},
        TimeCase{k预排, block("所有教师"), "班级或班级组标识非法:所有教师", 1, 1},
        TimeCase{k班级, block("A1") + block("a1"), "标识重复:A1", 1, 12},
        // Nothing of the pre-scheduling sheet is kept, yet a repeat is refused.
        TimeCase{k预排, block("A1") + block("A1"), "标识重复:A1", 1, 12},
        TimeCase{k科目, {{"语文"}, {"星期一", "星期三"}},
                 "关键列缺失\r\n日次列缺失:星期二\r\n日次列缺失:星期四\r\n日次列缺失:星期五\r\n日次列缺失:星期六\r\n日次列缺失:星期日", 1, 2},
        TimeCase{k教师, block("T1", {"早", "1", "2", "3", "4", "5", "6"}), "某些节次缺失:7", 1, 3},
        TimeCase{k教师, block("T1", {"早", "1", "2", "3", "4", "5", "6", "8", "6"}), "节次标识非法:8\r\n节次重复:6\r\n某些节次缺失:7", 1, 3},
        TimeCase{k教师, withMark(block("T1"), 5, 3, "不排了"), "不排标识非法:不排了", 4, 6},
        TimeCase{k教师, withMark(block("T1"), 5, 3, "!!不排"), "不排标识非法:!!不排", 4, 6}));

TEST_F(NtkTest, TimeSheetMarksAndHeads)
{
    auto m = planned();
    // Labels may be longer text: 上午第1节 and 下午首节 are read as periods 1 and 5, and 早 may come last.
    QList<QStringList> rows = block("所有班级", {"上午第1节", "2", "3", "4", "下午首节", "6", "7", "早"});
    rows = withMark(rows, 2, 1, "不排");          // 星期一, period 1
    rows = withMark(rows, 6, 2, "！不排");        // 星期二, period 5
    rows = withMark(rows, 9, 7, "不 排");         // 星期日, early: spaces are dropped
    rows += block("A2");
    TNTKSheetMsg msg;
    ASSERT_TRUE(CheckNTKSheet(k班级, grid(rows), *m, msg)) << msg.Text.toStdString();
    ASSERT_EQ(m->班级指定时间不排课.Count(), 2);
    // Blocks keep sheet order, so index 0 is the 所有班级 block.
    const auto *all = m->班级指定时间不排课.Subiaos()[0];
    EXPECT_EQ(all->BanX(), QStringLiteral("所有班级"));
    // 不排 marks Y, ！不排 marks R, and an unmarked cell stays G.
    EXPECT_EQ(all->DAHArray_GYR(0, 1), EType::Y);
    EXPECT_EQ(all->DAHArray_GYR(1, 5), EType::R);
    EXPECT_EQ(all->DAHArray_GYR(6, 0), EType::Y);
    EXPECT_EQ(all->DAHArray_GYR(0, 0), EType::G);
}

TEST_F(NtkTest, ATimeSheetEndsAtTheFirstEmptyHeadRow)
{
    auto m = planned();
    // Two empty rows after the first block: the second starts one row late.
    QList<QStringList> rows = block("A1");
    rows.append(QStringList());
    // A count of 1 shows A2's block, mark and all, is never read.
    rows += withMark(block("A2"), 2, 1, "乱写");
    TNTKSheetMsg msg;
    ASSERT_TRUE(CheckNTKSheet(k班级, grid(rows), *m, msg)) << msg.Text.toStdString();
    EXPECT_EQ(m->班级指定时间不排课.Count(), 1);
}

// ---- Grid helpers ----------------------------------------------------------------------------

TEST(NtkGrid, CellPositionsUseTheSheetsColumnLetters)
{
    // Columns are 1-based: 27 is AA, 52 AZ and 256 IV. Column 0 is an internal fault.
    EXPECT_EQ(SSGColToXLSColTitle(1), QStringLiteral("A"));
    EXPECT_EQ(SSGColToXLSColTitle(27), QStringLiteral("AA"));
    EXPECT_EQ(SSGColToXLSColTitle(52), QStringLiteral("AZ"));
    EXPECT_EQ(SSGColToXLSColTitle(256), QStringLiteral("IV"));
    EXPECT_FAULT(SSGColToXLSColTitle(0), "TNTKGrid.SSGColToXLSColTitle");
    // Column comes first, then row.
    EXPECT_EQ(GetXLS单元格指示(3, 5), QStringLiteral("[C,5]"));
}

TEST(NtkGrid, HeadersAreFoundNormalisedUpToTheFirstEmptyCell)
{
    const TNTKSheetCells cells = grid({{"名称", "", "优先级"}, {"名\u3000称\n", "priority"}});
    int col = -1;
    EXPECT_TRUE(FindCellAtRow(cells, 1, QStringLiteral("名称"), col));
    EXPECT_EQ(col, 1);
    EXPECT_FALSE(FindCellAtRow(cells, 1, QStringLiteral("优先级"), col));
    EXPECT_TRUE(FindCellAtRow(cells, 2, QStringLiteral("名称"), col));
    EXPECT_TRUE(FindCellAtRow(cells, 2, QStringLiteral("PRIORITY"), col));
    EXPECT_EQ(col, 2);
    // Outside the grid every cell is empty.
    EXPECT_EQ(cells.Cell(500, 3), QString());
    EXPECT_EQ(cells.Cell(-1, 1), QString());
}

} // namespace
