#pragma once

#include "core/calen_arrays.h"
#include "core/enums.h"
#include "core/weekly.h"
#include "model/dicts.h"
#include "model/object.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

namespace pk {

struct TError2;
class TBan;
class TBanX;
class TTeacher;
class TTeacherX;
class TGrade;
class TXiao;
class TCourse;
class TCoursub;
class TRG预排表;
class TRG预排例外表;
class TRG日节警戒表;
class TRG日节警戒例外表;
class TRG日节警戒表Ext;
class TJosnItem;
class TNTKO;

// What both group families keep alike: the group pre-set table and the group
// not-scheduled table, each with the members it does not apply to.
class TGroupTables : public TObject {
public:
    std::unique_ptr<TRG预排表> FRG组设预排表;
    std::unique_ptr<TRG预排例外表> FRG组设预排例外表;
    std::unique_ptr<TRG日节警戒表> FRG组设不排表;
    std::unique_ptr<TRG日节警戒例外表> FRG组设不排例外表;

protected:
    // The four tables, empty, of dimension bt (班 or 师).
    void CreateTables(TBT bt);
    void WriteTables(QJsonObject &o) const;
    // Each table whose text is not empty.
    void ReadTables(const TJosnItem &item);
    // Takes a member out of both exception tables.
    void RemoveFromTables(TObject *member);
};

// A class group (班级组): all classes, a campus's or a grade's classes, or a
// custom list; its pre-set and not-scheduled tables with their exceptions,
// per run length the times without runs of that length, and per course how
// many member classes take it.
class TBanGroup : public TGroupTables {
public:
    // Registers under its name in the group and class-or-group names; a name
    // taken (by a class or another group) raises "TBanGroup.Create" before
    // anything is made.
    TBanGroup(const QString &nameSpecified, TBGK gk, TObject *gkObj, const QList<TBan *> &customMembers);
    ~TBanGroup() override;

    static TBanGroup *CreateOfGKAll(const QString &nameSpecified);
    static TBanGroup *CreateOfGKXiao(const QString &nameSpecified, TXiao *xiao);
    static TBanGroup *CreateOfGKGrade(const QString &nameSpecified, TGrade *grade);
    static TBanGroup *CreateOfGKCustom(const QString &nameSpecified, const QList<TBan *> &customMembers);

    static bool UISCheck_Name(const QString &rewritedUIS);
    // A new custom group: the name must pass the check and be free among
    // classes and class groups.
    static bool MNTCheckBefore_GKCustomNew(const QString &rewritedUIS, TError2 &err);
    static TBanGroup *MNT_GKCustomNew(const QString &nameSpecified);
    static void MNT_GKCustomDel(TBanGroup *group);
    static void CreateItemsFromJosn(const QJsonObject &joInst);
    static TBanGroup *CreateFromJosn(const TJosnItem &item);
    // From the new-task model: all classes, per grade, per campus, then its
    // custom groups; then the tables its class sheet names.
    static void CreateItemsNTK(const TNTKO &ntko);
    static void Loads组设不排表NTK(const TNTKO &ntko);
    static QJsonArray WriteItemsToJosnArray();

    QString Name() const { return CalcName(); }
    // The specified name, else the kind's; a custom group without one
    // raises "TBanGroup.CalcName".
    QString CalcName() const;
    QString KJM() const { return QString(); }
    QList<TBan *> Members() const;
    TXiao *GKXiao() const;
    TGrade *GKGrade() const;
    QString CalcStringOfCustomMembers() const;

    void MNT_GKCustomAddMember(TBan *ban);
    void MNT_GKCustomRemoveMember(TBan *ban);
    void MNT_组设不排DHSet(int d, int h, EType value);
    void MNT_组设不排DH例外Add(int d, int h, TBan *obj);
    void MNT_组设不排DH例外Remove(int d, int h, TBan *obj);

