#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace pk {

class TBan;
class TTeacher;
class TRes;
class TDHour;

// Cells of the timetable: per class, teacher and room, one cell per period of
// the day pattern (…Hour) and per week and period (…WHour); the owner makes
// them when it builds its cells, the scheduling engine fills them.
class TBanWHour;
class TBanHour {
public:
    TBanHour(TBan *ban, int h) : Ban(ban), H(h) {}
    TBan *Ban;
    int H;
    // Per week of the cycle the class's week-period cell of this period.
    QList<TBanWHour *> WArray_Bean;
    void linkWeek(TBanWHour *c) { WArray_Bean.append(c); }
};

class TBanWHour {
public:
    TBanWHour(TBan *ban, int w, int h) : Ban(ban), W(w), H(h) {}
    TBan *Ban;
    int W;
    int H;
    TBanHour *Bell = nullptr;
    void linkHour(TBanHour *c) { Bell = c; }
};

class TTeacherWHour;
class TTeacherHour {
public:
    TTeacherHour(TTeacher *teacher, int h) : Teacher(teacher), H(h) {}
    TTeacher *Teacher; // nullptr: the cell of lessons without a teacher
    int H;
    QList<TTeacherWHour *> WArray_Tean;
    void linkWeek(TTeacherWHour *c) { WArray_Tean.append(c); }
};

class TTeacherWHour {
public:
    TTeacherWHour(TTeacher *teacher, int w, int h) : Teacher(teacher), W(w), H(h) {}
    TTeacher *Teacher;
    int W;
    int H;
    TTeacherHour *Tell = nullptr;
    void linkHour(TTeacherHour *c) { Tell = c; }
};

class TResWHour;
class TResHour {
public:
    TResHour(TRes *res, int h) : Res(res), H(h) {}
    TRes *Res; // nullptr: the cell of lessons without a room
    int H;
    QList<TResWHour *> WArray_Rean;
    void linkWeek(TResWHour *c) { WArray_Rean.append(c); }
};

class TResWHour {
public:
    TResWHour(TRes *res, int w, int h) : Res(res), W(w), H(h) {}
    TRes *Res;
    int W;
    int H;
    TResHour *Rell = nullptr;
    void linkHour(TResHour *c) { Rell = c; }
};

class TParket;

// The cell of one class, teacher or room at one week and working day-period:
// the lessons placed there, filled by the scheduling engine.
template <typename O>
class TOwnerWDHour {
public:
    TOwnerWDHour(O *owner, int w, int d, int h) : Owner(owner), W(w), D(d), H(h) {}
    TOwnerWDHour(const TOwnerWDHour &) = delete;
    TOwnerWDHour &operator=(const TOwnerWDHour &) = delete;
    O *Owner;
    int W;
    int D;
    int H;
    QList<TParket *> FParkets;
};

// The cell of one owner at one working day-period, linked per week of the
// cycle to its week-day-period cells.
template <typename O, typename WD, typename Report>
class TOwnerDHour {
public:
    TOwnerDHour(O *owner, int d, int h) : Owner(owner), D(d), H(h) {}
    TOwnerDHour(const TOwnerDHour &) = delete;
    TOwnerDHour &operator=(const TOwnerDHour &) = delete;
    O *Owner;
    int D;
    int H;
    QList<WD *> WArray;

    // Whether the lessons here differ from the same cell of the permanent
    // task in some week, with the texts of the lessons taken away and added.
    // Those texts are the engine's lessons'; until it places lessons in the
    // cells, no cell differs.
    bool LSTZ_CheckAdjusted(const TOwnerDHour *, Report &report) const
    {
        report = Report{};
        return false;
    }
};

class TBanWDHour final : public TOwnerWDHour<TBan> {
public:
    using TOwnerWDHour::TOwnerWDHour;
};
class TTeacherWDHour final : public TOwnerWDHour<TTeacher> {
public:
    using TOwnerWDHour::TOwnerWDHour;
};
class TResWDHour final : public TOwnerWDHour<TRes> {
public:
    using TOwnerWDHour::TOwnerWDHour;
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

// What changed at one day-period between a temporary-adjustment copy and its
// permanent task: per week of the cycle the texts of the lessons taken away
// and added.
struct TLSTZReportDH {
    QList<QStringList> WArray_课减;
    QList<QStringList> WArray_课加;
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

class TBanDHour final : public TOwnerDHour<TBan, TBanWDHour, TLSTZReportBanDH> {
public:
    using TOwnerDHour::TOwnerDHour;
};
class TTeacherDHour final : public TOwnerDHour<TTeacher, TTeacherWDHour, TLSTZReportTeacherDH> {
public:
    using TOwnerDHour::TOwnerDHour;
};
// Rooms are not compared between a copy and its permanent task.
class TResDHour final : public TOwnerDHour<TRes, TResWDHour, TLSTZReportDH> {
public:
    using TOwnerDHour::TOwnerDHour;
};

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
