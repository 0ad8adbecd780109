#pragma once

// Cells of the timetable: for every class, teacher and room one cell per
// period of the day pattern (…Hour), per week and period (…WHour), per working
// day-period (…DHour) and per week and working day-period (…WDHour). The
// period cells are the fixed anchors patterns refer to; placing a lesson
// writes its links into the day-period and week-day-period cells. Cells are
// made with their entity and freed with it.

#include "core/chain.h"
#include "core/generic_records.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <vector>

namespace pk {

class TBan;
class TTeacher;
class TRes;
class TElem;
class TCourse;
class THour;
class TWHour;
class TDHour;
class TWDHour;
class TPosite;
class TVari;
class TParket;
class TParketElemWHour;
class TParketBanHour;
class TParketTeacherHour;

// The links placed in one cell. A cell holds the lessons of one time slot, a
// handful at most, so removal searches; the order is kept because the boards
// list what a cell holds in the order it came.
template <typename T>
using TCellLinks = QVarLengthArray<T *, 2>;

template <typename T>
void removeCellLink(TCellLinks<T> &links, T *link)
{
    for (qsizetype i = 0; i < links.size(); ++i)
        if (links[i] == link) {
            links.remove(i);
            return;
        }
}

// ---- period and week-period cells

class TBanWHour;
class TBanHour {
public:
    TBanHour(TBan *ban, int h);
    TBan *Ban;
    int H;
    THour *FHour;
    // Per week of the cycle the class's week-period cell of this period.
    QList<TBanWHour *> WArray_Bean;
    void linkWeek(TBanWHour *c) { WArray_Bean.append(c); }
};

class TBanWHour {
public:
    TBanWHour(TBan *ban, int w, int h);
    TBan *Ban;
    int W;
    int H;
    TWHour *FWHour;
    TBanHour *Bell = nullptr;
    void linkHour(TBanHour *c) { Bell = c; }
};

class TTeacherWHour;
class TTeacherHour {
public:
    TTeacherHour(TTeacher *teacher, int h);
    TTeacher *Teacher; // nullptr: the cell of lessons without a teacher
    int H;
    THour *FHour;
    QList<TTeacherWHour *> WArray_Tean;
    void linkWeek(TTeacherWHour *c) { WArray_Tean.append(c); }
};

class TTeacherWHour {
public:
    TTeacherWHour(TTeacher *teacher, int w, int h);
    TTeacher *Teacher;
    int W;
    int H;
    TWHour *FWHour;
    TTeacherHour *Tell = nullptr;
    void linkHour(TTeacherHour *c) { Tell = c; }
};

class TResWHour;
class TResHour {
public:
    TResHour(TRes *res, int h);
    TRes *Res; // nullptr: the cell of lessons without a room
    int H;
    THour *FHour;
    QList<TResWHour *> WArray_Rean;
    void linkWeek(TResWHour *c) { WArray_Rean.append(c); }
};

class TResWHour {
public:
    TResWHour(TRes *res, int w, int h);
    TRes *Res;
    int W;
    int H;
    TWHour *FWHour;
    TResHour *Rell = nullptr;
    void linkHour(TResHour *c) { Rell = c; }
};

// ---- week-day-period cells

// What one owner has at one week and working day-period.
template <typename O>
class TOwnerWDHour {
public:
    TOwnerWDHour(O *owner, int w, int d, int h);
    TOwnerWDHour(const TOwnerWDHour &) = delete;
    TOwnerWDHour &operator=(const TOwnerWDHour &) = delete;
    O *Owner;
    int W;
    int D;
    int H;
    TWDHour *FWDHour;
};

class TBanWDHour final : public TOwnerWDHour<TBan> {
public:
    using TOwnerWDHour::TOwnerWDHour;
    // The element week-hour placed here; a class is in one lesson at a time.
    TParketElemWHour *FEleanet = nullptr;
    TElem *Elem() const;
    // One text per teacher of the placed element: course(teacher), or the
    // course alone without teachers; empty when free.
    QStringList Get科师StringArray() const;
    bool LSTZ_CheckAdjusted(const TBanWDHour *perm, QStringList &a课减, QStringList &a课加) const;
};

// Teacher and room week-day-period cells may hold several lessons: a clash
// is allowed and judged by the rules.
class TTeacherWDHour final : public TOwnerWDHour<TTeacher> {
public:
    using TOwnerWDHour::TOwnerWDHour;
    TCellLinks<TParketElemWHour> FEleanets;
    QList<TBan *> CalcBans() const;
    bool ContainsElem(const TElem *elem) const;
    bool CheckElemsSameToAnother(const TTeacherWDHour *another) const;
    bool Query空有() const { return !FEleanets.isEmpty(); }
    // For every link one text per class of its element: course(class).
    QStringList Get科班StringArray() const;
    QList<TCourse *> CalcPicCourses() const;
    bool LSTZ_CheckAdjusted(const TTeacherWDHour *perm, QStringList &a课减, QStringList &a课加) const;
};

class TResWDHour final : public TOwnerWDHour<TRes> {
public:
    using TOwnerWDHour::TOwnerWDHour;
    TCellLinks<TParketElemWHour> FEleanets;
    QList<TBan *> CalcBans() const;
    bool ContainsElem(const TElem *elem) const;
    bool CheckElemsSameToAnother(const TResWDHour *another) const;
    // Units in use: the room needs of the elements placed here.
    int Calc用数() const;
};

// ---- day-period cells

// What changed at one day-period between a temporary-adjustment copy and its
// permanent task: per week of the cycle the texts of the lessons taken away
// and added.
struct TLSTZReportDH {
    QList<QStringList> WArray_课减;
    QList<QStringList> WArray_课加;

