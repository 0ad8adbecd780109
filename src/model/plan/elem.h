#pragma once

#include "core/calen_arrays.h"
#include "core/weekly.h"
#include "model/dicts.h"
#include "model/object.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

namespace pk {

class TCourse;
class TCoursub;
class TBan;
class TTeacher;
class TRes;
class TGrade;
class TXiao;

// A teaching-plan element (教学计划项): one course, optionally narrowed to a
// subdivision, taught to one class or jointly to several, by zero or more
// teachers, with its weekly lessons per kind and its room needs. It holds
// what the school entities keep their tallies and records from, and
// registers with its course, subdivision, classes, teachers and rooms; the
// lesson pieces, patterns and maintenance come with the teaching plan's own
// work.
class TElem : public TObject {
public:
    struct TSeedInfo {
        TCourse *Course = nullptr;
        TCoursub *Coursub = nullptr;
        QList<TBan *> Bans;
        QList<TTeacher *> Teachers;
        QList<QPair<TRes *, qint16>> ResNeeds;
        TQArray<TWTASInt> 课节数;
    };

    // Registers with the partners in the order course, subdivision, each
    // class, each teacher, each room, then the task. A seed that the partners
    // cannot take (no course, a subdivision of another course, no class, a
    // class or teacher twice, a class that already has an element of the
    // course) raises "TElem.Create" before anything is registered.
    explicit TElem(const TSeedInfo &seed);
    ~TElem() override;

    // "Elems" of the task object, one element per item in order.
    static void CreateItemsFromJosn(const QJsonObject &joInst);
    static QJsonArray WriteItemsToJosnArray();
    QJsonObject SaveToJosn() const;

    int GetIndex() const;
    // The subdivision's name, or the course name and "-?" without one.
    QString GetCoursubTitle() const;
    QList<TBan *> GetGradeBans(TGrade *grade) const;
    QList<TBan *> GetXiaoBans(TXiao *xiao) const;
    // The sum over the four kinds of the totals over the cycle.
    int Calc课节数Total() const;
    // Room needs as stored: "room~count" items joined by ",".
    QString ResNeedsToString() const;

    // The element leaves its subdivision, or gets one (it has none), with
    // the bookkeeping of its classes and teachers.
    void MNT_CoursubClear();
    void MNT_CoursubSetup(TCoursub *coursub);

    // A class of the element changes grade or campus.
    void MNTDoAfter_BanGradeSetup(TBan *ban);
    void MNTDoBefore_BanGradeClear(TBan *ban);
    void MNTDoAfter_BanXiaoSetup(TBan *ban);
    void MNTDoBefore_BanXiaoClear(TBan *ban);

    TCourse *FCourse = nullptr;
    TCoursub *FCoursub = nullptr;
    QList<TBan *> FBans;
    QList<TXiao *> FXiaos;
    QList<TGrade *> FGrades;
    QList<TTeacher *> FTeachers;
    TOrderedDict<TRes, qint16> FResNeeds;
    // Per lesson kind the lessons a week, split by week of the cycle.
    TQArray<TWTASInt> F课节数{};
    // What the element's object carries beyond the fields above (run counts,
    // its rule setting), written back as read.
    QJsonObject FOtherJosn;
};

} // namespace pk
