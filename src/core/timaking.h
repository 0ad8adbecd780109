#pragma once

// The calendar-making record and the small time-table values it is made of
// (work/rest marks, the day-period pair, the regular/make-up table and the
// week's work/rest table) with their short text forms.

#include "core/arrayex.h"
#include "core/calen_arrays.h"
#include "core/enums.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace pk {

struct TTimapDH;

// The limits the wizard enforces; a stored calendar outside them is refused.
namespace calen_limits {
constexpr int MaxDays = 20;           // the default day identifiers cover 20 days
constexpr int MaxStageHours = 9;      // per stage
constexpr int MinMorningHours = 2;    // stage A
constexpr int MinAfternoonHours = 1;  // stage P
constexpr int MaxDayHours = 16;
constexpr int MaxWeekHours = 255;     // days × periods a day
} // namespace calen_limits

enum class T作息 : std::uint8_t { 作, 息 };
enum class T作息X : std::uint8_t { 作All, 息All, 作息Mix };

template <typename T> using T作息Array = EnumArray<T作息, T, 2>;

struct T作息Helper {
    static QChar ToChar01(T作息 m) { return m == T作息::作 ? QChar(u'1') : QChar(u'0'); }
    static bool TryChar01To(QChar c, T作息 &m);
    // Raises "T作息Helper.Char01To".
    static T作息 Char01To(QChar c);
};

struct T作息XHelper {
    // Raises "T作息XHelper.WRTo" for an empty set of cells.
    static T作息X WRTo(int workCount, int restCount);
};

struct T作息SUM {
    T作息Array<int> 作息NODH{};
    T作息X 作息X = T作息X::作All;

    static T作息SUM Create(int workCount, int restCount);
    void SetValue(int workCount, int restCount);
    T作息X Get作息X() const { return T作息XHelper::WRTo(作息NODH[T作息::作], 作息NODH[T作息::息]); }
    bool operator==(const T作息SUM &) const = default;
};

struct TDH {
    std::int8_t d = 0;
    std::int8_t h = 0;

    static TDH Create(int d, int h) { return TDH{std::int8_t(d), std::int8_t(h)}; }
    void SetValue(int dd, int hh) { d = std::int8_t(dd); h = std::int8_t(hh); }
    bool operator==(const TDH &) const = default;
};

// Per day whether the morning (A) and the afternoon (P) are regular or
// make-up time.
struct TDAP正补表 {
    std::uint8_t DNUM = 0;
    TDArray<TAPArray<QType>> DArray_APA;
    TDArray<TAPX正补> DArray_APX;

    static TDAP正补表 Create(int dnum);
    static TAPX正补 Combine(QType a, QType p);
    int CalcQS(QType q, SType s) const;
    void GetBy补课日次(const TDArray<TAPArray<bool>> &dArray_APBools);
    // "1" make-up, "0" regular, one character per day; raises
    // "TTimaking.SaveToFNS" for a half-day of another kind.
    QString SaveTo补课日次FNS(SType s) const;
    // Raises "TDAP正补表.ReadFrom补课日次FNS" on a short or malformed text.
    void ReadFrom补课日次FNS(const QString &a, const QString &p);
    bool operator==(const TDAP正补表 &) const = default;

private:
    void recombine();
};

// The week's work/rest marks, days × periods.
struct TDH作息表 {
    std::uint8_t DNUM = 0;
    std::uint8_t HNUM = 0;
    TDArray<THArray<T作息>> DAHArray;

    static TDH作息表 Create(int dnum, int hnum);
    static TDH作息表 Create全作(int dnum, int hnum) { return Create(dnum, hnum); }
    static TDH作息表 CreateOf公休时间(int dnum, int hnum, const QList<TDH> &restCells);
    static TDH作息表 DAHAryTo(int dnum, int hnum, const TDArray<THArray<T作息>> &marks);
    // Raises "TDH作息表.ReadFromFNS" or "T作息Helper.Char01To".
    static TDH作息表 FNSTo(int dnum, int hnum, const QString &text);
    QString ToFNS() const;

    void Set全作();
    void SetOf息时DHArray(const QList<TDH> &restCells);
    void Set末N日休(int n);
    void 作息反转AtDH(int d, int h);
    QList<TDH> Get息时DHArray() const;
    void ChangeDNUM(int n);
    void ChangeHNUM(int n);
    QString Get公休概述Overview(const TDArray<QChar> &dayIDs) const;

    T作息 at(int d, int h) const { return DAHArray(d, h); }