    // Some week lost (gained) a lesson here.
    bool Check课减() const;
    bool Check课加() const;
    bool Adjusted() const { return Check课减() || Check课加(); }
    // Every week lost (gained) the same lessons, in whatever order.
    bool Check课减WArraySame() const { return WArraySame(WArray_课减); }
    bool Check课加WArraySame() const { return WArraySame(WArray_课加); }
    // The change-record texts: week 0's lessons joined by "," when every week
    // agrees, else each week's joined by "," and the weeks by "|".
    QString Calc课减ExportText() const { return ExportText(WArray_课减); }
    QString Calc课加ExportText() const { return ExportText(WArray_课加); }

    static bool WArraySame(const QList<QStringList> &weeks);
    static QString ExportText(const QList<QStringList> &weeks);
};
struct TLSTZReportBanDH : TLSTZReportDH {};
struct TLSTZReportTeacherDH : TLSTZReportDH {};

// The changed day-periods of one class or teacher, with one change record each.
template <typename DH>
struct TLSTZReport {
    QList<TDHour *> DHours;
    QList<DH> DHChanges;
    bool Adjusted() const { return !DHours.isEmpty(); }
    void Clear()
    {
        DHours.clear();
        DHChanges.clear();
    }
};
struct TLSTZReportBan : TLSTZReport<TLSTZReportBanDH> {};
struct TLSTZReportTeacher : TLSTZReport<TLSTZReportTeacherDH> {};

// One owner at one working day-period, linked per week of the cycle to its
// week-day-period cells.
template <typename O, typename WD>
class TOwnerDHour {
public:
    TOwnerDHour(O *owner, int d, int h);
    TOwnerDHour(const TOwnerDHour &) = delete;
    TOwnerDHour &operator=(const TOwnerDHour &) = delete;
    O *Owner;
    int D;
    int H;
    TDHour *FDHour;
    std::vector<WD *> WArray;
};

// Texts drawn on a board cell: a main and a secondary text per entry.
using TPicText = QList<TMainSub<QString>>;

class TBanDHour final : public TOwnerDHour<TBan, TBanWDHour> {
public:
    using TOwnerDHour::TOwnerDHour;

    // Every position of every figure that covers this cell; each position
    // keeps its slot here, so it leaves in O(1) (the order means nothing).
    std::vector<TPosite *> FPosites;
    // The class-period link of the lesson placed here; at most one.
    TParketBanHour *FBellet = nullptr;
    // Scheduling mode only; the two operations live in the engine
    // (src/engine/runtime/mobilize.cpp).
    bool FSOWMobilized = false;
    QList<TPosite *> FSOWMobilizedPosites;
    // The live moves that touch the cell; each holds its own link, so a
    // freed move leaves at once.
    TChain<TVari> FSOWVaris;
    void AddSOWMobilizedPosite(TPosite *posite);
    void RemoveSOWMobilizedPosite(TPosite *posite);

