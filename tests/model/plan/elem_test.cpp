// Teaching-plan elements: their JSON object, the texts the grids and exports
// show, the default rule setting, the combined-class list and the weight
// computed for scheduling.

#include "../lessons/lesson_fixture.h"

#include "model/rules/rules.h"
#include "model/entities/grade.h"
#include "model/josn_read.h"

#include <QJsonArray>

using namespace pk;
using namespace pktest;

namespace {

// Turns a UTF-8 literal into a QString, since the keys and values hold Chinese text.
QString text(const char *s) { return QString::fromUtf8(s); }

// A task with courses 语文 (undivided), 数学 (subdivided 甲, 乙) and 自习,
// classes 一班, 二班 and 三班, teachers 张 and 李, room 操场, and the elements
// given, on a two-week calendar without evening periods.
QJsonObject planTask(const QJsonArray &elems, const QJsonObject &calen = calenObject(2, 5, 0, 4, 3, 0))
{
    QJsonObject jo = taskObject(calen);
    // Builds an array of objects that carry only a Name.
    const auto named = [](std::initializer_list<const char *> names) {
        QJsonArray a;
        for (const char *n : names)
            a.append(QJsonObject{{QStringLiteral("Name"), text(n)}});
        return a;
    };
    jo.insert(QStringLiteral("Courses"), named({"语文", "数学", "自习"}));
    // A subdivided course has one entry per subdivision, written as the course, a hyphen and the
    // part. An undivided course has one entry under its own name.
    jo.insert(QStringLiteral("Coursubs"), named({"语文", "数学-甲", "数学-乙", "自习"}));
    jo.insert(QStringLiteral("Bans"), named({"一班", "二班", "三班"}));
    jo.insert(QStringLiteral("Teachers"), named({"张", "李"}));
    jo.insert(QStringLiteral("Reses"), named({"操场"}));
    addKindGroups(jo);
    jo.insert(QStringLiteral("Elems"), elems);
    return jo;
}

// Every count key of every kind is first set to "0", including the double and triple keys built
// from the kind character. Then one regular lesson a week is set, and the pairs in more are
// inserted last. Because insert replaces an existing key, more always wins.
QJsonObject elemObject(const char *coursub, const char *bans, std::initializer_list<std::pair<const char *, const char *>> more = {})
{
    QJsonObject o{{QStringLiteral("Coursub"), text(coursub)},
                  {QStringLiteral("Bans"), text(bans)},
                  {QStringLiteral("Teachers"), QString()},
                  {QStringLiteral("ResNeeds"), QString()},
                  {QStringLiteral("RG一天半天不多堂"), QString()}};
    for (QType q : AllQTypes) {
        o.insert(QTypeHelper::ToCHCHAR(q) + QStringLiteral("课节数"), QStringLiteral("0"));
        for (int l = 2; l <= 3; ++l)
            o.insert(QTypeHelper::ToCHCHAR(q) + QStringLiteral("课%1连数").arg(l), QStringLiteral("0"));
    }
    o.insert(QStringLiteral("正课节数"), QStringLiteral("1"));
    for (const auto &[k, v] : more)
        o.insert(text(k), text(v));
    return o;
}

class Elem : public LessonTest {};

} // namespace

