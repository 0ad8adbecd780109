#pragma once

// The new-task model: what the new-task wizard gathers from the workbook and
// the user's choices before a task exists. TInst::CreateNTK reads it.

#include "core/calen_arrays.h"
#include "core/course_books.h"
#include "core/enums.h"
#include "core/fault.h"
#include "core/rule_gate.h"
#include "core/school_kind.h"
#include "core/timaking.h"
#include "core/weekly.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace pk {

class TNTKO;
class TNTKBan;
class TNTKCourse;
class TNTKCoursub;
class TNTKBCAbout;
class TNTKTeacher;
class TNTKBanGroupCustom;
class TNTKTeacherGroupCustom;

// The one model that exists while the wizard builds a task; nullptr when none.
TNTKO *CurrentNTKO();

// An ordered, owning container whose items are keyed by name. Items register
// themselves when they are made and unregister when they are freed, so
// Remove is a plain delete.
template <typename T>
class TNTKItems {
public:
    TNTKItems() = default;
    TNTKItems(const TNTKItems &) = delete;
    TNTKItems &operator=(const TNTKItems &) = delete;
    ~TNTKItems() { FreeAll(); }

    const QList<T *> &Items() const { return FItems; }
    const QHash<QString, T *> &Names_Item() const { return FNames_Item; }
    int Count() const { return int(FItems.size()); }
    T *Find(const QString &name) const { return FNames_Item.value(name); }
    int IndexOf(const T *item) const { return int(FItems.indexOf(const_cast<T *>(item))); }
    void Remove(T *item) { delete item; }
    // Frees every item, last registered first.
    void FreeAll()
    {
        while (!FItems.isEmpty())
            delete FItems.last();
    }

    // For the items' own constructors and destructors.
    void Register(T *item, const QString &name, const char *where)
    {
        if (FNames_Item.contains(name))
            raise(where);
        FItems.append(item);
        FNames_Item.insert(name, item);
    }
    void Unregister(T *item, const QString &name)
    {
        if (FNames_Item.value(name) == item)
            FNames_Item.remove(name);
        FItems.removeOne(item);
    }
    void Exchange(int i, int j) { FItems.swapItemsAt(i, j); }

private:
    QList<T *> FItems;
    QHash<QString, T *> FNames_Item;
};

// One pattern of a class's plan: per week of the cycle the course taught in
// that week (empty for none), and how many such lessons.
using TNTK课型计划 = QPair<QStringList, int>;

// One class × course entry; one exists for every pair, with or without lessons.
class TNTKBCAbout {
public:
    TNTKBCAbout(TNTKBan *ban, TNTKCourse *course);
    ~TNTKBCAbout();
    TNTKBCAbout(const TNTKBCAbout &) = delete;
    TNTKBCAbout &operator=(const TNTKBCAbout &) = delete;

    bool Check有课() const;
    // Stores one lesson kind's counts, one per week of the cycle, with the
    // double periods the model's mode derives from them.
    void Decide一周节数(QType q, const std::vector<int> &wArray);
    void Decide一周节数Zero(QType q);
    // Upper-cases each name and finds or adds its teacher.
    void Decide教师(const QStringList &ary);

    TWTASInt Calc二节连课次数_常规节连模式11(QType q) const;
    TWTASInt Calc二节连课次数_常规节连模式12(QType q) const;
    TWTASInt Calc二节连课次数_常规节连模式22(QType q) const;

    TNTKBan *Ban;
    TNTKCourse *Course;
    TNTKCoursub *Coursub = nullptr;
    TQArray<TWTASInt> 一周节数{};
    TQArray<TWTASInt> 二节连课次数{};
    // Per kind and run length 1..3: singles, double periods, always no triples.
    TQArray<TLLLArray<TWTASInt>> Nol{};
    QStringList Teachers;
};

class TNTKBan {
public:
    // Use TNTKO::Bans.Add.
    TNTKBan(TNTKO &model, const QString &name);
    ~TNTKBan();
    TNTKBan(const TNTKBan &) = delete;
    TNTKBan &operator=(const TNTKBan &) = delete;

    void SetDefaultValue();
    void DecideGrade(const QString &str);
    void DecideXiao(const QString &str);
    void DecideZhuren(const QString &str);
    int Index() const;
    TNTKBCAbout *BcAbout(const TNTKCourse *course) const;
    // Moves the class to position index2, exchanging it (and its row of
    // entries) with the class there; marks it as listed on the settings sheet.
    void AttachedMark(int index2);
    void AddGroupCustom(const QString &groupName);
    void RemoveGroupCustom(const QString &groupName);
    // The head teacher teaches the class some course.
    bool CheckZhurenCourses() const;
    QList<TNTK课型计划> Get课型计划Array(QType q, LLLType lll) const;

