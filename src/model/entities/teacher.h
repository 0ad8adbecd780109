#pragma once

#include "core/calen_arrays.h"
#include "core/weekly.h"
#include "model/object.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pk {

struct TLSTZReportTeacher;
class TTeacherTPG;
class TGrade;
class TXiao;
class TCourse;
class TElem;
class TTist;

// A teacher's tally of the elements taught in one grade, campus or course:
// the elements and, per lesson kind, the sum of their weekly totals.
template <typename Key>
class TElemTally {
public:
    explicit TElemTally(Key *key) : FKey(key) {}

    void AddElem(TElem *elem);
    // Subtracts the element's totals, then drops its first entry.
    void RemoveElem(TElem *elem);
    void MNTDoOn_Elem一周课数Change(TElem *elem, QType q, const TWTASInt &changeNUM);

    Key *FKey;
    QList<TElem *> FElems;
    // Sums over the cycle; a plain counter, so it never wraps.
    TQArray<int> F课节数{};
};

// A teacher (教师) of the current task. Holds the name and the task
// registration; settings, tables, tallies and JSON come with the teachers'
// own work.
class TTeacher : public TObject {
public:
    // Raises "TTeacher.Create" when the name is taken.
    explicit TTeacher(const QString &name);
    ~TTeacher() override;

    const QString &Name() const { return FName; }
    // Raises "TTeacher.GetItem" for a name that no teacher has.
    static TTeacher *GetItem(const QString &vName);
    static bool TryGetItem(const QString &vName, TTeacher *&aTeacher);
    static QList<TTeacher *> ToItemArray(const QStringList &names);
    static QStringList ToNameSS(const QList<TTeacher *> &teachers);
    // The teacher's cells (nullptr: the cells of lessons without a teacher),
    // sized from the current calendar.
    static void ConstructTellEleans(TTeacher *teacher);
    static void DestructTellEleans(TTeacher *teacher);

    // Compares this teacher of a temporary-adjustment copy with the same teacher
    // of its permanent task; true when the lessons of some day-period differ.
    bool LSTZ_CheckAdjusted(TTeacher *perm, TLSTZReportTeacher &report) const;

    class TGradeAbout : public TElemTally<TGrade> {
    public:
        explicit TGradeAbout(TGrade *grade) : TElemTally(grade) {}
        TGrade *Grade() const { return FKey; }
    };
    class TXiaoAbout : public TElemTally<TXiao> {
    public:
        explicit TXiaoAbout(TXiao *xiao) : TElemTally(xiao) {}
        TXiao *Xiao() const { return FKey; }
    };
    // Also the teacher's time-range requirements that count the course,
    // overall and per working day-period.
    class TCourseAbout : public TElemTally<TCourse> {
    public:
        explicit TCourseAbout(TCourse *course);
        ~TCourseAbout();
        TCourseAbout(const TCourseAbout &) = delete;
        TCourseAbout &operator=(const TCourseAbout &) = delete;
        TCourse *Course() const { return FKey; }
        void InitTists();
        void ClearTists();

        QList<TTist *> FTists;
        // [d][h]; a list at working day-periods only.
        QList<QList<QList<TTist *> *>> FDAHArray_Tists;
    };

    QString FName;
    QList<TTeacherTPG *> FTPGs;
};

} // namespace pk
