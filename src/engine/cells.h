#pragma once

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
};

class TBanWHour {
public:
    TBanWHour(TBan *ban, int w, int h) : Ban(ban), W(w), H(h) {}
    TBan *Ban;
    int W;
    int H;
    TBanHour *Bell = nullptr;
};

class TTeacherWHour;
class TTeacherHour {
public:
    TTeacherHour(TTeacher *teacher, int h) : Teacher(teacher), H(h) {}
    TTeacher *Teacher; // nullptr: the cell of lessons without a teacher
    int H;
    QList<TTeacherWHour *> WArray_Tean;
};

class TTeacherWHour {
public:
    TTeacherWHour(TTeacher *teacher, int w, int h) : Teacher(teacher), W(w), H(h) {}
    TTeacher *Teacher;
    int W;
    int H;
    TTeacherHour *Tell = nullptr;
};

class TResWHour;
class TResHour {
public:
    TResHour(TRes *res, int h) : Res(res), H(h) {}
    TRes *Res; // nullptr: the cell of lessons without a room
    int H;
    QList<TResWHour *> WArray_Rean;
};

class TResWHour {
public:
    TResWHour(TRes *res, int w, int h) : Res(res), W(w), H(h) {}
    TRes *Res;
    int W;
    int H;
    TResHour *Rell = nullptr;
};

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

} // namespace pk