    // Placement, from the class-period links only.
    void DoParketOn(TParketBanHour *link);
    void DoParketOff(TParketBanHour *link);
    int AddPosite(TPosite *posite);
    void RemovePosite(int slot);

    bool CalcEWA() const;
    QList<QList<TCourse *>> CalcPicCourses() const;
    TPicText GetPicText() const;
    TPicText GetPicTextSimplest() const;
    void GetVMTexts(QStringList &aWArray_Text, bool &aEachWeekAgree) const;
    void GetVMTexts城关(QStringList &aWArray_Text, bool &aEachWeekAgree) const;
    TPicText GetVMTextsAAMS() const;
    QList<TTeacher *> Get相关Teachers() const;
    bool LSTZ_CheckAdjusted(const TBanDHour *perm, TLSTZReportBanDH &report) const;
};

class TTeacherDHour final : public TOwnerDHour<TTeacher, TTeacherWDHour> {
public:
    using TOwnerDHour::TOwnerDHour;
    // The teacher-period links placed here; more than one is a clash.
    TCellLinks<TParketTeacherHour> FTellets;
    TParketTeacherHour *TelletLast() const { return FTellets.isEmpty() ? nullptr : FTellets.last(); }

    void DoParketOn(TParketTeacherHour *link) { FTellets.append(link); }
    void DoParketOff(TParketTeacherHour *link) { removeCellLink(FTellets, link); }

    bool CalcEWA() const;
    QList<QList<TCourse *>> CalcPicCourses() const;
    TPicText GetPicText() const;
    TPicText GetPicTextSimplest() const;
    TPicText GetVMTextsAAMS() const { return GetPicText(); }
    QList<TBan *> Get相关Bans() const;
    QList<TParketElemWHour *> GetEleanets() const;
    bool LSTZ_CheckAdjusted(const TTeacherDHour *perm, TLSTZReportTeacherDH &report) const;
};

// Rooms are not compared between a copy and its permanent task.
class TResDHour final : public TOwnerDHour<TRes, TResWDHour> {
public:
    using TOwnerDHour::TOwnerDHour;
    bool CalcEWA() const;
    TPicText GetPicText() const;
    TPicText GetPicTextSimplest() const;
};

// Builds one owner's per-period and per-week per-period cells, linked both
// ways, into the task's two dictionaries under the owner (nullptr: lessons
// without a teacher or room); the destroy step frees them and removes the
// entries.
template <typename Owner, typename Hour, typename WHour>
void constructCells(QHash<Owner *, QList<Hour *>> &hours, QHash<Owner *, QList<QList<WHour *>>> &wHours,
                    Owner *owner, int weeks, int periods);
template <typename Owner, typename Hour, typename WHour>
void destructCells(QHash<Owner *, QList<Hour *>> &hours, QHash<Owner *, QList<QList<WHour *>>> &wHours,
                   Owner *owner);

template <typename Owner, typename Hour, typename WHour>
void constructCells(QHash<Owner *, QList<Hour *>> &hours, QHash<Owner *, QList<QList<WHour *>>> &wHours,
                    Owner *owner, int weeks, int periods)
{
    destructCells(hours, wHours, owner);
    QList<Hour *> &hs = hours[owner];
    QList<QList<WHour *>> &whs = wHours[owner];
    for (int h = 0; h < periods; ++h)
        hs.append(new Hour(owner, h));
    for (int w = 0; w < weeks; ++w) {
        QList<WHour *> row;
        for (int h = 0; h < periods; ++h)
            row.append(new WHour(owner, w, h));
        whs.append(row);
    }
    for (int h = 0; h < periods; ++h)
        for (int w = 0; w < weeks; ++w) {
            hs[h]->linkWeek(whs[w][h]);
            whs[w][h]->linkHour(hs[h]);
        }
}

template <typename Owner, typename Hour, typename WHour>
void destructCells(QHash<Owner *, QList<Hour *>> &hours, QHash<Owner *, QList<QList<WHour *>>> &wHours,
                   Owner *owner)
{
    for (const QList<WHour *> &row : wHours.take(owner))
        qDeleteAll(row);
    qDeleteAll(hours.take(owner));
}

} // namespace pk