TEST_F(Elem, JsonKeepsEveryKeyAndNormalisesWhatTheTaskCannotHold)
{
    const QJsonArray in{
        elemObject("语文-?", "一班", {{"Teachers", "张,李"}, {"ResNeeds", "操场~2"}, {"正课节数", "3|2"},
                                      {"正课2连数", "1"}, {"RG一天半天不多堂", "R日"}}),
        elemObject("数学", "一班,二班", {{"正课节数", "4|4"}, {"晚课节数", "4"}}),
        elemObject("数学-乙", "三班"),
    };
    inst = TInst::CreateFromJosn(planTask(in));
    ASSERT_EQ(inst->FElems.size(), 3);
    // The elements come back in the order they were given in the JSON.
    TElem *a = inst->FElems[0], *b = inst->FElems[1], *c = inst->FElems[2];
    EXPECT_EQ(a->FCoursub, nullptr) << "\"-?\": no subdivision";
    EXPECT_EQ(a->GetCoursubTitle(), QStringLiteral("语文-?"));
    // The course name alone picks its first subdivision.
    EXPECT_EQ(b->FCoursub->Name(), QStringLiteral("数学-甲")) << "the course alone: its first subdivision";
    EXPECT_EQ(c->FCoursub->Name(), QStringLiteral("数学-乙"));
    EXPECT_EQ(a->F课节数[QType::正], weekly({3, 2}));
    // 3|2 lessons with one double a week leave 3 − 2 = 1 single in week 0 and 2 − 2 = 0 in week 1.
    EXPECT_EQ(a->FNol[QType::正][1], weekly({1, 0}));
    EXPECT_EQ(b->F课节数[QType::晚], weekly({0})) << "no evening periods: no evening lessons";
    EXPECT_EQ(a->FRG一天半天不多堂.Level, EType::R);
    // Only b has two classes, so it is the only combined element.
    EXPECT_EQ(inst->F合班Elems, QList<TElem *>{b});

    const QJsonArray out = inst->SaveToJosn().value(QStringLiteral("Elems")).toArray();
    const QJsonObject ao = out[0].toObject(), bo = out[1].toObject();
    EXPECT_EQ(ao.value(QStringLiteral("Coursub")).toString(), QStringLiteral("语文-?"));
    EXPECT_EQ(ao.value(QStringLiteral("Teachers")).toString(), QStringLiteral("张,李"));
    EXPECT_EQ(ao.value(QStringLiteral("ResNeeds")).toString(), QStringLiteral("操场~2"));
    EXPECT_EQ(ao.value(QStringLiteral("正课节数")).toString(), QStringLiteral("3|2"));
    EXPECT_EQ(ao.value(QStringLiteral("正课2连数")).toString(), QStringLiteral("1"));
    EXPECT_EQ(ao.value(QStringLiteral("RG一天半天不多堂")).toString(), QStringLiteral("R日"));
    EXPECT_EQ(bo.value(QStringLiteral("Coursub")).toString(), QStringLiteral("数学-甲"));
    EXPECT_EQ(bo.value(QStringLiteral("正课节数")).toString(), QStringLiteral("4")) << "equal weeks: one number";
    EXPECT_EQ(bo.value(QStringLiteral("晚课节数")).toString(), QStringLiteral("0"));
    EXPECT_EQ(out[2].toObject().value(QStringLiteral("Teachers")).toString(), QString());
    EXPECT_EQ(out[2].toObject().value(QStringLiteral("ResNeeds")).toString(), QString());
    // The lessons the counts ask for exist after reading, all waiting.
    // 语文: one single in week 0 and a double every week; 数学: 4 and 1.
    EXPECT_EQ(inst->FWaitingParkets.size(), 2 + 4 + 1);
    expectConsistent("read");
}

