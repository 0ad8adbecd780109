#pragma once

#include "core/calen_arrays.h"
#include "core/enums.h"
#include "core/rule_gate.h"
#include "model/tables/warning_table.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

namespace pk {

class TTeacher;
class TCourse;
class TBan;
class TJosnItem;

// A teacher mutual-exclusion group (互斥组): teachers who should not (Y) or
// must not (R) have lessons at the same time at the marked day-periods.
class TTmx {
public:
    struct TSeedInfo {
        QList<TTeacher *> Teachers;
        QList<TDHYR> ArrayDHYRs;

        static TSeedInfo CreateFromJosn(const TJosnItem &item);
    };

    explicit TTmx(const TSeedInfo &seed);
    ~TTmx();
    TTmx(const TTmx &) = delete;
    TTmx &operator=(const TTmx &) = delete;

    static TTmx *MNT_New(const QList<TTeacher *> &teachers);
    static void MNT_Del(TTmx *tmx);
    static void CreateItemsFromJosn(const QJsonObject &joInst);
    static QJsonArray WriteItemsToJosnArray();

    int Index() const;
    QString Caption() const { return TeachersToString(); }
    QString TeachersToString() const;

    void MNT_TeacherAdd(TTeacher *teacher);
    void MNT_TeacherRemove(TTeacher *teacher);
    void MNT_DHSet(int d, int h, EType value);
    void MNTDoBefore_TeacherDel(TTeacher *teacher);

    QList<TTeacher *> FTeachers;
    std::unique_ptr<TRG日节警戒表> FRG互斥日节表;

private:
    void AddTeacher(TTeacher *teacher);
    void RemoveTeacher(TTeacher *teacher);
};

// A task-wide pair of courses: the leading course should not take the period
// just before the following course, in every class.
class T前后节互斥科目对 {
public:
    struct TSeedInfo {
        TCourse *前科 = nullptr;
        TCourse *后科 = nullptr;
    };

    // A pair of the same two courses already there, or a course paired with
    // itself, raises "T前后节互斥科目对.Create" before anything is filed.
    explicit T前后节互斥科目对(const TSeedInfo &seed);
    ~T前后节互斥科目对();
    T前后节互斥科目对(const T前后节互斥科目对 &) = delete;
    T前后节互斥科目对 &operator=(const T前后节互斥科目对 &) = delete;

    static bool FindItem(TCourse *前科, TCourse *后科, T前后节互斥科目对 *&aItem);
    static void CreateItemsFromJosn(const QJsonObject &joInst);
    static QJsonArray WriteItemsToJosnArray();

    bool CheckMatch(TCourse *前科, TCourse *后科) const { return F前科 == 前科 && F后科 == 后科; }

    TCourse *F前科;
    TCourse *F后科;
};

enum class TCmxk : quint8 { cmxk前后节次不相邻, cmxk一天半天不相容 };

// A combination of two courses of one class: course 1 must not take the
// period just before course 2, or the two must not share a half-day ('口')
// or a day ('日'), with its own level.
class TCmx {
public:
    struct TSeedInfo {
        TBan *Ban = nullptr;
        TCourse *Course1 = nullptr;
        TCourse *Course2 = nullptr;
        TCmxk Cmxk = TCmxk::cmxk前后节次不相邻;
        TRuleGate RG;

        static TSeedInfo CreateFromJosn(const TJosnItem &item);
    };

    // Files itself in the task, the class's lists and the course records.
    // Two equal courses, a course the class does not take or a pair already
    // combined raises "TCmx.Create" before anything is filed.
    explicit TCmx(const TSeedInfo &seed);
    ~TCmx();
    TCmx(const TCmx &) = delete;
    TCmx &operator=(const TCmx &) = delete;

    static void CreateItemsFromJosn(const QJsonObject &joInst);
    static QJsonArray WriteItemsToJosnArray();
    // The rule whose notation the kind's setting uses.
    static const TRule &RuleOf(TCmxk cmxk);

    bool CheckCourse(TCourse *course, T12 &a12) const;
    // Raises "TCmx.Get12OfCourse" for a course the combination does not name.
    T12 Get12OfCourse(TCourse *course) const;
    int GetInt123() const;
    int GetBanCmx2Index() const;
    int GetBanCmx3Index() const;
    QString CalcNameSSOfCourses() const;

    TBan *FBan;
    TA12Array<TCourse *> FCourses;
    TCmxk FCmxk;
    TRuleGate FRG;

private:
    void file(bool in);
};

} // namespace pk
