/*
 * Tests reading and writing entity data as JSON. A full task file must survive CreateFromJosn and
 * SaveToJosn unchanged, and absent keys must read as defaults and be written back in full. Each
 * kind of malformed input must be refused with a Fault whose where() text names the array item,
 * key and value in user words. Other tests check that teacher-group tables naming classes resolve
 * once the classes are read, and that combinations are skipped while ScopedLoadCmxs is off. The
 * helpers fullTask, itemOf and edit load the shared task file and change one key of one array
 * item, so each case spoils exactly one thing.
 */
#include "core/cmx_switch.h"
#include "model/rules/rules.h"
#include "entity_oracle.h"
#include "model/entities/exclusions.h"
#include "model/entities/grade.h"
#include "model/entities/groups.h"
#include "model/entities/res.h"
#include "model/josn_read.h"
#include "model/plan/elem.h"
#include "task_fixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

#include <functional>

using namespace pk;
using namespace pktest;

namespace {

QString text(const char *utf8) { return QString::fromUtf8(utf8); }

// The task with every kind of entity data that the command-line tests use.
QJsonObject fullTask()
{
    // Adjacent string literals join PAIKE_SOURCE_DIR with the data file's path under the source
    // tree.
    QFile f(QStringLiteral(PAIKE_SOURCE_DIR "/tests/tools/data/full-task.json"));
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The item of an entity array whose key holds the value.
QJsonObject itemOf(const QJsonObject &jo, const char *array, const char *key, const char *value)
{
    // Returns the first item whose key holds the value. It returns an empty object when no item
    // matches or the array is absent; a non-text value never matches, because toString gives an
    // empty string.
    for (const QJsonValue &v : jo.value(text(array)).toArray())
        if (v.toObject().value(text(key)).toString() == text(value))
            return v.toObject();
    return {};
}

// Replaces, in the array's item whose key holds the value, one key's value
// (an undefined value removes the key).
void edit(QJsonObject &jo, const char *array, const char *key, const char *value, const char *field,
          const QJsonValue &to)
{
    // QJsonArray and QJsonObject are values, so the edited copies must be written back into the
    // array and then into the task.
    QJsonArray a = jo.value(text(array)).toArray();
    for (int i = 0; i < a.size(); ++i) {
        QJsonObject o = a[i].toObject();
        // Every matching item is edited, not just the first.
        if (o.value(text(key)).toString() != text(value))
            continue;
        if (to.isUndefined())
            o.remove(text(field));
        else
            o.insert(text(field), to);
        a[i] = o;
    }
    jo.insert(text(array), a);
}

class EntityJson : public TaskTest {};

} // namespace

TEST_F(EntityJson, EveryKindOfEntityDataRoundTrips)
{
    const QJsonObject jo = fullTask();
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn(jo);
    // A full task reads with no entity faults, and jsonDiff finds nothing between the written task
    // and the input.
    EXPECT_EQ(entityFaults(*inst), QStringList());
    EXPECT_EQ(jsonDiff(inst->SaveToJosn(), jo), QStringList());

    // What the objects hold after reading, as far as the text does not show.
    TTeacher *zhang = TTeacher::GetItem(text("张"));
    // Checks that reading sets these fields correctly, since matching written text alone cannot
    // show that.
    EXPECT_TRUE(zhang->FRG单日课数上限.zidong);
    EXPECT_EQ(zhang->FRG有课口数多少.Level, EType::Y);
    EXPECT_EQ(zhang->FRG有课口数多少.Mode, QChar(u'≤'));
    EXPECT_FLOAT_EQ(zhang->FRG有课口数多少.NWant, 6);
    EXPECT_EQ(zhang->FRG一天半天不多校.Mode, QChar(u'日'));
    EXPECT_EQ(zhang->FRG单口课数上限[KType::上].Level, EType::R);
    EXPECT_EQ(zhang->FRG单趟课数上限[KType::下].NWantAsInteger(), 2);
    EXPECT_EQ(zhang->KJM(), text("Z"));
    EXPECT_EQ(zhang->FZhurenBans, QList<TBan *>{TBan::GetItem(text("A1"))});
    // 李 teaches in 高一 through the combined element, so 高一's teacher
    // group lists him, and its exception for him stays.
    TTeacher *li = TTeacher::GetItem(text("李"));
    TGrade *g1 = TGrade::GetItem(text("高一"));
    EXPECT_TRUE(li->FTeacherGroups.contains(g1->FTeacherGroup));
    // The exception at (2, 2) still lists 李, because the combined element keeps him in 高一's
    // teacher group.
    EXPECT_EQ(g1->FTeacherGroup->FRG组设不排例外表->GetDHVAsArray(2, 2), QList<TObject *>{li});
    EXPECT_EQ(li->FCoursubsLPE.size(), 2);
    EXPECT_EQ(li->F课节数.Total, 24);
    // A subdivision group with a name of its own keeps it.
    EXPECT_NE(inst->FNames_TeacherGroup.value(text("数二教师")), nullptr);
    TCourse *pe = TCourse::GetItem(text("体育"));
    TBanGroup *trial = inst->FNames_BanGroup.value(text("实验班"));
    EXPECT_EQ(trial->FRG指定时间不排节连组设[2]->CourseDHGet(pe, 1, 1), EType::R);
    EXPECT_EQ(trial->FCourses.value(pe), 2);
    TBan *a1 = TBan::GetItem(text("A1"));
    TCourse *yuwen = TCourse::GetItem(text("语文"));
    EXPECT_EQ(a1->FRG指定时间不排节连个设[1]->CourseDHGet(yuwen, 1, 2), EType::G);
    EXPECT_EQ(a1->FCmx2s.size(), 1);
    EXPECT_EQ(a1->FCmx1s.size(), 1);
    // A subdivision exception is written with the grade in brackets after the time.
    EXPECT_EQ(TCourse::GetItem(text("数学"))->FRG统设不排例外表->SaveToFNS(), text("D2H1(高一)"));
    T前后节互斥科目对 *pair = nullptr;
    EXPECT_TRUE(T前后节互斥科目对::FindItem(yuwen, pe, pair));
    // The last exclusion group has no teachers and is still read and kept.
    EXPECT_EQ(inst->FTmxs.last()->FTeachers.size(), 0);
}

TEST_F(EntityJson, AbsentKeysReadAsTheirDefaults)
{
    QJsonObject jo = taskObject();
    // Grades is given as plain text, not as an array of objects.
    jo.insert(text("Grades"), text("高一"));
    jo.insert(text("Courses"), QJsonArray{QJsonObject{{text("Name"), text("物理")}}});
    jo.insert(text("Coursubs"), QJsonArray{QJsonObject{{text("Name"), text("物理-高一")}}});
    jo.insert(text("Teachers"), QJsonArray{QJsonObject{{text("Name"), text("张")},
                                                      {text("RG一天之内课时跨度上限"), text("不是设置")}}});
    jo.insert(text("Bans"), QJsonArray{QJsonObject{{text("Name"), text("A1")}, {text("Zhuren"), text("已删的老师")}}});
    jo.insert(text("Reses"), QJsonArray{QJsonObject{{text("Name"), text("机房")}}});
    addKindGroups(jo);
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn(jo);
    EXPECT_EQ(entityFaults(*inst), QStringList());

    TTeacher *t = TTeacher::GetItem(text("张"));
    // Each of these gates, with no key of its own in the input, reads with level G.
    for (const TRuleGate *g : {&t->FRG有课口数多少, &t->FRG一天之内课时跨度上限, &t->FRG周末周首不都有课,
                               &t->FRG主科所教各班连上, &t->FRG区间不多趟, &t->FRG单日课数上限, &t->FRG有课日聚散})
        EXPECT_EQ(g->Level, EType::G);
    EXPECT_EQ(t->FImportance.DGK, TDGKind::dgkZero);
    TBan *b = TBan::GetItem(text("A1"));
    EXPECT_EQ(b->FGrade, nullptr);
    EXPECT_EQ(b->FZhuren, nullptr); // a head teacher that is not there is dropped
    TCoursub *s = TCoursub::GetItem(text("物理-高一"));
    // A subdivision given only its name has none of these flags set.
    EXPECT_FALSE(s->FGH12Array_有权[1] || s->FGH12Array_有权[2] || s->FLPE);
    EXPECT_EQ(TRes::GetItem(text("机房"))->FRG容量上限.Level, EType::G);

    // Written back, every key is there; the absent no-consecutive tables
    // stay absent.
    const QJsonObject out = inst->SaveToJosn();
    const QJsonObject ban = itemOf(out, "Bans", "Name", "A1");
    // The dropped head teacher is written back as an empty text.
    EXPECT_EQ(ban.value(text("Zhuren")).toString(), QString());
    for (const char *k : {"RG不排节连个设1", "RG不排节连个设2", "RG不排节连个设3"})
        EXPECT_FALSE(ban.contains(text(k))) << k;
    // Every key is written for each item, so these counts are fixed for each entity kind; adding a
    // saved key changes them.
    EXPECT_EQ(itemOf(out, "Teachers", "Name", "张").size(), 23);
    EXPECT_EQ(itemOf(out, "Courses", "Name", "物理").size(), 10);
    EXPECT_EQ(itemOf(out, "Coursubs", "Name", "物理-高一").size(), 6);
    EXPECT_EQ(itemOf(out, "Reses", "Name", "机房").size(), 5);
    EXPECT_EQ(itemOf(out, "BanGroups", "GroupKind", "ALL").size(), 9);
    EXPECT_EQ(itemOf(out, "TeacherGroups", "GroupKind", "ZHUREN").size(), 6);
    // The simplest name is kept only by a task that keeps simplest names.
    edit(jo, "Courses", "Name", "物理", "SimplestName", text("物"));
    // Assigning the new task replaces the earlier one held by inst.
    inst = TInst::CreateFromJosn(jo);
    EXPECT_EQ(TCourse::GetItem(text("物理"))->FSimplestName, QString());
}

TEST_F(EntityJson, MalformedEntityDataIsRefusedNamingTheKeyAndTheValue)
{
    struct Case {
        const char *what;
        std::function<void(QJsonObject &)> spoil;
        const char *named; // a part of the message
    };
    // Each case spoils the full task in one place and names a fragment that the refusal's text
    // must contain.
    const Case cases[] = {
        {"teacher name with a comma", [](QJsonObject &jo) { edit(jo, "Teachers", "Name", "王", "Name", text("王,五")); },
         "\"Teachers\" 第3项 \"Name\" 的值 \"王,五\""},
        {"class name with a bar", [](QJsonObject &jo) { edit(jo, "Bans", "Name", "A2", "Name", text("A|2")); },
         "班级名称不得包含中英文及数字之外的非法字符!"},
        {"room name with a tilde", [](QJsonObject &jo) { edit(jo, "Reses", "Name", "操场", "Name", text("操~场")); },
         "\"Reses\" 第1项 \"Name\""},
        {"course name with an ampersand", [](QJsonObject &jo) { edit(jo, "Courses", "Name", "体育", "Name", text("体&育")); },
         "\"Courses\" 第3项 \"Name\""},
        {"empty teacher name", [](QJsonObject &jo) { edit(jo, "Teachers", "Name", "王", "Name", QString()); },
         "教师名称不得为空"},
        {"duplicate teacher", [](QJsonObject &jo) { edit(jo, "Teachers", "Name", "王", "Name", text("李")); },
         "教师名称不得与其他教师或教师组重复！"},
        {"teacher named like a teacher group",
         [](QJsonObject &jo) { edit(jo, "TeacherGroups", "NameSpecified", "骨干", "NameSpecified", text("张")); },
         "教师组名称不得与其他教师或教师组重复！"},
        {"class named like a class group",
         [](QJsonObject &jo) { edit(jo, "BanGroups", "NameSpecified", "实验班", "NameSpecified", text("B1")); },
         "班级组名称不得与其他班级或班级组重复！"},
        {"class named like a campus's group",
         [](QJsonObject &jo) { edit(jo, "Bans", "Name", "B1", "Name", text("东校")); }, "\"BanGroups\" 第2项"},
        {"unknown group kind", [](QJsonObject &jo) { edit(jo, "BanGroups", "NameSpecified", "实验班", "GroupKind", text("custom")); },
         "\"GroupKind\" 的值 \"custom\" 不能接受（班级组类型应为 ALL、XIAO、GRADE 或 CUSTOM）"},
        {"unknown teacher group kind",
         [](QJsonObject &jo) { edit(jo, "TeacherGroups", "NameSpecified", "骨干", "GroupKind", text("COURSECOURSE")); },
         "\"TeacherGroups\" 第"},
        {"unknown teacher group kind, what is allowed",
         [](QJsonObject &jo) { edit(jo, "TeacherGroups", "NameSpecified", "骨干", "GroupKind", QString()); },
         "\"GroupKind\" 的值 \"\" 不能接受（教师组类型应为 ALL、ZHUREN、GRADE、COURSE、COURSUB 或 CUSTOM）"},
        {"a grade's teacher group twice",
         [](QJsonObject &jo) { edit(jo, "TeacherGroups", "GKPARM", "高二", "GKPARM", text("高一")); },
         "重复的教师组"},
        {"missing grade teacher group",
         [](QJsonObject &jo) {
             QJsonArray a = jo.value(text("TeacherGroups")).toArray();
             // The expected message says 高二's teacher group is missing, so in the task file that
             // group is item 3 of TeacherGroups.
             a.removeAt(3);
             jo.insert(text("TeacherGroups"), a);
         },
         "缺少年级\"高二\"的教师组"},
        {"missing course group",
         [](QJsonObject &jo) {
             QJsonArray a = jo.value(text("TeacherGroups")).toArray();
             // In the task file, item 6 of TeacherGroups is 体育's course group.
             a.removeAt(6);
             jo.insert(text("TeacherGroups"), a);
         },
         "缺少科目\"体育\"的教师组"},
        {"group of a void subdivision",
         [](QJsonObject &jo) { edit(jo, "TeacherGroups", "GKPARM", "数学-高一", "GKPARM", text("语文")); },
         "不分型的科目没有分型教师组"},
        {"unknown grade of a class", [](QJsonObject &jo) { edit(jo, "Bans", "Name", "B1", "Grade", text("高三")); },
         "\"Grade\" 的值 \"高三\" 不能接受（所指的年级不存在）"},
        {"unknown custom member", [](QJsonObject &jo) { edit(jo, "BanGroups", "NameSpecified", "实验班", "GKPARM", text("A1,C1")); },
         "\"GKPARM\" 的值 \"A1,C1\""},
        {"custom member twice", [](QJsonObject &jo) { edit(jo, "TeacherGroups", "NameSpecified", "骨干", "GKPARM", text("张,张")); },
         "成员重复"},
        {"unknown teacher in a class's pre-set table",
         [](QJsonObject &jo) { edit(jo, "Bans", "Name", "A1", "RG个设预排", text("D0H1:语文&赵")); },
         "\"RG个设预排\" 的值 \"D0H1:语文&赵\" 不能接受（所指的教师不存在）"},
        {"a pre-set table of three weeks",
         [](QJsonObject &jo) { edit(jo, "Bans", "Name", "A1", "RG个设预排", text("D0H1:语文|D|C")); },
         "\"Bans\" 第1项 \"RG个设预排\" 的值 \"D0H1:语文|D|C\" 不能接受（预排表的每项应为课表之内的时间加所排的科目，两周的表每周一段以\"|\"隔开）"},
        {"a day outside the calendar in a pre-set table",
         [](QJsonObject &jo) { edit(jo, "Bans", "Name", "A1", "RG个设预排", text("D9H1:语文")); },
         "\"RG个设预排\" 的值 \"D9H1:语文\" 不能接受（预排表的每项"},
        {"unknown course in a no-consecutive table",
         [](QJsonObject &jo) {
             // The table is an object listing a course, 化学, that the task does not have; the
             // refusal must name the table's key.
             edit(jo, "Bans", "Name", "A1", "RG不排节连个设1",
                  QJsonObject{{text("SpecifiedCourses"), QJsonArray{QJsonObject{{text("Course"), text("化学")},
                                                                                 {text("DAHArray"), text("D0H0×")}}}}});
         },
         "\"RG不排节连个设1\""},
        {"a day outside the calendar", [](QJsonObject &jo) { edit(jo, "Reses", "Name", "操场", "RG不排", text("D7H0×")); },
         "\"Reses\" 第1项 \"RG不排\" 的值 \"D7H0×\" 不能接受（时间应写作 D天序号H节序号，天序号在课表的天数之内）"},
        {"unknown subdivision suffix in an exception",
         [](QJsonObject &jo) { edit(jo, "Courses", "Name", "数学", "RG统设不排例外", text("D2H1(高三)")); },
         "\"RG统设不排例外\""},
        {"subdivision of an unknown course", [](QJsonObject &jo) { edit(jo, "Coursubs", "Name", "体育", "Name", text("美术")); },
         "\"Name\" 的值 \"美术\" 不能接受（所指的科目不存在）"},
        {"subdivision suffix with a comma",
         [](QJsonObject &jo) { edit(jo, "Coursubs", "Name", "数学-高二", "Name", text("数学-高,二")); },
         "\"Coursubs\" 第3项"},
        {"course without a subdivision",
         [](QJsonObject &jo) {
             QJsonArray a = jo.value(text("Coursubs")).toArray();
             // In the task file, item 3 of Coursubs is 体育's only subdivision.
             a.removeAt(3);
             jo.insert(text("Coursubs"), a);
         },
         "缺少科目\"体育\"的分型"},
        {"bad importance", [](QJsonObject &jo) { edit(jo, "Teachers", "Name", "李", "Importance", text("↑x")); },
         "\"Importance\" 的值 \"↑x\" 不能接受（程度应为 0、1，或 ↑、↓ 后接整数）"},
        {"bad setting text", [](QJsonObject &jo) { edit(jo, "Teachers", "Name", "李", "RG一天不多强备课组", text("Q")); },
         "\"RG一天不多强备课组\" 的值 \"Q\" 不能接受（不是这条规则可用的设定"},
        {"a number where a text belongs", [](QJsonObject &jo) { edit(jo, "Bans", "Name", "A2", "Grade", 2); }, "应为文本"},
        {"a text where an object belongs", [](QJsonObject &jo) { edit(jo, "Bans", "Name", "A1", "RG不排节连个设2", text("D0H3×")); },
         "应为对象"},
        {"an entity array item that is no object",
         [](QJsonObject &jo) {
             QJsonArray a = jo.value(text("Reses")).toArray();
             // Reses holds one object, called 第1项 in the tilde case; items are counted from 1, so
             // the appended text is 第2项.
             a.append(text("操场"));
             jo.insert(text("Reses"), a);
         },
         "\"Reses\" 第2项"},
        {"unknown class of an element", [](QJsonObject &jo) { edit(jo, "Elems", "Bans", "B1", "Bans", text("B9")); },
         "\"Elems\" 第"},
        {"unknown class of an element, what is wrong",
         [](QJsonObject &jo) { edit(jo, "Elems", "Bans", "B1", "Bans", text("B9")); },
         "\"Bans\" 的值 \"B9\" 不能接受（所指的班级不存在）"},
        {"two elements of one course in a class",
         [](QJsonObject &jo) { edit(jo, "Elems", "Bans", "A2", "Bans", text("A1")); }, "已有该科目的教学计划"},
        {"a room need without a count", [](QJsonObject &jo) { edit(jo, "Elems", "Bans", "B1", "ResNeeds", text("操场")); },
         "\"ResNeeds\""},
        {"combination of a course the class does not take",
         [](QJsonObject &jo) { edit(jo, "Cmxs", "Ban", "B1", "Course1", text("语文")); }, "该班级没有此科目的教学计划"},
        {"combination of an unknown kind", [](QJsonObject &jo) { edit(jo, "Cmxs", "Ban", "B1", "CmxkOrd", 2); },
         "\"CmxkOrd\""},
        {"pair of one course", [](QJsonObject &jo) { edit(jo, "前后节互斥科目对s", "前科", "语文", "后科", text("语文")); },
         "\"后科\""},
        {"exclusion group naming a teacher twice",
         [](QJsonObject &jo) { edit(jo, "Tmxs", "Teachers", "张,李", "Teachers", text("张,李,张")); }, "教师重复"},
        {"exclusion group ending in a comma",
         [](QJsonObject &jo) { edit(jo, "Tmxs", "Teachers", "张,李", "Teachers", text("张,李,")); },
         "\"Teachers\" 的值 \"张,李,\" 不能接受（所指的教师不存在）"},
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh copy of the task, so no spoilt value carries over to the
        // next case.
        QJsonObject jo = fullTask();
        c.spoil(jo);
        QString message;
        try {
            // Only the throw matters; if nothing is thrown, message stays empty and the check
            // below fails.
            TInst::CreateFromJosn(jo);
        } catch (const Fault &f) {
            message = f.where();
        }
        EXPECT_TRUE(message.contains(text(c.named))) << c.what << ": " << message.toStdString();
        // A refusal is the user's message, never a routine's name.
        QString unquoted = message;
        // Quoted values are removed first, since user values may contain dots; the rest must not
        // look like Class.Routine, as in TBanGroup.MNT_GKCustomDel.
        unquoted.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"")));
        EXPECT_FALSE(unquoted.contains(QRegularExpression(QStringLiteral("[A-Z]\\w*\\.[A-Z]"))))
            << c.what << ": " << message.toStdString();
        // A refused task must not be left as the current task.
        EXPECT_EQ(currentTask(), nullptr) << c.what;
    }
}