    TNTKO &Model;
    QString Name;
    QString Xiao;
    QString Grade;
    QString Zhuren;
    bool Attached = false;
    DGType Priority;
    QStringList GroupsCustom;
    QHash<TNTKCourse *, TNTKBCAbout *> Courses;
};

class TNTKCourse {
public:
    // Use TNTKO::Courses.Add.
    TNTKCourse(TNTKO &model, const QString &name, const QString &simplestName);
    ~TNTKCourse();
    TNTKCourse(const TNTKCourse &) = delete;
    TNTKCourse &operator=(const TNTKCourse &) = delete;

    int Index() const;
    // The classes with lessons of the course, in class order.
    QList<TNTKBan *> GetBans() const;
    bool CheckBans(QList<TNTKBan *> &bans) const;
    bool CheckBans() const { return !GetBans().isEmpty(); }
    bool CheckGradeBans(const QString &grade, QList<TNTKBan *> &bans) const;
    TNTKCoursub *AddCoursub(const QString &ext, const QList<TNTKBan *> &bans);
    // Make the course's subdivisions. False, with nothing added for the mark,
    // when a mark would give a subdivision name already taken (a numbered
    // subdivision of one grade meeting another grade's name).
    bool DecideCoursubs_NoGrade(QString &clashingMark);
    bool DecideCoursubs_Graded(QString &clashingMark);
    bool Subdivided() const;

    TNTKO &Model;
    QString Name;
    QString SimplestName;
    TUcCHAR UcCHAR;
    QHash<TNTKBan *, TNTKBCAbout *> Bans;
    QList<TNTKCoursub *> Coursubs; // not owned

private:
    bool addMarked(const QString &ext, const QList<TNTKBan *> &bans, QString &clashingMark);
};

class TNTKCoursub {
public:
    // Use TNTKO::Coursubs.Add.
    TNTKCoursub(TNTKO &model, TNTKCourse *course, const QString &ext, const QList<TNTKBan *> &bans);
    ~TNTKCoursub();
    TNTKCoursub(const TNTKCoursub &) = delete;
    TNTKCoursub &operator=(const TNTKCoursub &) = delete;

    static QString MakeName(const QString &courseName, const QString &ext);
    QString Name() const { return MakeName(Course->Name, Ext); }
    DGType Importance() const { return Course->UcCHAR.Importance; }
    std::array<bool, 2> GH12许可() const { return Course->UcCHAR.GH12; }
    bool LPE() const { return Course->UcCHAR.LPE; }

    TNTKO &Model;
    TNTKCourse *Course;
    QString Ext;
    QHash<TNTKBan *, TNTKBCAbout *> Bans;
};

class TNTKTeacher {
public:
    // Use TNTKO::Teachers.Add.
    TNTKTeacher(TNTKO &model, const QString &name);
    ~TNTKTeacher();
    TNTKTeacher(const TNTKTeacher &) = delete;
    TNTKTeacher &operator=(const TNTKTeacher &) = delete;

    void SetDefaultValue();
    int Index() const;
    void AttachedMark(int index2);
    void AddGroupCustom(const QString &groupName);
    void RemoveGroupCustom(const QString &groupName);
    // A course of the model bears exactly the teacher's name.
    bool Check与科目重名() const;

    TNTKO &Model;
    QString Name;
    bool Attached = false;
    DGType Priority;
    QStringList GroupsCustom;
    QString KJMSpecified;
    TRuleGate RG有课口数多少;
    TRuleGate RG有课日数多少;
    TRuleGate RG有课日聚散;
    TRuleGate RG有课日课数尽量均衡;
    TRuleGate RG单日课数上限;
    TKArray<TRuleGate> RG单口课数上限;
    TKArray<TRuleGate> RG单趟课数上限;
    TRuleGate RG同嫌课量上限;
    TRuleGate RG一天之内不多口;
    TRuleGate RG一天之内不多强备课组;
    TRuleGate RG半天一天之内不多校;
    TRuleGate RG午饭从容;
    TRuleGate RG晚饭从容;
};

// A custom class or teacher group named on a settings sheet.
class TNTKGroupCustom {
public:
    const QString Name;
    QStringList CustomMembers;

protected:
    explicit TNTKGroupCustom(const QString &name) : Name(name) {}
};

