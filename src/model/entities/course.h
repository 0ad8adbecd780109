#pragma once

#include "core/chain.h"
#include "core/calen_arrays.h"
#include "core/enums.h"
#include "core/rule_gate.h"
#include "model/dicts.h"
#include "model/object.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace pk {

struct TError2;
class TCoursub;
class TElem;
class TBan;
class TTeacher;
class TTeacherGroup;
class TPatt;
class T前后节互斥科目对;
class TRG日节警戒表;
class TRG日节警戒例外表;
class TJosnItem;
class TNTKO;

// A course (科目): its subject-kind weights, a course-wide not-scheduled
// table with the subdivisions exempt from it, a limit on classes having it in
// one period, the courses barred from the period just before it, and its
// subdivisions (always at least one once made by MNT_New).
class TCourse : public TObject {
public:
    struct TSeedInfo {
        QString name;
        QString KJMSpecified;
        QString SimplestName;
        TKexArray<DGType> Kexs_DG;
        TRuleGate RG单时班数上限;

        static TSeedInfo CreateDefault(const QString &name);
        // Reads one object of "Courses"; a bad or taken name, a bad grade or
        // setting text refuses the item.
        static TSeedInfo CreateFromJosn(const TJosnItem &item);
    };

    // Registers under the name; a name taken raises "TCourse.Create" before
    // anything is made. Makes neither subdivisions nor the teacher group.
    explicit TCourse(const TSeedInfo &seed);
    // From the default seed of that name: no subdivision, no teacher group.
    explicit TCourse(const QString &name) : TCourse(TSeedInfo::CreateDefault(name)) {}
    ~TCourse() override;

    // --- class-level operations on the current task
    // Raises "TCourse.GetItem" for a name that no course has.
    static TCourse *GetItem(const QString &vName);
    static bool FindItem(const QString &vName, TCourse *&aItem);
    static bool TryGetItem(const QString &vName, TCourse *&aItem) { return FindItem(vName, aItem); }
    static void CreateItemsFromJosn(const QJsonObject &joInst);
    static void LoadsFromJosn_统设不排例外(const QJsonObject &joInst);
    // From the new-task model: its courses in order, without subdivisions
    // or teacher groups; then the course-wide tables its sheet names.
    static void CreateItemsNTK(const TNTKO &ntko);
    static void Loads统设不排表NTK(const TNTKO &ntko);
    static QJsonArray WriteItemsToJosnArray();

    static bool UISCheck_Name(const QString &rewritedUIS, QString &strErr);
    static bool MNTCheckBefore_New(const QString &rewritedUIS, TError2 &err);
    static bool MNTCheckBefore_Del(TCourse *course, TError2 &err);
    // A course as the task's course-name book classifies the name, with its
    // teacher group and its subdivisions (one per grade when the book
    // subdivides it and the task has grades, else one void one).
    static TCourse *MNT_New(const QString &name);
    static void MNT_Del(TCourse *course);

    static bool ArrayContains(const QList<TCourse *> &ary, TCourse *course) { return ary.contains(course); }
    static QStringList ToNameArray(const QList<TCourse *> &items);
    static QString ToNameSS(const QList<TCourse *> &items, QChar separator);
    static QStringList ToSimplestNameArray(const QList<TCourse *> &items);
    static QString ToSimplestNameSS(const QList<TCourse *> &items);
    static QList<TCourse *> ToItemArray(const QStringList &names);
    static QList<TCourse *> ToItemArray(const QString &ss);

    // --- one course
    const QString &Name() const { return FName; }
    // The name; for a subdivided course followed by "-" and the suffixes.
    QString Name_() const;
    int Index() const;
    QString KJM() const;
    bool KJMAuto() const { return FKJMSpecified.isEmpty(); }
    bool Subdivided() const;
    QString 前节排斥科目NamesString() const;
    QString 后节排斥科目NamesString() const;

    bool CheckInArray(const QList<TCourse *> &ary) const { return ary.contains(const_cast<TCourse *>(this)); }
    bool CheckCoursubs_ImportanceSame() const;
    // Raises "TCourse.GetSolidSubExts" for a course that is not subdivided.
    QStringList GetSolidSubExts() const;
    QString GetUOSOfImportance() const;
    QString GetUOS_GH12有权(int gh12) const;
    QString GetUOS_LPE() const;
    QString GetUISOf前节排斥科目s() const;

    bool MNTCheckBefore_Rename(const QString &name2, TError2 &err) const;
    // Re-keys the course, its subdivisions and their teacher groups.
    void MNT_ReName(const QString &name2);
    void MNT_ReKJMSpecified(const QString &valueAfter);
    void MNT_SetSimplestName(const QString &str);
    void MNT_KexDGChange(TKex kex, const DGType &value);
    void MNT_ImportanceChange(TCoursub *coursub, const DGType &value);
    void MNT_GH12Change(TCoursub *coursub, int gh12, bool value);
    void MNT_LPEChange(TCoursub *coursub, bool value);
    // The classes-per-period limit: off, a number (switching it on softly),
    // or its level. Each answers whether it changed anything.
    bool MNT_单时班数上限G();
    bool MNT_单时班数上限Set(int int2);
    bool MNT_单时班数上限YR(EType yr);
    void MNT_统设不排DHSet(int d, int h, EType value);
    void MNT_统设不排DH例外Add(int d, int h, TCoursub *obj);
    void MNT_统设不排DH例外Remove(int d, int h, TCoursub *obj);
    // Bars `another` from the period just before this course.
    void MNT_前节排斥科目Add(TCourse *another);
    void MNT_前节排斥科目Remove(TCourse *another);
    void MNT_MoveForward();
    void MNT_MoveBackward();
    // A new suffix: a well-formed subdivision mark not yet used by the
    // course.
    bool MNTCheckBefore_SolidSubNew(const QString &subExt, TError2 &err) const;
    TCoursub *MNT_SolidSubNew(const QString &subExt);
    void MNT_SolidSubDel(TCoursub *coursub);

    QString FName;
    QString FSimplestName;
    QString FKJMSpecified;
    TKexArray<DGType> FKexArray_DG;
    std::unique_ptr<TRG日节警戒表> FRG统设不排表;
    std::unique_ptr<TRG日节警戒例外表> FRG统设不排例外表;
    TRuleGate FRG单时班数上限;
    QList<TCoursub *> FCoursubs;
    QHash<QString, TCoursub *> FExts_Coursub;
    QList<TElem *> FElems;
    QHash<TBan *, TCoursub *> FBans_Coursub;
    QList<TTeacher *> FTeachers;
    TOrderedDict<TCourse, T前后节互斥科目对 *> F前节排斥科目s;
    TOrderedDict<TCourse, T前后节互斥科目对 *> F后节排斥科目s;
    TTeacherGroup *FTeacherGroup = nullptr;
    TQArray<TChain<TPatt>> FPatts;

private:
    void freeSubdivision(TCoursub *coursub);
};

} // namespace pk