// Counts the plan cannot hold are refused with a message naming the item
// and the key, and no task is made.
TEST_F(Elem, JsonRefusesCountsThePlanCannotHold)
{
    struct Case {
        const char *key;
        const char *value;
        const char *why;
    };
    // The run bounds match the week's count divided by the run length, rounded down: 35 / 2 gives
    // 17 and 35 / 3 gives 11. With the default of one regular lesson, a single triple already
    // needs more periods than the week has.
    const Case cases[] = {
        {"正课节数", "-1", "一周节数应在 0 到 35 之间"},
        {"正课节数", "2|36", "一周节数应在 0 到 35 之间"},
        {"正课2连数", "-1", "连课次数应在 0 到 17 之间"},
        {"正课3连数", "1", "连课所需节数超出一周节数"},
        // Huge counts are refused before any sum or product is taken.
        {"正课2连数", "2147483647", "连课次数应在 0 到 17 之间"},
        {"正课3连数", "1|2147483647", "连课次数应在 0 到 11 之间"},
        {"正课节数", "2147483647|2147483647", "一周节数应在 0 到 35 之间"},
        {"正课节数", "99999999999999999999", "一周节数应在 0 到 35 之间"},
        {"正课节数", "0x5", "一周节数应在 0 到 35 之间"},
        {"正课节数", "1|2|3", "一周节数应为一个数，或每周一个数以\"|\"隔开"},
        {"ResNeeds", "操场", "ResNeeds"},
        {"ResNeeds", "礼堂~1", "所指的场地不存在"},
        {"RG一天半天不多堂", "Q", "不是这条规则可用的设定"},
        {"Teachers", "张,张", "教师重复"},
    };
    for (const Case &c : cases) {
        // The bad value sits on the second element, so the message must name item 2; the first
        // element is valid.
        const QJsonArray elems{elemObject("语文", "一班"), elemObject("自习", "一班", {{c.key, c.value}})};
        try {
            TInst::CreateFromJosn(planTask(elems));
            // Reaching this line means the value was accepted.
            ADD_FAILURE() << c.key << " " << c.value << " was taken";
        } catch (const TJosnError &e) {
            // The message must name the item and the key, and give the reason.
            EXPECT_TRUE(e.where().contains(QStringLiteral("\"Elems\" 第2项 \"%1\"").arg(text(c.key)))) << e.where().toStdString();
            EXPECT_TRUE(e.where().contains(text(c.why))) << e.where().toStdString();
        }
        // A refused task leaves no current task behind.
        EXPECT_EQ(currentTask(), nullptr);
    }
}

// Make-up, early and evening counts are bounded by their own kind's working
// periods, not by the whole week: a week of 5 days with one early period, a
// morning of 4 (make-up on day 1), an afternoon of 3 and two evening periods,
// one of them a rest period, holds 31 regular, 4 make-up, 5 early and 9
// evening lessons.
TEST_F(Elem, JsonRefusesCountsTheirKindCannotHold)
{
    QJsonObject calen = calenObject(1, 5, 1, 4, 3, 2, {{4, 9}});
    calen.insert(QStringLiteral("上午补课日次"), QStringLiteral("10000"));
    struct Case {
        const char *key;
        const char *value;
        const char *why; // empty: taken
    };
    const Case cases[] = {
        {"正课节数", "31", ""},
        {"正课节数", "32", "一周节数应在 0 到 31 之间"},
        {"补课节数", "4", ""},
        {"补课节数", "5", "一周节数应在 0 到 4 之间"},
        {"早课节数", "5", ""},
        {"早课节数", "6", "一周节数应在 0 到 5 之间"},
        {"晚课节数", "9", ""},
        {"晚课节数", "10", "一周节数应在 0 到 9 之间"},
        {"晚课节数", "35", "一周节数应在 0 到 9 之间"},
        {"补课2连数", "3", "连课次数应在 0 到 2 之间"},
        {"晚课3连数", "4", "连课次数应在 0 到 3 之间"},
        {"早课2连数", "2147483647", "连课次数应在 0 到 2 之间"},
    };
    for (const Case &c : cases) {
        // Regular lessons are set to 0 so only the tested kind's count matters. When the tested
        // key is 正课节数, the later insert replaces that 0.
        const QJsonArray elems{elemObject("自习", "一班", {{"正课节数", "0"}, {c.key, c.value}})};
        const QString why = text(c.why);
        try {
            // If the task is made, it is owned here and destroyed at the end of the iteration. The
            // check below then shows each case ends with no current task.
            std::unique_ptr<TInst> task = TInst::CreateFromJosn(planTask(elems, calen));
            EXPECT_TRUE(why.isEmpty()) << c.key << " " << c.value << " was taken";
        } catch (const TJosnError &e) {
            // The message must name item 1, the key, and the value as it was written.
            EXPECT_TRUE(e.where().contains(QStringLiteral("\"Elems\" 第1项 \"%1\" 的值 \"%2\"").arg(text(c.key), text(c.value))))
                << e.where().toStdString();
            // Only cases with a reason may be refused.
            EXPECT_FALSE(why.isEmpty()) << e.where().toStdString();
            EXPECT_TRUE(e.where().contains(why)) << e.where().toStdString();
        }
        EXPECT_EQ(currentTask(), nullptr);
    }
}