class TNTKBanGroupCustom : public TNTKGroupCustom {
public:
    // Use TNTKO::BanGroupsCustom.Add.
    TNTKBanGroupCustom(TNTKO &model, const QString &name);
    ~TNTKBanGroupCustom();
    TNTKO &Model;
};

class TNTKTeacherGroupCustom : public TNTKGroupCustom {
public:
    // Use TNTKO::TeacherGroupsCustom.Add.
    TNTKTeacherGroupCustom(TNTKO &model, const QString &name);
    ~TNTKTeacherGroupCustom();
    TNTKO &Model;
};

class TNTKBans : public TNTKItems<TNTKBan> {
public:
    explicit TNTKBans(TNTKO &model) : Model(model) {}
    TNTKBan *Add(const QString &banName) { return new TNTKBan(Model, banName); }
    TNTKO &Model;
};

class TNTKCourses : public TNTKItems<TNTKCourse> {
public:
    explicit TNTKCourses(TNTKO &model) : Model(model) {}
    TNTKCourse *Add(const QString &courseName, const QString &simplestName)
    {
        return new TNTKCourse(Model, courseName, simplestName);
    }
    TNTKO &Model;
};

class TNTKCoursubs : public TNTKItems<TNTKCoursub> {
public:
    explicit TNTKCoursubs(TNTKO &model) : Model(model) {}
    TNTKCoursub *Add(TNTKCourse *course, const QString &ext, const QList<TNTKBan *> &bans)
    {
        return new TNTKCoursub(Model, course, ext, bans);
    }
    TNTKO &Model;
};

class TNTKTeachers : public TNTKItems<TNTKTeacher> {
public:
    explicit TNTKTeachers(TNTKO &model) : Model(model) {}
    TNTKTeacher *Add(const QString &name) { return new TNTKTeacher(Model, name); }
    TNTKO &Model;
};

class TNTKBanGroupsCustom : public TNTKItems<TNTKBanGroupCustom> {
public:
    explicit TNTKBanGroupsCustom(TNTKO &model) : Model(model) {}
    TNTKBanGroupCustom *Add(const QString &groupName) { return new TNTKBanGroupCustom(Model, groupName); }
    TNTKO &Model;
};

class TNTKTeacherGroupsCustom : public TNTKItems<TNTKTeacherGroupCustom> {
public:
    explicit TNTKTeacherGroupsCustom(TNTKO &model) : Model(model) {}
    TNTKTeacherGroupCustom *Add(const QString &groupName) { return new TNTKTeacherGroupCustom(Model, groupName); }
    TNTKO &Model;
};

// ---- Time tables: one block per object named by its head --------------------------

// A block of not-scheduled marks: per day and period G (allowed), Y (avoid)
// or R (forbidden).
class TNTK不排Subiao {
public:
    TNTK不排Subiao(const QString &head, int days, int hours);
    const QString &Head() const { return FHead; }
    TDArray<THArray<TGYR>> DAHArray_GYR;

private:
    QString FHead;
};

class TNTK科目指定时间不排课Subiao : public TNTK不排Subiao {
public:
    using TNTK不排Subiao::TNTK不排Subiao;
    const QString &CourseX() const { return Head(); }
};
class TNTK班级指定时间不排课Subiao : public TNTK不排Subiao {
public:
    using TNTK不排Subiao::TNTK不排Subiao;
    const QString &BanX() const { return Head(); }
};
class TNTK教师指定时间不排课Subiao : public TNTK不排Subiao {
public:
    using TNTK不排Subiao::TNTK不排Subiao;
    const QString &TeacherX() const { return Head(); }
};

// One pre-scheduled day-period of one week: a course and the objects it names.
struct TNTK预排WDHString {
    QString Course;
    QStringList Obj;
};

// A block of the pre-scheduling sheet. Its cells are not read: the block
// keeps only its head, so that a sheet naming an object twice is refused.
class TNTK班级指定时间预排课Subiao {
public:
    TNTK班级指定时间预排课Subiao(const QString &head, int days, int hours, int weeks);
    const QString &Head() const { return FHead; }
    const QString &BanX() const { return FHead; }
    CalArray<TNTK预排WDHString, 3> DAHAWArray;

private:
    QString FHead;
};

// Blocks in order of addition and by head; owns them. A repeated head is an
// internal fault: the sheets refuse it first.
template <typename TSubiao>
class TNTKSubiaoTable {
public:
    TNTKSubiaoTable(const TNTKO &model, const char *where) : FModel(model), FWhere(where) {}
    TNTKSubiaoTable(const TNTKSubiaoTable &) = delete;
    TNTKSubiaoTable &operator=(const TNTKSubiaoTable &) = delete;
    ~TNTKSubiaoTable() { qDeleteAll(FSubiaos); }