    T作息SUM SumOfAll() const;
    T作息SUM SumOfD(int d) const;
    T作息SUM SumOfD(int d, TShortSection section) const;
    T作息SUM SumOfH(int h) const;
    T作息SUM SumOfHSection(TShortSection section) const;
    T作息SUM SumOfTimapDH(const TTimapDH &map) const;
    bool operator==(const TDH作息表 &) const = default;

private:
    void checkCell(int d, int h, const char *where) const;
};

// The calendar's whole layout, worked out step by step before the calendar is
// built; each Decide… derives every table that depends on it.
struct TTimaking {
    T012 FNXH = 0;
    std::int8_t F周数 = 1;
    std::int8_t Fddnum = 0;
    TSArray<std::uint8_t> F一天节数SArray{};
    std::uint8_t F一天节数Total = 0;
    std::uint8_t F一天节数M加A = 0;
    std::uint8_t F一天节数A加P = 0;
    std::uint8_t F一天节数P加N = 0;
    std::uint8_t F一天节数M加A加P = 0;
    std::uint8_t F一天节数A加P加N = 0;
    TKArray<TShortSection> FKArray_HSection{};
    TSArray<TShortSection> FSArray_HSection{};
    TSArray<bool> FSArray_Checked{};
    THArray<KType> FHArray_K;
    THArray<SType> FHArray_S;
    THArray<std::int8_t> FHArray_SEG;
    THArray<std::int8_t> FHArray_SEGA;
    std::uint8_t FNUM_J = 0;
    TJArray<TJianKind> FJArray_JianKind;
    std::int8_t FJIndex午间 = 0;
    std::int8_t FJIndex晚间 = 0;
    TArrayEx<std::int8_t> FJIndexs大间;
    std::uint8_t FNUM_SEG = 0;
    TSEGArray<KType> FSEGArray_K;
    TSEGArray<TShortSection> FSEGArray_HSection;
    std::uint8_t FNUM_SEGA = 0;
    TSEGAArray<KType> FSEGAArray_K;
    TSEGAArray<std::int8_t> FSEGAArray_SEG;
    TSEGAArray<SType> FSEGAArray_S;
    TSEGAArray<TShortSection> FSEGAArray_HSection;
    TDAP正补表 FDAP正补表;
    TDArray<TSArray<QType>> FDASArray_Q;
    TDArray<THArray<QType>> FDAHArray_Q;
    TQArray<bool> FQArray_Checked{};
    TDArray<TQArray<TShortSection>> FDAQArray_HSection;
    TDArray<TQArray<bool>> FDAQArray_Checked;
    TSArray<std::uint8_t> F一周节数SArray{};
    TQArray<std::uint8_t> F一周节数QArray{};
    std::uint8_t F一周节数Total = 0;
    TDH作息表 FDH作息表;
    TQArray<int> FQArray_WorkDayCount{};
    TGH12Array<TArrayEx<std::int8_t>> FGH12Array_Indexs{};
    TGH12Array<bool> FGH12Array_Checked{};
    TDArray<QChar> FDayIDArray;
    TDArray<QString> FDayTitleArray;
    TArrayEx<std::int8_t> FHIndexs师同嫌;

    // Raises "TTimaking.Create" for a cycle code outside 0..2, a day count
    // outside 1..20, identifiers or titles not one per day, or a title that
    // holds "," (titles are stored joined by ",").
    static TTimaking Create(int nxh, int ddnum, const TDArray<QChar> &dayIDs, const TDArray<QString> &dayTitles);
    // Raises "TTimaking.Decide一天节数MAPN" outside the wizard's limits.
    void Decide一天节数MAPN(int m, int a, int p, int n);
    void DecideDAP正补表By补课日次(const QString &aText, const QString &pText);
    void DecideDAP正补表By补课日次(const TDArray<TAPArray<bool>> &dArray_APBools);
    void DecideDH作息表By公休时间(const QList<TDH> &restCells);
    void DecideDH作息表ByFNS(const QString &text);
    // Raises "TTimaking.Decide大间" for an index that is not a gap.
    void Decide大间(const TArrayEx<std::int8_t> &indexes);
    // Raise "TTimaking.Decide好节次" / "TTimaking.Decide最好节次" for an index
    // that is not a period.
    void Decide好节次(const TArrayEx<std::int8_t> &indexes);
    void Decide最好节次(const TArrayEx<std::int8_t> &indexes);

    // True when a day title survives being stored joined by ",".
    static bool IsStorableDayTitle(const QString &title);

private:
    void recomputeKinds();
    void recomputeWorkDays();
};

} // namespace pk