TEST_F(EntityJson, TeacherGroupTablesNamingClassesAreReadOnceTheClassesExist)
{
    // A teacher group's pre-set value names classes, which are read after
    // the teacher groups.
    QJsonObject jo = fullTask();
    const QJsonObject group = itemOf(jo, "TeacherGroups", "GKPARM", "高一");
    // The grade's teacher group names class A2 in its pre-set value, which can only resolve once
    // classes are read.
    EXPECT_EQ(group.value(text("RG组设预排")).toString(), text("D0H3:&A2"));
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn(jo);
    TCourse *course = nullptr;
    QList<TObject *> objs;
    // The cell's class list must hold the class object A2, not just its name.
    ASSERT_TRUE(TGrade::GetItem(text("高一"))->FTeacherGroup->FRG组设预排表->CheckWDH(0, 0, 3, course, objs));
    EXPECT_EQ(objs, QList<TObject *>{TBan::GetItem(text("A2"))});
}

TEST_F(EntityJson, CombinationsAreReadOnlyWhenTheShellSaysSo)
{
    // While this is in scope, the Cmxs array of the same full task is skipped.
    ScopedLoadCmxs off(false);
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn(fullTask());
    EXPECT_TRUE(inst->FCmxs.isEmpty());
    // With no combinations read, the rest of the model still shows no faults.
    EXPECT_EQ(entityFaults(*inst), QStringList());
}