    TSubiao *Add(const QString &head);
    void Remove(TSubiao *subiao)
    {
        FHeads_Subiao.remove(subiao->Head());
        FSubiaos.removeOne(subiao);
        delete subiao;
    }
    const QList<TSubiao *> &Subiaos() const { return FSubiaos; }
    const QHash<QString, TSubiao *> &Heads_Subiao() const { return FHeads_Subiao; }
    int Count() const { return int(FSubiaos.size()); }

private:
    const TNTKO &FModel;
    const char *FWhere;
    QList<TSubiao *> FSubiaos;
    QHash<QString, TSubiao *> FHeads_Subiao;
};

using TNTK班级指定时间预排课 = TNTKSubiaoTable<TNTK班级指定时间预排课Subiao>;
using TNTK科目指定时间不排课 = TNTKSubiaoTable<TNTK科目指定时间不排课Subiao>;
using TNTK班级指定时间不排课 = TNTKSubiaoTable<TNTK班级指定时间不排课Subiao>;
using TNTK教师指定时间不排课 = TNTKSubiaoTable<TNTK教师指定时间不排课Subiao>;

// ---- The root --------------------------------------------------------------------------

class TNTKO {
public:
    // Becomes the current model before anything is built; raises
    // "TNTKO.Create" while another model exists, or the calendar record's
    // own fault for a bad cycle, day count, IDs or titles.
    TNTKO(int 周数, int ddnum, const TDArray<QChar> &dayIDArray, const TDArray<QString> &dayTitleArray);
    ~TNTKO();
    TNTKO(const TNTKO &) = delete;
    TNTKO &operator=(const TNTKO &) = delete;

    void Decide常规节连模式(T常规节连模式 jlnm) { 常规节连模式 = jlnm; }
    bool Graded() const { return !Grades.isEmpty(); }
    // The course-name book the signed-in account names for the school kind;
    // raises "TNTKO.UcBook" when the account or its books lack it (the
    // wizard checks that before any course is read).
    const TUcBook &UcBook() const;

    // Name checks on names as the sheets read them (normalised, upper-cased),
    // compared exactly.
    bool CheckBanGroupNameInner(const QString &str大写精缩) const;
    bool CheckBanX合法(const QString &str大写精缩) const;
    bool CheckCourseX合法(const QString &str大写精缩) const;
    bool CheckTeacherGroupNameInner(const QString &str大写精缩) const;
    bool CheckTeacherX合法(const QString &str大写精缩) const;

    // The entry of class row b and course column c.
    TNTKBCAbout *BCAbout(int b, int c) const { return BCAbouts[b][c]; }

    TSchoolKind SchoolKind = TSchoolKind::学前;
    TTimaking Timaking;
    T常规节连模式 常规节连模式 = T常规节连模式::jlnm11;
    float 班维权重 = 1.0f;
    float 师维权重 = 1.0f;
    float 资维权重 = 0.5f;
    TQECSetting 补QECSetting;
    TQECSetting 早QECSetting;
    TQECSetting 晚QECSetting;
    QStringList Grades;
    QStringList Xiaos;
    TNTKCourses Courses;
    TNTKCoursubs Coursubs;
    TNTKBans Bans;
    TNTKTeachers Teachers;
    TNTKBanGroupsCustom BanGroupsCustom;
    TNTKTeacherGroupsCustom TeacherGroupsCustom;
    // [class index][course index]; owned here.
    QList<QList<TNTKBCAbout *>> BCAbouts;
    TNTK班级指定时间预排课 班级指定时间预排课;
    TNTK科目指定时间不排课 科目指定时间不排课;
    TNTK班级指定时间不排课 班级指定时间不排课;
    TNTK教师指定时间不排课 教师指定时间不排课;
};

template <typename TSubiao>
TSubiao *TNTKSubiaoTable<TSubiao>::Add(const QString &head)
{
    if (FHeads_Subiao.contains(head))
        raise(FWhere);
    TSubiao *s;
    if constexpr (std::is_same_v<TSubiao, TNTK班级指定时间预排课Subiao>)
        s = new TSubiao(head, FModel.Timaking.Fddnum, FModel.Timaking.F一天节数Total, FModel.Timaking.F周数);
    else
        s = new TSubiao(head, FModel.Timaking.Fddnum, FModel.Timaking.F一天节数Total);
    FSubiaos.append(s);
    FHeads_Subiao.insert(head, s);
    return s;
}

} // namespace pk