    // A member class gained or lost an element of the course, or joined or
    // left the group.
    void CountCourse(TCourse *course);
    void UncountCourse(TCourse *course);
    // Takes a class out of every exception table of the group.
    void Remove例外对象(TBan *ban);

    std::unique_ptr<TBanX> FBanX;
    QString FNameSpecified;
    QList<TBan *> FCustomMembers;
    TBGK FGroupKind;
    TObject *FGKObject = nullptr;
    TOrderedDict<TCourse, int> FCourses;
    TLLLArray<std::unique_ptr<TRG日节警戒表Ext>> FRG指定时间不排节连组设;
    TLLLArray<std::unique_ptr<TRG日节警戒例外表>> FRG指定时间不排节连组设例外;
};

// A teacher group (教师组): all teachers, the head teachers, a grade's,
// course's or subdivision's teachers, or a custom list; its pre-set and
// not-scheduled tables with their exceptions.
class TTeacherGroup : public TGroupTables {
public:
    // Raises "TTeacherGroup.Create" for a name taken by a teacher or another
    // group, before anything is made.
    TTeacherGroup(const QString &nameSpecified, TTGK gk, TObject *gkObj, const QList<TTeacher *> &customMembers);
    ~TTeacherGroup() override;

    static TTeacherGroup *CreateOfGKAll(const QString &nameSpecified);
    static TTeacherGroup *CreateOfGKZhuren(const QString &nameSpecified);
    static TTeacherGroup *CreateOfGKGrade(const QString &nameSpecified, TGrade *grade);
    static TTeacherGroup *CreateOfGKCourse(const QString &nameSpecified, TCourse *course);
    static TTeacherGroup *CreateOfGKCoursub(const QString &nameSpecified, TCoursub *coursub);
    static TTeacherGroup *CreateOfGKCustom(const QString &nameSpecified, const QList<TTeacher *> &customMembers);

    static bool UISCheck_Name(const QString &rewritedUIS);
    static bool MNTCheckBefore_GKCustomNew(const QString &rewritedUIS, TError2 &err);
    static TTeacherGroup *MNT_GKCustomNew(const QString &nameSpecified);
    static void MNT_GKCustomDel(TTeacherGroup *group);
    static void CreateItemsFromJosn(const QJsonObject &joInst);
    // The tables, once the classes their pre-set values name exist.
    static void LoadsFromJosn_组设表(const QJsonObject &joInst);
    // From the new-task model: all teachers, head teachers, per grade, per
    // course and per subdivision of a subdivided course, then its custom
    // groups; then the tables its teacher sheet names.
    static void CreateItemsNTK(const TNTKO &ntko);
    static void Loads组设不排表NTK(const TNTKO &ntko);
    static QJsonArray WriteItemsToJosnArray();

    QString Name() const { return CalcName(); }
    QString CalcName() const;
    QString KJM() const { return QString(); }
    QList<TTeacher *> Members() const;
    TGrade *GKGrade() const;
    TCourse *GKCourse() const;
    TCoursub *GKCoursub() const;
    QString CalcStringOfCustomMembers() const;

    void MNT_GKCustomAddMember(TTeacher *teacher);
    void MNT_GKCustomRemoveMember(TTeacher *teacher);
    void MNT_组设不排DHSet(int d, int h, EType value);
    void MNT_组设不排DH例外Add(int d, int h, TTeacher *obj);
    void MNT_组设不排DH例外Remove(int d, int h, TTeacher *obj);

    void Remove例外对象(TTeacher *teacher);
    // The group's name follows its course's or subdivision's: enters the
    // group and its handle again under the name it has now.
    void ReKey(const QString &oldName);

    std::unique_ptr<TTeacherX> FTeacherX;
    QString FNameSpecified;
    QList<TTeacher *> FCustomMembers;
    TTGK FGroupKind;
    TObject *FGKObject = nullptr;
};

} // namespace pk
