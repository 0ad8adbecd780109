#pragma once

#include "core/current_task.h"
#include "engine/cells.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace pk {

class TCourse;
class T前后节互斥科目对;
class TXiao;
class TGrade;
class TBan;
class TBanGroup;
class TBanX;
class TTeacher;
class TTeacherGroup;
class TTeacherX;
class TRes;
class TElem;
class TCoursub;
class TCmx;
class TTmx;
class TBist;
class TTist;
class TBistl;
class TPigure;
class TPatt;
class TParket;
class TVari;
class THITEM;
class TBanHour;
class TBanWHour;
class TTeacherHour;
class TTeacherWHour;
class TResHour;
class TResWHour;

enum class TInstSegment : quint8 { isNone, is自动进行中, is手动进行中, isUndoing, isReDoing };

// One scheduling task: the school's calendar, entities, settings, rule
// switches and the containers of the timetable. Exactly one task is current;
// every class-level operation of the entities works on it.
class TInst : public TInstBase {
public:
    // The basic constructor: the new task becomes the current task before
    // anything else is built, so that what follows registers in it.
    TInst();
    // Tears the task down in dependency order; ends with no current task.
    ~TInst() override;
    TInst(const TInst &) = delete;
    TInst &operator=(const TInst &) = delete;

    // --- identity and storage
    QString FName;
    QString FCTID;
    QChar F存储位置;
    bool FLiving = false;
    // The permanent task of a temporary-adjustment copy; owned by the copy.
    TInst *FInstPERM = nullptr;

    // --- settings
    QStringList F节次起止时间标签Array;
    bool FCSNEnabled = false;
    float F班维权重 = 1.0f;
    float F师维权重 = 1.0f;
    float F资维权重 = 0.5f;

    // --- entity lists (user order) and name dictionaries (exact names)
    QList<TCourse *> FCourses;
    QHash<QString, TCourse *> FNames_Course;
    QList<T前后节互斥科目对 *> F前后节互斥科目对s;
    QList<TXiao *> FXiaos;
    QHash<QString, TXiao *> FNames_Xiao;
    QList<TGrade *> FGrades;
    QHash<QString, TGrade *> FNames_Grade;
    QList<TBan *> FBans;
    QHash<QString, TBan *> FNames_Ban;
    QList<TBanGroup *> FBanGroups;
    QHash<QString, TBanGroup *> FNames_BanGroup;
    TBanGroup *FBanGroupGKAll = nullptr;
    QList<TBanX *> FBanXs;
    QHash<QString, TBanX *> FNames_BanX;
    QList<TTeacher *> FTeachers;
    QHash<QString, TTeacher *> FNames_Teacher;
    QList<TTeacher *> FZhurens;
    QList<TTeacherGroup *> FTeacherGroups;
    QHash<QString, TTeacherGroup *> FNames_TeacherGroup;
    TTeacherGroup *FTeacherGroupGKAll = nullptr;
    TTeacherGroup *FTeacherGroupGKZhuren = nullptr;
    QList<TTeacherX *> FTeacherXs;
    QHash<QString, TTeacherX *> FNames_TeacherX;
    QList<TRes *> FReses;
    QHash<QString, TRes *> FNames_Res;
    QList<TElem *> FElems;
    QList<TElem *> F合班Elems;
    QList<TCoursub *> FCoursubs;
    QHash<QString, TCoursub *> FNames_Coursub;
    QList<TCmx *> FCmxs;
    QList<TTmx *> FTmxs;
    QList<TBist *> FBists;
    QList<TTist *> FTists;
    QList<TBistl *> FBistls;

    // --- run-time containers, filled and emptied by the scheduling engine
    TInstSegment State = TInstSegment::isNone;
    bool FThescened = false;
    QList<TPigure *> FPigures;
    QList<TPatt *> FPatts;
    QList<TPatt *> FXPatts;
    QList<TPatt *> FWaitingPatts;
    QList<TParket *> FParkets;
    QList<TParket *> FSettledParkets;
    QList<TParket *> FWaitingParkets;
    QList<TVari *> FSOWVaris;
    bool FSOW允许触动消极课子 = false;
    double FSettledWeight0 = 0;
    double FSettledWeight = 0;
    THITEM *FHITObj = nullptr;
    // Per class, teacher and room its per-period cells and its per-week
    // per-period cells; the teacher and room dictionaries also hold the cells
    // of lessons without a teacher or room under the nullptr key.
    QHash<TBan *, QList<TBanHour *>> FBans_HArray_Bell;
    QHash<TBan *, QList<QList<TBanWHour *>>> FBans_WAHArray_Bean;
    QHash<TTeacher *, QList<TTeacherHour *>> FTeachers_HArray_Tell;
    QHash<TTeacher *, QList<QList<TTeacherWHour *>>> FTeachers_WAHArray_Tean;
    QHash<TRes *, QList<TResHour *>> FReses_HArray_Rell;
    QHash<TRes *, QList<QList<TResWHour *>>> FReses_WAHArray_Rean;

    // --- accessors
    const QString &Name() const { return FName; }
    // The name, prefixed by the storage place when the account lists local
    // and cloud archives together.
    QString XName() const;
    QString Caption() const { return XName(); }
    bool IsLSTZ() const { return FInstPERM != nullptr; }
    bool Xiaoed() const { return !FXiaos.isEmpty(); }
    bool Graded() const { return !FGrades.isEmpty(); }
    QString GetSSOf节次起止时间标签Array() const;
    void Set节次起止时间标签ArrayBySS(const QString &ss);
    QList<TParket *> GetWaitingParkets() const;

    // --- temporary-adjustment comparison with the permanent task
    bool LSTZ_CheckBansAdjusted(QList<TBan *> &aBans, QList<TLSTZReportBan> &aLSTZReportBans) const;
    bool LSTZ_CheckTeachersAdjusted(QList<TTeacher *> &aTeachers,
                                    QList<TLSTZReportTeacher> &aLSTZReportTeachers) const;
};

// The current task as the model sees it; nullptr when none is.
TInst *currentInst();

} // namespace pk