TEST_F(Elem, TextsForGridsAndExports)
{
    open(twoWeekCalen(), {QStringLiteral("语文")}, {QStringLiteral("一班"), QStringLiteral("二班"), QStringLiteral("三班")},
         {QStringLiteral("张"), QStringLiteral("李")}, {QStringLiteral("操场"), QStringLiteral("礼堂")});
    TElem *one = elem("语文", ban("一班"), weekly({3, 2}), {teacher("张"), teacher("李")});
    TElem *two = elem("语文", ban("二班"), weekly({3, 2}), {teacher("张"), teacher("李")});
    one->MNT_场地Add(room("操场"), 1);
    two->MNT_场地Add(room("操场"), 1);
    two->MNT_场地Add(room("礼堂"), 1);
    // Both halves need 操场 once and two needs 礼堂 once, so the merged element needs 操场~2 and 礼堂~1.
    TElem *both = TElem::MNT_合班课New({one, two});
    // bare has no teachers, so the texts that list teachers fall back to the course alone or to
    // nothing.
    TElem *bare = elem("语文", ban("三班"), weekly({1}));
    const struct {
        QString got;
        const char *want;
    } cases[] = {
        {both->Title(), "一班,二班 语文"},
        {both->ToString_CourseBans(false), "语文(一班,二班)"},
        {both->ToString_CourseBans(true), "语文\r\n(一班,二班)"},
        {both->ToString_CourseTeachers(true), "语文\r\n(张,李)"},
        {bare->ToString_CourseTeachers(true), "语文"},
        {both->GetMainSub_科师().Sub, "张,李"},
        {bare->GetMainSub_科师().Sub, ""},
        {both->ToString_Course城关(true), "语文"},
        {both->CalcSSOfOtherBans(ban("一班")), "二班"},
        {both->CalcStringOfResNeeds(), "操场~2,礼堂~1"},
        {both->CalcUOSOfResNeeds(), "操场,礼堂×1"},
        {both->CalcStringOf一周节数(QType::正), "3|2"},
        {both->CalcStringOf多节连数(QType::正, 2), "0"},
        {bare->GetCoursubTitle(), "语文"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, text(c.want));
    EXPECT_EQ(inst->F合班Elems, QList<TElem *>{both});
    // Deleting an element that is not combined leaves the list of combined elements as it was.
    // Splitting both then empties it.
    TElem::MNT_Del(bare);
    QList<TElem *> split = TElem::MNT_合班课Del(both);
    EXPECT_TRUE(inst->F合班Elems.isEmpty());
    expectConsistent("split");
}

TEST_F(Elem, DefaultSettingOfOneLessonADayFollowsTheOccurrences)
{
    QJsonObject calen = twoWeekCalen();
    calen.insert(QStringLiteral("上午补课日次"), QStringLiteral("00001"));
    open(calen, {QStringLiteral("语文"), QStringLiteral("自习")}, {QStringLiteral("一班")});
    struct Case {
        const char *course;
        std::array<int, 2> regular;
        int makeUp;
        int doubles;
        EType level;
    };
    // In the table, 1|1 regular lessons stay G alone and turn R with one make-up lesson. Unequal
    // weeks of 1|2 also give R. 5|5 of 自习 and 2|2 with a double give G.
    const Case cases[] = {
        {"自习", {5, 5}, 0, 0, EType::G},
        {"语文", {1, 1}, 1, 0, EType::R},
        {"语文", {1, 1}, 0, 0, EType::G},
        {"语文", {2, 2}, 0, 1, EType::G},
        {"语文", {1, 2}, 0, 0, EType::R},
    };
    for (const Case &c : cases) {
        // A seed is built for the course with no subdivision and class 一班, and its counts are set.
        // Only the default rule setting is computed; no element is made.
        TElem::TSeedInfo s = TElem::TSeedInfo::CreateEmpty(course(c.course), nullptr, {ban("一班")});
        s.课节数[QType::正] = weekly({c.regular[0], c.regular[1]});
        s.课节数[QType::补] = weekly({c.makeUp});
        s.课多节连数[QType::正][2] = weekly({c.doubles});
        const TRuleGate g = s.CalcRG一天半天不多堂Default();
        EXPECT_EQ(g.Level, c.level) << c.course << c.regular[0] << c.regular[1] << c.makeUp << c.doubles;
        if (c.level == EType::R) {
            // The mode is checked only for R settings, where it must be 日.
            EXPECT_EQ(g.Mode, QChar(u'日'));
        }
    }
}

TEST_F(Elem, WeightCountsRoomsOnlyWhenTheirCapacityLimitsSomething)
{
    open(oneWeekCalen(), {QStringLiteral("体育")}, {QStringLiteral("一班"), QStringLiteral("二班")},
         {QStringLiteral("张")}, {QStringLiteral("操场")});
    // TWTASInt() gives no doubles. Each element needs the room 操场, so the merged element needs it
    // twice.
    TElem *one = elem("体育", ban("一班"), weekly({2}), {teacher("张")}, TWTASInt(), {room("操场")});
    TElem *two = elem("体育", ban("二班"), weekly({2}), {teacher("张")}, TWTASInt(), {room("操场")});
    TElem *both = TElem::MNT_合班课New({one, two});
    // Raises 一班's importance, which makes it count 2 in the weight where 二班 counts 1.
    ban("一班")->FImportance.Set高();
    TRes *field = room("操场");
    // Classes 2 + 1, teacher 1, by the subdivision's importance.
    const float base = (2.0f + 1.0f + 1.0f) * both->FCoursub->FImportance.Value;
    struct Case {
        EType level;
        float capacity;
        float weight;
    };
    // At level G the room adds nothing. At level Y with capacity 4 it adds 2 / 4 × 1 × 0.5 = 0.25
    // to the base. At level Y with capacity 0 it again adds nothing.
    const Case cases[] = {
        {EType::G, 4, base},
        {EType::Y, 4, base + 2.0f / 4.0f * 1.0f * 0.5f},
        {EType::Y, 0, base},
    };
    for (const Case &c : cases) {
        field->FRG容量上限.Level = c.level;
        field->FRG容量上限.NWant = c.capacity;
        // The weight exists only between 战阵开场 and 战阵收场; closing sets it back to 0. So each case
        // opens and closes again.
        both->战阵开场();
        EXPECT_FLOAT_EQ(both->FWeight, c.weight) << int(c.level) << " " << c.capacity;
        EXPECT_TRUE(both->FRG课值周期影响均衡Enabled);
        both->战阵收场();
        EXPECT_EQ(both->FWeight, 0.0f);
    }
}

TEST_F(Elem, CampusOfClassesOnSeveralCampusesIsAFault)
{
    QJsonObject jo = taskObject(oneWeekCalen());
    // Gives the task two campuses for the classes to be put on.
    jo.insert(QStringLiteral("Xiaos"), QStringLiteral("东校,西校"));
    addKindGroups(jo);
    inst = TInst::CreateFromJosn(jo);
    // After the empty task is read, the course and the classes are made in the current task.
    TCourse::MNT_New(QStringLiteral("语文"));
    TBan *a = TBan::MNT_New(QStringLiteral("一班"));
    TBan *b = TBan::MNT_New(QStringLiteral("二班"));
    a->MNT_校区Change(TXiao::GetItem(QStringLiteral("东校")));
    TElem *one = elem("语文", a, weekly({1}));
    EXPECT_EQ(one->GetXiao(), a->FXiao);
    TElem *two = elem("语文", b, weekly({1}));
    // A class with no campus gives its element none.
    EXPECT_EQ(two->GetXiao(), nullptr);
    TElem *both = TElem::MNT_合班课New({one, two});
    // Only one class has a campus, so the combined element takes that campus.
    EXPECT_EQ(both->GetXiao(), a->FXiao);
    b->MNT_校区Change(TXiao::GetItem(QStringLiteral("西校")));
    // Once its classes sit on two campuses, asking for the combined element's campus is a fault.
    EXPECT_FAULT(both->GetXiao(), "TElem.GetXiao");
    expectConsistent("campuses");
}
