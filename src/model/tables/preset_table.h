#pragma once

#include "core/enums.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace pk {

class TCourse;
class TObject;
class TWDHour;

// Lessons fixed in time before scheduling: per week-day-period a course and
// the objects taught with it (teachers in a class's table, 班; classes in a
// teacher's table, 师). Sized from the current calendar when made.
class TRG预排表 {
public:
    struct TWDHValue {
        TCourse *Course = nullptr;
        QList<TObject *> Obj;

        bool Having() const { return Course || !Obj.isEmpty(); }
        bool HavingCourse() const { return Course != nullptr; }
        bool HavingObj() const { return !Obj.isEmpty(); }
        // Same course and the same objects in any order.
        bool CheckSameTo(const TWDHValue &other) const { return CheckSameTo(other.Course, other.Obj); }
        bool CheckSameTo(TCourse *course, const QList<TObject *> &obj) const;
        static bool CheckHavingCourseOrObj(TCourse *course, const QList<TObject *> &obj)
        {
            return course || !obj.isEmpty();
        }
        void SetCourseObj(TCourse *course, const QList<TObject *> &obj)
        {
            Course = course;
            Obj = obj;
        }
        void SetObj(const QList<TObject *> &obj) { Obj = obj; }
        QString ObjToFNS(TBT bt) const;
        QString ToFNS(TBT bt) const;
    };
    // Per week of the cycle one value.
    using TDHValues = QList<TWDHValue>;

    // An empty table; a non-empty fns is read.
    TRG预排表(TBT bt, const QString &fns = QString());
    TRG预排表(const TRG预排表 &) = delete;
    TRG预排表 &operator=(const TRG预排表 &) = delete;

    TBT BT() const { return FBT; }
    void ReadFromFNS(const QString &fns);
    QString SaveToFNS() const;
    TDHValues FNSToDHValue(const QString &fns) const;
    QString DHValueToFNS(const TDHValues &values) const;
    void GetCourseObjFromFNS(const QString &fns, TCourse *&course, QList<TObject *> &obj) const;

    TDHValues GetDH(int d, int h) const;
    bool CheckDH(int d, int h, TDHValues &values) const;
    bool CheckWDH(int w, int d, int h, TCourse *&course, QList<TObject *> &obj) const;
    bool CheckWDH(const TWDHour *wdHour, TCourse *&course, QList<TObject *> &obj) const;
    bool CheckWDH(int w, int d, int h, TWDHValue *&aWDHValue);
    void SetDH(int d, int h, const TDHValues &values);
    void WDHSet(int w, int d, int h, TCourse *course, const QList<TObject *> &obj);
    void WDHSet(int w, int d, int h, const TWDHValue &value) { WDHSet(w, d, h, value.Course, value.Obj); }
    void WDHSetCourse(int w, int d, int h, TCourse *course);
    void WDHSetObj(int w, int d, int h, const QList<TObject *> &obj);

    // The primitive steps; each keeps the index and raises its own name
    // when the cell is in the wrong state.
    void WDHInstall(int w, int d, int h, TCourse *course, const QList<TObject *> &obj);
    void WDHUninstall(int w, int d, int h);
    void WDHInstallCourse(int w, int d, int h, TCourse *course);
    void WDHUninstallCourse(int w, int d, int h);
    void WDHInstallObj(int w, int d, int h, const QList<TObject *> &obj);
    void WDHUninstallObj(int w, int d, int h);

    // The course is being deleted: cleared from every cell, objects stay.
    void MNTDoBefore_CourseDel(TCourse *course);
    // A class or teacher is being deleted: taken out of every cell, so that
    // no table keeps the name of an object that is gone.
    void MNTDoBefore_ObjDel(TObject *obj);

    // Exactly the cells that have a course or an object.
    const QHash<TWDHour *, TWDHValue *> &CheckedWDHItems() const { return FCheckedWDHItems; }

private:
    TWDHValue &cell(int w, int d, int h, const char *where);
    const TWDHValue &cell(int w, int d, int h, const char *where) const;
    void index(int w, int d, int h, bool in);

    TBT FBT;
    int FW;
    int FD;
    int FH;
    std::vector<TWDHValue> FWADAHArray;
    QHash<TWDHour *, TWDHValue *> FCheckedWDHItems;
};

// Per week and working day-period the members of a group to which the
// group's pre-set value does not apply (classes in 班, teachers in 师).
class TRG预排例外表 {
public:
    using TDHWAArray = QList<QList<TObject *>>;

    TRG预排例外表(TBT bt, const QString &fns = QString());
    TRG预排例外表(const TRG预排例外表 &) = delete;
    TRG预排例外表 &operator=(const TRG预排例外表 &) = delete;

    TBT BT() const { return FBT; }
    void ReadFromFNS(const QString &fns);
    QString SaveToFNS() const;
    TDHWAArray FNSToDHWAArray(const QString &fns) const;
    QString DHWAArrayToFNS(const TDHWAArray &arrays) const;
    TDHWAArray GetDHWAArray(int d, int h) const;
    bool CheckDH(int d, int h, TDHWAArray &arrays) const;
    // Whether the table lists obj at that working week-day-period.
    bool CheckWDHObj(int w, int d, int h, const TObject *obj) const;
    void SetDH(int d, int h, const TDHWAArray &arrays);
    void WDHAddObj(int w, int d, int h, TObject *obj);
    void WDHRemoveObj(int w, int d, int h, TObject *obj);
    void Remove例外对象(TObject *obj);

    const QHash<TWDHour *, QList<TObject *> *> &CheckedWDHItems() const { return FCheckedWDHItems; }

private:
    QList<TObject *> &cell(int w, int d, int h, const char *where);
    const QList<TObject *> &cell(int w, int d, int h, const char *where) const;

    TBT FBT;
    int FW;
    int FD;
    int FH;
    std::vector<QList<TObject *>> FWADAHArray;
    QHash<TWDHour *, QList<TObject *> *> FCheckedWDHItems;
};

} // namespace pk
