#pragma once

#include "core/enums.h"
#include "core/timaking.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <vector>

namespace pk {

class TCourse;
class TDHour;
class TObject;

using TDHYR = QPair<TDH, TYR>;

// One level G, Y or R per day-period of the week (not-scheduled times). Sized
// from the current calendar when made; weeks of a cycle are not told apart.
class TRG日节警戒表 {
public:
    // A G table; a non-empty fns is read.
    explicit TRG日节警戒表(const QString &fns = QString());
    explicit TRG日节警戒表(const QList<TDHYR> &arrayDHYRs);

    int NUM_D() const { return FD; }
    int NUM_H() const { return FH; }
    EType GetDH(int d, int h) const;
    EType GetDH(const TDHour *dHour) const;
    bool CheckDH(int d, int h) const;
    // True for Y or R, which yr then receives (left alone otherwise).
    bool CheckDH(int d, int h, TYR &yr) const;
    bool CheckDH(const TDHour *dHour) const;
    bool CheckDH(const TDHour *dHour, TYR &yr) const;
    void DHSet(int d, int h, EType rl);
    // Working day-periods only; the others keep their level.
    void LoadFromDAHArrayGYR(const QList<QList<TGYR>> &dahArrayGYR);
    void LoadFromArrayDHYRs(const QList<TDHYR> &arrayDHYRs);
    static QList<TDHYR> FNSToArrayDHYRs(const QString &fns);
    void ReadFromFNS(const QString &fns);
    QString SaveToFNS() const;
    // Days with a working regular period whose level is G or Y.
    int Calc正课可用天数() const;

    // Exactly the day-periods whose level is Y or R.
    const QHash<TDHour *, TYR> &CheckedDHItems() const { return FCheckedDHItems; }

private:
    int FD;
    int FH;
    std::vector<EType> FDAHArray;
    QHash<TDHour *, TYR> FCheckedDHItems;
};

// Per working day-period the members to which the owner's table does not
// apply: subdivisions of a course (科), classes (班) or teachers (师).
class TRG日节警戒例外表 {
public:
    TRG日节警戒例外表(TDim dim, TObject *master, const QString &fns = QString());
    // The index points into this table's own lists.
    TRG日节警戒例外表(const TRG日节警戒例外表 &) = delete;
    TRG日节警戒例外表 &operator=(const TRG日节警戒例外表 &) = delete;

    TDim DIM() const { return FDIM; }
    TObject *Master() const { return FMaster; }
    void DHAddObj(int d, int h, TObject *obj);
    void DHRemoveObj(int d, int h, TObject *obj);
    void SetDH(int d, int h, const QList<TObject *> &members);
    QList<TObject *> GetDHVAsArray(int d, int h) const;
    bool CheckDH(int d, int h, QList<TObject *> &members) const;
    QString ObjToFNS(TObject *obj) const;
    TObject *FNSToObj(const QString &text) const;
    void ReadFromFNS(const QString &fns);
    QString SaveToFNS() const;
    // Takes the member out of every list (it left the group or was deleted).
    void Remove例外对象(TObject *obj);

    const QHash<TDHour *, QList<TObject *> *> &CheckedDHItems() const { return FCheckedDHItems; }

private:
    QList<TObject *> &cell(int d, int h, const char *where);
    const QList<TObject *> &cell(int d, int h, const char *where) const;

    TDim FDIM;
    TObject *FMaster;
    int FD;
    int FH;
    std::vector<QList<TObject *>> FDAHArray;
    QHash<TDHour *, QList<TObject *> *> FCheckedDHItems;
};

// A general level per day-period plus, per course, levels that replace it for
// that course (times without consecutive lessons of classes and groups).
class TRG日节警戒表Ext {
public:
    struct TSpecifiedCourseAbout {
        std::vector<EType> DAHArray; // eNull: the general level applies
        int SpecificDHCount = 0;
    };

    TRG日节警戒表Ext();
    TRG日节警戒表Ext(const TRG日节警戒表Ext &templ);
    TRG日节警戒表Ext &operator=(const TRG日节警戒表Ext &) = delete;

    TGYR GeneralDH(int d, int h) const;
    int GeneralYRDHCount() const { return FGeneralYRDHCount; }
    void GeneralDHSet(int d, int h, TGYR gyr);
    EType CourseDHGet(TCourse *course, int d, int h) const;
    void CourseDHSet(TCourse *course, int d, int h, EType aE);
    bool DHCheckYR(int d, int h, TCourse *course, TYR &yr) const;
    bool DHCheckYR(const TDHour *dHour, TCourse *course, TYR &yr) const;
    TGYR DHGetGYR(int d, int h, TCourse *course) const;
    bool CheckNotEmpty() const;
    QString SaveToFNS_GeneralDHYRs() const;
    void ReadFromFNS_GeneralDAHAYRs(const QString &fns);
    QString SaveToFNS_CourseSpecifiedDHs(TCourse *course) const;
    void ReadFromFNS_CourseSpecifiedDHs(TCourse *course, const QString &fns);
    QJsonObject SaveToJosn() const;
    void ReadFromJosn(const QJsonObject &jo);
    // Courses with levels of their own, in the order they got them.
    const QList<TCourse *> &SpecifiedCourses() const { return FCourseOrder; }
    // Drops a course's own levels (the course is being deleted).
    void MNTDoBefore_CourseDel(TCourse *course);

private:
    int index(int d, int h, const char *where) const;

    int FD;
    int FH;
    std::vector<EType> FGeneralDAHArray;
    int FGeneralYRDHCount = 0;
    QHash<TCourse *, TSpecifiedCourseAbout> FSpecifiedCourses;
    QList<TCourse *> FCourseOrder;
};

} // namespace pk
