/*
 * Declares the calendar's object graph: one class per base time axis (week, day, K, Q, stage,
 * jian, segment, segmenta, hour) and one per pairing of those with the week, with the day, or with
 * both. Each pairing keeps plain back-pointers to every coarser object it belongs to, plus arrays
 * or lists of its finer ones, so code can move in any direction without searching. TCalen keeps
 * the making record m and serves its counts and layout tables through inline accessors. It also
 * holds the top-level tables, which the objects fill in themselves through friendship. The build
 * work is split into private steps declared next to build(). Several statics take only indexes
 * (TWeek::GetItem, THour::GetItem, TDHour::GetItem, the CreateArrayFrom helpers), so they reach a
 * calendar that is not passed to them.
 */
#pragma once

// The task's calendar: the shape of the weekly time grid and, built from it
// once, one object per value of every time axis and per combination of axes,
// cross-linked with plain pointers. The calendar owns every object and frees
// them all at once; nothing is allocated after construction.

#include "core/arrayex.h"
#include "core/calen_arrays.h"
#include "core/current_task.h"
#include "core/enums.h"
#include "core/timaking.h"
#include "core/timap.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace pk {

// Every class is declared ahead because the classes point at each other in both directions, coarse
// to fine and back, before any of them is defined.
class TCalen;
class TWeek;
class TDay;
class TKob;
class TQob;
class TStage;
class TJian;
class TSegment;
class TSegmenta;
class THour;
class TWDay;
class TWKob;
class TWQob;
class TWStage;
class TWJian;
class TWSegment;
class TWSegmenta;
class TWHour;
class TDKob;
class TDQob;
class TDStage;
class TDJian;
class TDSegment;
class TDSegmenta;
class TDHour;
class TWDKob;
class TWDQob;
class TWDStage;
class TWDJian;
class TWDSegment;
class TWDSegmenta;
class TWDHour;

// The lists the objects keep of their finer objects, in index order.
template <typename T> using TObjList = std::vector<T *>;

// ---- Base axes -----------------------------------------------------------------

class TWeek : public CalenShaped<PlainSlot, CalAxis::W> {
public:
    // Receives the owning calendar and the week number; the number is kept in the int8_t Index, so
    // like every axis index here it must fit in -128..127.
    TWeek(TCalen *calen, int w);

    // Back-pointer to the owner; the week never frees it, and the pointer is valid only while that
    // calendar lives.
    TCalen *Calen;
    std::int8_t Index;
    QChar ID;
    // Both pointers start null and point at objects the calendar owns; read them only after the
    // calendar has finished building.
    TWJian *WJian午间 = nullptr;
    TWJian *WJian晚间 = nullptr;
    // Unlike the fixed-size arrays below, this is a plain vector whose length is whatever the
    // build puts in it, and it may be empty.
    TObjList<TWJian> WJians大间;
    // Indexed by day number; entry d is this week's pairing with day d.
    TDArray<TWDay *> ArrayWDays;
    TKArray<TWKob *> ArrayWKobs{};
    TQArray<TWQob *> ArrayWQobs{};
    TSArray<TWStage *> ArrayWStages{};
    TJArray<TWJian *> ArrayWJians;
    TSEGArray<TWSegment *> ArrayWSegments;
    TSEGAArray<TWSegmenta *> ArrayWSegmentas;
    THArray<TWHour *> ArrayWHours;
    // The two-level tables read outer index first: ArrayWDKobs[d][k] is this week's object for day
    // d and K value k.
    TDArray<TKArray<TWDKob *>> ArrayWDKobs;
    TDArray<TQArray<TWDQob *>> ArrayWDQobs;
    TDArray<TSArray<TWDStage *>> ArrayWDStages;
    TDArray<TJArray<TWDJian *>> ArrayWDJians;
    TDArray<TSEGArray<TWDSegment *>> ArrayWDSegments;
    TDArray<TSEGAArray<TWDSegmenta *>> ArrayWDSegmentas;
    TDArray<THArray<TWDHour *>> ArrayWDHours;

    // Takes only a week number, so it finds the calendar on its own rather than through a
    // parameter.
    static TWeek *GetItem(int w);
    // Static, so the ID of week w can be computed without an object.
    static QChar IndexToID(int w);
    // "单周" or "双周"; raises "TWeek.Title" in a one-week cycle.
    QString Title() const;

    // One value: every week; two values: week i gets value i; otherwise the
    // array stays as sized.
    template <typename T>
    static TWArray<T> CreateArrayFrom(int weeks, std::initializer_list<T> values)
    {
        // Starts from an array sized for the week count. Example: weeks 2 and {a, b} gives [a, b];
        // weeks 1 and {a, b} gives [a], because the loop also stops at weeks; {a, b, c} or {}
        // leaves the sized array untouched.
        TWArray<T> a = CreateArraySized<T>(weeks);
        if (values.size() == 1)
            a.fill(*values.begin());
        else if (values.size() == 2)
            for (int i = 0; i < weeks && i < 2; ++i)
                a[i] = *(values.begin() + i);
        return a;
    }
    template <typename T>
    static TWArray<T> CreateArrayFrom(std::initializer_list<T> values)
    {
        // Takes the week count from calenCount(CalAxis::W) rather than from a parameter.
        return CreateArrayFrom<T>(calenCount(CalAxis::W), values);
    }
    // A plain assignment, so dest takes source's size and contents whatever dest held before.
    template <typename T, int R>
    static void CopyArray(const CalArray<T, R> &source, CalArray<T, R> &dest) { dest = source; }
};

class TDay : public CalenShaped<PlainSlot, CalAxis::D> {
public:
    // Unlike TWeek, a day receives its title and ID from the caller rather than computing them.
    TDay(TCalen *calen, int d, const QString &title, QChar id);

    TCalen *Calen;
    std::int8_t Index;
    QChar ID;
    // A stored field, while TWeek computes its title each time it is called.
    QString Title;
    TAPArray<QType> APA正补{};
    TAPX正补 APX正补{};
    TDJian *DJian午间 = nullptr;
    TDJian *DJian晚间 = nullptr;
    TObjList<TDJian> DJians大间;
    // The day's summary; Check全息 reads its 作息X member.
    T作息SUM 作息SUM;
    TKArray<TDKob *> ArrayDKobs{};
    TQArray<TDQob *> ArrayDQobs{};
    TSArray<TDStage *> ArrayDStages{};
    TSEGArray<TDSegment *> ArrayDSegments;
    TSEGAArray<TDSegmenta *> ArrayDSegmentas;
    THArray<TDHour *> ArrayDHours;
    TJArray<TDJian *> ArrayDJians;
    TWArray<TWDay *> ArrayWDays;
    TWArray<TKArray<TWDKob *>> ArrayWDKobs;
    TWArray<TQArray<TWDQob *>> ArrayWDQobs;
    TWArray<TSArray<TWDStage *>> ArrayWDStages;
    TWArray<TSEGArray<TWDSegment *>> ArrayWDSegments;
    TWArray<TSEGAArray<TWDSegmenta *>> ArrayWDSegmentas;
    TWArray<THArray<TWDHour *>> ArrayWDHours;
    TWArray<TJArray<TWDJian *>> ArrayWDJians;

    // Only declared here; whether the day counts as working is worked out elsewhere.
    bool CheckWork() const;
    bool Check全息() const { return 作息SUM.作息X == T作息X::息All; }
    // A null slot means Q value q has no object on this day, so this tests for presence only.
    bool QChecked(QType q) const { return ArrayDQobs[q] != nullptr; }
    // The found object comes back through cell, which is written even though the method is const.
    bool CheckQ(QType q, TDQob *&cell) const;
    // The code is "D" followed by the index, e.g. index 3 gives "D3".
    QString GetCode() const { return QStringLiteral("D") + QString::number(Index); }

    // Raises "GetIDDefault" unless 0 <= i < n.
    static QChar GetID_Default(int nxh, int n, int i);
    // Builds the ID for every day from GetID_Default with the same nxh and n.
    static TDArray<QChar> GetIDArray_Default(int nxh, int n);
    // Turns stored text into an ID array for n days.
    static TDArray<QChar> FNS_TO_IDArray(int nxh, int n, const QString &text);
    // Raises "TDay.GetTitleDefault" unless 0 <= i < n.
    static QString GetTitle_Default(int nxh, int n, int i);
    // The title counterpart of GetIDArray_Default.
    static TDArray<QString> GetTitleArray_Default(int nxh, int n);
    static TDArray<QString> FNS_TO_TitleArray(int nxh, int n, const QString &text);
    // The non-raising form: returns false and leaves the result unusable when c is not in ids;
    // IDToIndex raises instead.
    static bool TryParseIDToIndex(const TDArray<QChar> &ids, QChar c, int &index);
    // Raises "TDay.IDToIndex".
    static int IDToIndex(const TDArray<QChar> &ids, QChar c);
    // "D" and a day number off the front of the text; raises
    // "TDay.LeftPickupDIndex".
    static int LeftPickupDIndex(QString &text);
    // Same pickup, but checks the day number against the given count instead of the current
    // calendar's.
    static int LeftPickupDIndex(QString &text, int dayCount);
};

// A fixed-slot type: its base takes the K slot set rather than a calendar axis, so its count does
// not depend on the record.
class TKob : public CalenFixed<KSlots> {
public:
    TKob(TCalen *calen, KType k);

    TCalen *Calen;
    KType K;
    std::int8_t Index;
    // HSection and NOH describe the periods this K value covers; NOH is unsigned 8-bit.
    TShortSection HSection;
    std::uint8_t NOH;
    // Indexed by stage type; the Stages list below holds the same kind of objects as a list.
    TSArray<TStage *> ArrayStages{};
    TObjList<TStage> Stages;
    TObjList<TSegment> Segments;
    TObjList<TSegmenta> Segmentas;
    TObjList<THour> Hours;
    T作息SUM 作息SUM;
    TWArray<TWKob *> ArrayWKobs;
    TDArray<TDKob *> ArrayDKobs;
    TWArray<TDArray<TWDKob *>> ArrayWDKobs;

    // Only 上 gives "上半天"; any other K value gives "下半天".
    QString Title() const { return K == KType::上 ? QStringLiteral("上半天") : QStringLiteral("下半天"); }
};

class TStage : public CalenFixed<SSlots> {
public:
    TStage(TCalen *calen, SType s);

    TCalen *Calen;
    SType S;
    std::int8_t Index;
    TShortSection HSection;
    std::uint8_t NOH;
    // The single parent K object of this stage.
    TKob *Kob;
    TObjList<TSegmenta> Segmentas;
    TObjList<THour> Hours;
    T作息SUM 作息SUM;
    TWArray<TWStage *> ArrayWStages;
    TDArray<TDStage *> ArrayDStages;
    TWArray<TDArray<TWDStage *>> ArrayWDStages;
};

class TQob : public CalenFixed<QSlots> {
public:
    // Index (display order) and Q are separate fields, so Q's own value is not the display order.
    TQob(TCalen *calen, QType q);

    TCalen *Calen;
    std::int8_t Index; // display order: 正 0, 早 1, 晚 2, 补 3
    QType Q;
    // Day-by-stage table of the per-day stage objects that belong to this Q.
    TDArray<TSArray<TDStage *>> ArrayDStages;
    TObjList<TDStage> DStages;
    TObjList<TDSegmenta> DSegmentas;
    TObjList<TDHour> DHours;
    T作息SUM 作息SUM;
    TWArray<TWQob *> ArrayWQobs;
    TDArray<TDQob *> ArrayDQobs;
    TWArray<TDArray<TWDQob *>> ArrayWDQobs;
    // Only for 正 and 补.
    TGH12Array<TObjList<TDHour>> GH12Array_DHours;
    TAPArray<TObjList<TDHour>> APArray_DHours;

    QString Title() const;
    // Builds a day-by-period map for this Q value.
    TTimapDH GetTimapDH() const;
};

class TJian : public CalenShaped<PlainSlot, CalAxis::J> {
public:
    // Gaps use the plain calendar J axis, so their count is TCalen::NUM_J.
    TJian(TCalen *calen, int j);

    TCalen *Calen;
    std::int8_t Index;
    TJianKind Kind;
    QString UserDefinedTitle;
    // The period on each side of this gap; both start null.
    THour *Hour前 = nullptr;
    THour *Hour后 = nullptr;
    TWArray<TWJian *> ArrayWJians;
    TDArray<TDJian *> ArrayDJians;
    TWArray<TDArray<TWDJian *>> ArrayWDJians;

    QString CalcNativeTitle() const;
    // A non-empty UserDefinedTitle always wins; an empty one falls back to CalcNativeTitle.
    QString CalcTitle() const { return UserDefinedTitle.isEmpty() ? CalcNativeTitle() : UserDefinedTitle; }
    QString ID() const;
    // Looks up this gap's object for week w and day d.
    TWDJian *WDItem(int w, int d) const;
};

class TSegment : public CalenShaped<PlainSlot, CalAxis::SEG> {
public:
    TSegment(TCalen *calen, int seg);

    TCalen *Calen;
    std::int8_t Index;
    TKob *Kob;
    TShortSection HSection;
    std::uint8_t NOH;
    TObjList<THour> Hours;
    // Indexed by stage type: the segmenta of this segment in each stage slot.
    TSArray<TSegmenta *> ArraySegmentas{};
    T作息SUM 作息SUM;
    TWArray<TWSegment *> ArrayWSegments;
    TDArray<TDSegment *> ArrayDSegments;
    TWArray<TDArray<TWDSegment *>> ArrayWDSegments;

    QString ID() const;
    // The title is "节段" followed by ID(), so it changes whenever ID does.
    QString Title() const { return QStringLiteral("节段") + ID(); }
};

class TSegmenta : public CalenShaped<PlainSlot, CalAxis::SEGA> {
public:
    TSegmenta(TCalen *calen, int sega);

    TCalen *Calen;
    std::int8_t Index;
    // A segmenta belongs to exactly one segment, one stage and one K value at once.
    TSegment *Segment;
    TStage *Stage;
    TKob *Kob;
    TShortSection HSection;
    std::uint8_t NOH;
    TObjList<THour> Hours;
    T作息SUM 作息SUM;
    TWArray<TWSegmenta *> ArrayWSegmentas;
    TDArray<TDSegmenta *> ArrayDSegmentas;
    TWArray<TDArray<TWDSegmenta *>> ArrayWDSegmentas;

    QString Title() const;
};

// Boards draw a separator after a period; these are its colours (RGB).
constexpr unsigned kLineBlack = 0x000000;
// Only the numbers are fixed here; which period gets which colour is decided by
// THour::Check是否绘制后隔线.
constexpr unsigned kLineRed = 0xFF0000;
constexpr unsigned kLineFuchsia = 0xFF00FF;

class THour : public CalenShaped<PlainSlot, CalAxis::H> {
public:
    THour(TCalen *calen, int h);

    TCalen *Calen;
    std::int8_t Index;
    TKob *Kob;
    TStage *Stage;
    TJian *Jian前 = nullptr;
    TJian *Jian后 = nullptr;
    // Position inside the stage, as opposed to Index, which counts through the whole day.
    std::int8_t IndexInStage;
    TSegment *Segment;
    TSegmenta *Segmenta;
    GHType GH;
    bool 师同嫌;
    T作息SUM 作息SUM;
    TWArray<TWHour *> ArrayWHours;
    TDArray<TDHour *> ArrayDHours;
    TWArray<TDArray<TWDHour *>> ArrayWDHours;

    // Takes only a period number, so the calendar is found without a parameter.
    static THour *GetItem(int h);
    // True only for period 0.
    bool IsFirst() const { return Index == 0; }
    bool IsLast() const;
    THour *GetNext() const;
    THour *GetPrior() const;
    TJian *前Jian() const { return Jian前; }
    TJian *后Jian() const { return Jian后; }
    // The code is "H" followed by the index, e.g. period 5 gives "H5".
    QString GetCode() const { return QStringLiteral("H") + QString::number(Index); }
    QString GetJoCode() const;
    // The period of a two-digit (or plain) placement code; raises
    // "THour.GetItemByJoCode" for a text that is not a period of the
    // current calendar.
    static THour *GetItemByJoCode(const QString &code);
    // The non-raising form, checked against a given count instead of the current calendar.
    static bool TryJoCodeToIndex(const QString &code, int hourCount, int &h);

    QString ID() const;
    QString IDRich() const;
    QString Title() const { return IDRich(); }
    // Turns a day-wide period number p into its ID, using counts (periods per stage) to find the
    // stage.
    static QString IndexToID(const TSArray<std::uint8_t> &counts, int p);
    static QString IndexToID(SType s, int i);
    static QString IndexToID(const TSArray<std::uint8_t> &counts, SType s, int i);
    // The Rich forms produce the text used by IDRich, which Title returns.
    static QString IndexToIDRich(SType s, int i);
    static QString IndexToIDRich(const TSArray<std::uint8_t> &counts, SType s, int i);

    // Raises "THour.LeftPickupHIndex".
    static int LeftPickupHIndex(QString &text);
    // Same pickup, checked against a given period count.
    static int LeftPickupHIndex(QString &text, int hourCount);
    // Returns whether a separator follows this period and passes its colour back through colour.
    bool Check是否绘制后隔线(unsigned &colour) const;

    // Splits text into the returned marker character and the rest, which is written to rest.
    static QChar CheckUIIString节次范围标识(const QString &text, QString &rest);
    static bool CheckUIString节位标识(const QString &text, long long &position);
    // Resolves a period order text into index using counts for the periods per stage.
    static bool CheckUIString节序(const TSArray<std::uint8_t> &counts, const QString &text, int &index);

    // Strict list form: no value, one value, or one per period; otherwise
    // raises "THour.CreateArray".
    template <typename T>
    static THArray<T> CreateArrayFrom(int hours, std::initializer_list<T> values)
    {
        // Example for 8 periods: {x} gives eight x; {a..h} copies each value in order; {a, b}
        // raises; {} leaves the array as sized.
        THArray<T> a = CreateArraySized<T>(hours);
        if (values.size() == 1)
            a.fill(*values.begin());
        else if (values.size() > 1) {
            // Stricter than TWeek's form: a partial list is an error, not ignored.
            if (int(values.size()) != hours)
                raise("THour.CreateArray");
            int i = 0;
            for (const T &v : values)
                a[i++] = v;
        }
        return a;
    }
    template <typename T>
    static THArray<T> CreateArrayFrom(std::initializer_list<T> values)
    {
        // Takes the period count from calenCount(CalAxis::H).
        return CreateArrayFrom<T>(calenCount(CalAxis::H), values);
    }
};

// ---- Week combinations -----------------------------------------------------------

class TWDay : public CalenShaped<PlainSlot, CalAxis::W, CalAxis::D> {
public:
    // Built from the two base objects it pairs, not from indexes.
    TWDay(TWeek *week, TDay *day);

    TWeek *Week;
    TDay *Day;
    // Holds this week-day's 午间 and 晚间 gap objects in one small array.
    T午晚间Array<TWDJian *> WDJian午晚间Array{};
    TObjList<TWDJian> WDJians大间;
    TKArray<TWDKob *> ArrayWDKobs{};
    TQArray<TWDQob *> ArrayWDQobs{};
    TSArray<TWDStage *> ArrayWDStages{};
    TSEGArray<TWDSegment *> ArrayWDSegments;
    TSEGAArray<TWDSegmenta *> ArrayWDSegmentas;
    THArray<TWDHour *> ArrayWDHours;
    TJArray<TWDJian *> ArrayWDJians;

    // Static lookup by week and day number.
    static TWDay *Get(int w, int d);
    QString Title() const;
};

// Pairs a K slot with a week; its base combines KSlots with the week axis.
class TWKob : public CalenShaped<KSlots, CalAxis::W> {
public:
    TWKob(TWeek *week, TKob *kob);

    TWeek *Week;
    TKob *Kob;
    TSArray<TWStage *> ArrayWStages{};
    TObjList<TWStage> WStages;
    TObjList<TWSegment> WSegments;
    TObjList<TWSegmenta> WSegmentas;
    TObjList<TWHour> WHours;
    TDArray<TWDKob *> ArrayWDKobs;
};

class TWQob : public CalenShaped<QSlots, CalAxis::W> {
public:
    TWQob(TWeek *week, TQob *qob);

    TWeek *Week;
    TQob *Qob;
    // Day-by-stage table limited to this Q value in this week.
    TDArray<TSArray<TWDStage *>> ArrayWDStages;
    TObjList<TWDStage> WDStages;
    TObjList<TWDSegmenta> WDSegmentas;
    TObjList<TWDHour> WDHours;
    TDArray<TWDQob *> ArrayWDQobs;
};

class TWStage : public CalenShaped<SSlots, CalAxis::W> {
public:
    TWStage(TWeek *week, TStage *stage);

    TWeek *Week;
    TStage *Stage;
    // Parent link one level up, so a week's stage reaches its K object directly.
    TWKob *WKob;
    TObjList<TWSegmenta> WSegmentas;
    TObjList<TWHour> WHours;
    TDArray<TWDStage *> ArrayWDStages;
};

class TWJian : public CalenShaped<PlainSlot, CalAxis::W, CalAxis::J> {
public:
    TWJian(TWeek *week, TJian *jian);

    TWeek *Week;
    TJian *Jian;
    // Week-level copies of the gap's neighbouring periods; both start null.
    TWHour *WHour前 = nullptr;
    TWHour *WHour后 = nullptr;
    TDArray<TWDJian *> ArrayWDJians;
};

class TWSegment : public CalenShaped<PlainSlot, CalAxis::W, CalAxis::SEG> {
public:
    TWSegment(TWeek *week, TSegment *segment);

    TWeek *Week;
    TSegment *Segment;
    TWKob *WKob;
    TObjList<TWHour> WHours;
    // Indexed by stage type, as in TSegment.
    TSArray<TWSegmenta *> ArrayWSegmentas{};
    TDArray<TWDSegment *> ArrayWDSegments;
};

class TWSegmenta : public CalenShaped<PlainSlot, CalAxis::W, CalAxis::SEGA> {
public:
    TWSegmenta(TWeek *week, TSegmenta *segmenta);

    TWeek *Week;
    TSegmenta *Segmenta;
    // Each week segmenta links to its week stage, week K object and week segment, the same links
    // TSegmenta has.
    TWStage *WStage;
    TWKob *WKob;
    TWSegment *WSegment;
    TObjList<TWHour> WHours;
    TDArray<TWDSegmenta *> ArrayWDSegmentas;
};

class TWHour : public CalenShaped<PlainSlot, CalAxis::W, CalAxis::H> {
public:
    TWHour(TWeek *week, THour *hour);

    TWeek *Week;
    THour *Hour;
    // Every coarser week-level object this period belongs to, so no search is needed.
    TWKob *WKob;
    TWStage *WStage;
    TWJian *WJian前;
    TWJian *WJian后;
    TWSegment *WSegment;
    TWSegmenta *WSegmenta;
    TDArray<TWDHour *> ArrayWDHours;

    // No range check: callers keep the target inside the day.
    TWHour *GetNeighbor(int offset) const;
};

// ---- Day combinations ------------------------------------------------------------

class TDKob : public CalenShaped<KSlots, CalAxis::D> {
public:
    // Pairs a K slot with a day.
    TDKob(TDay *day, TKob *kob);

    TDay *Day;
    TKob *Kob;
    // Each day-level object has its own summary, separate from its base object's.
    T作息SUM 作息SUM;
    TSArray<TDStage *> ArrayDStages{};
    TObjList<TDStage> DStages;
    TObjList<TDSegment> DSegments;
    TObjList<TDSegmenta> DSegmentas;
    TObjList<TDHour> DHours;
    TWArray<TWDKob *> ArrayWDKobs;

    QString Title() const;
};

class TDQob : public CalenShaped<QSlots, CalAxis::D> {
public:
    TDQob(TDay *day, TQob *qob);

    TDay *Day;
    TQob *Qob;
    // Unlike TQob, the day form records its own period section and count, because a Q value can
    // cover different periods on different days.
    TShortSection HSection;
    std::int8_t NOH;
    T作息SUM 作息SUM;
    TSArray<TDStage *> ArrayDStages{};
    TObjList<TDStage> DStages;
    TObjList<TDSegmenta> DSegmentas;
    TObjList<TDHour> DHours;
    TWArray<TWDQob *> ArrayWDQobs;
};

class TDStage : public CalenShaped<SSlots, CalAxis::D> {
public:
    TDStage(TDay *day, TStage *stage);

    TDay *Day;
    TStage *Stage;
    // Both the base Q and this day's Q object are kept, one link for each level.
    TQob *Qob;
    TDKob *DKob;
    TDQob *DQob;
    T作息SUM 作息SUM;
    TObjList<TDSegmenta> DSegmentas;
    TObjList<TDHour> DHours;
    TWArray<TWDStage *> ArrayWDStages;
};

class TDJian : public CalenShaped<PlainSlot, CalAxis::D, CalAxis::J> {
public:
    TDJian(TDay *day, TJian *jian);

    TDay *Day;
    TJian *Jian;
    // The day's periods on each side of the gap; both start null.
    TDHour *DHour前 = nullptr;
    TDHour *DHour后 = nullptr;
    TWArray<TWDJian *> ArrayWDJians;

    bool 前后课时皆Work() const;
};

class TDSegment : public CalenShaped<PlainSlot, CalAxis::D, CalAxis::SEG> {
public:
    TDSegment(TDay *day, TSegment *segment);

    TDay *Day;
    TSegment *Segment;
    TDKob *DKob;
    T作息SUM 作息SUM;
    // Indexed by stage type; holds this day segment's segmenta.
    TSArray<TDSegmenta *> ArrayDSegmenta{};
    TObjList<TDHour> DHours;
    TWArray<TWDSegment *> ArrayWDSegments;

    QString Title() const;
};

class TDSegmenta : public CalenShaped<PlainSlot, CalAxis::D, CalAxis::SEGA> {
public:
    TDSegmenta(TDay *day, TSegmenta *segmenta);

    TDay *Day;
    TSegmenta *Segmenta;
    TDStage *DStage;
    TQob *Qob;
    TDKob *DKob;
    TDQob *DQob;
    TDSegment *DSegment;
    T作息SUM 作息SUM;
    TObjList<TDHour> DHours;
    TWArray<TWDSegmenta *> ArrayWDSegmentas;

    QString Title() const;
};

class TDHour : public CalenShaped<PlainSlot, CalAxis::D, CalAxis::H> {
public:
    TDHour(TDay *day, THour *hour);

    TDay *Day;
    THour *Hour;
    TQob *Qob;
    TDKob *DKob;
    TDQob *DQob;
    TDStage *DStage;
    TDJian *DJian前;
    TDJian *DJian后;
    TDSegment *DSegment;
    TDSegmenta *DSegmenta;
    // Stored code text for the day-period; GetCode() is declared separately.
    QString Code;
    // Work and Rest each test one value, so any third value makes both false.
    T作息 作息;
    TWArray<TWDHour *> ArrayWDHours;

    bool Work() const { return 作息 == T作息::作; }
    bool Rest() const { return 作息 == T作息::息; }
    // Static lookup by day and period numbers.
    static TDHour *GetItem(int d, int h);
    // Builds the day-period pair from the private index helpers.
    TDH GetDH() const { return TDH::Create(dayIndex(), hourIndex()); }
    QString GetCode() const;
    // Checks a code's form and passes the parsed day and period back through d and h.
    static bool CheckCodeSyntax(const QString &code, int &d, int &h);
    QString GetJoCode() const;
    // Accepts any number of day digits ("407", "1203"); raises
    // "TDHour.GetItemByJoCode" for a code outside the current calendar.
    static TDHour *GetItemByJoCode(const QString &code);
    // The non-raising form, with the day and period counts passed in.
    static bool TryJoCodeToDH(const QString &code, int dayCount, int hourCount, int &d, int &h);
    QString Title() const;

    // Moves inside the day grid; the target must lie inside it.
    TDHour *GetAnother_AddHourDiff(int offset) const;
    // Another name for GetAnother_AddHourDiff.
    TDHour *GetAnotherByDiff(int offset) const { return GetAnother_AddHourDiff(offset); }
    // Negates and forwards: offset 2 moves the same as GetAnother_AddHourDiff(-2), under the same
    // rule to stay inside the day grid.
    TDHour *GetAnother_SubtractHourDiff(int offset) const { return GetAnother_AddHourDiff(-offset); }
    // Moves by a day-and-period difference rather than a period count.
    TDHour *GetAnother_SubtractDiff(TDH diff) const;
    // Returns how far this day-period lies from other, as a TDH pair.
    TDH GetDiff_SubtractAnother(const TDHour *other) const;

private:
    // Private because outside code gets both values together through GetDH.
    int dayIndex() const;
    int hourIndex() const;
};

// ---- Week × day combinations ------------------------------------------------------

class TWDKob : public CalenShaped<KSlots, CalAxis::W, CalAxis::D> {
public:
    // Built from its week-day pair; Week and Day are stored alongside WDay so they can be read
    // without going through it.
    TWDKob(TWDay *wday, TKob *kob);

    TWeek *Week;
    TDay *Day;
    TKob *Kob;
    TWDay *WDay;
    TWKob *WKob;
    TDKob *DKob;
    TSArray<TWDStage *> ArrayWDStages{};
    TObjList<TWDStage> WDStages;
    TObjList<TWDSegment> WDSegments;
    TObjList<TWDSegmenta> WDSegmentas;
    TObjList<TWDHour> WDHours;

    // Static lookup by week, day and K value.
    static TWDKob *Get(int w, int d, KType k);
    QString Title() const;
};

class TWDQob : public CalenShaped<QSlots, CalAxis::W, CalAxis::D> {
public:
    TWDQob(TWDay *wday, TQob *qob);

    TWeek *Week;
    TDay *Day;
    TQob *Qob;
    TWDay *WDay;
    TWQob *WQob;
    TDQob *DQob;
    // Indexed by stage type; slots for stages outside this Q value are not part of it.
    TSArray<TWDStage *> ArrayWDStages{};
    TObjList<TWDStage> WDStages;
    TObjList<TWDSegmenta> WDSegmentas;
    TObjList<TWDHour> WDHours;

    QString Title() const;
};

class TWDStage : public CalenShaped<SSlots, CalAxis::W, CalAxis::D> {
public:
    TWDStage(TWDay *wday, TStage *stage);

    TWeek *Week;
    TDay *Day;
    TStage *Stage;
    TWDay *WDay;
    // Links to every level above it: week, day, week-day, week Q, week stage, day stage, week-day
    // K and week-day Q.
    TWQob *WQob;
    TWStage *WStage;
    TDStage *DStage;
    TWDKob *WDKob;
    TWDQob *WDQob;
    TObjList<TWDSegmenta> WDSegmentas;
    TObjList<TWDHour> WDHours;
};

class TWDJian : public CalenShaped<PlainSlot, CalAxis::W, CalAxis::D, CalAxis::J> {
public:
    TWDJian(TWDay *wday, TJian *jian);

    TWeek *Week;
    TDay *Day;
    TJian *Jian;
    TWDay *WDay;
    TWJian *WJian;
    TDJian *DJian;
    // The week-day's periods on each side of the gap; both start null.
    TWDHour *WDHour前 = nullptr;
    TWDHour *WDHour后 = nullptr;

    QString Title() const;
};

class TWDSegment : public CalenShaped<PlainSlot, CalAxis::W, CalAxis::D, CalAxis::SEG> {
public:
    TWDSegment(TWDay *wday, TSegment *segment);

    TWeek *Week;
    TDay *Day;
    TSegment *Segment;
    TWDay *WDay;
    TWSegment *WSegment;
    TDSegment *DSegment;
    TWDKob *WDKob;
    // Indexed by stage type, as at the other segment levels.
    TSArray<TWDSegmenta *> ArrayWDSegmenta{};
    TObjList<TWDHour> WDHours;

    QString Title() const;
};

class TWDSegmenta : public CalenShaped<PlainSlot, CalAxis::W, CalAxis::D, CalAxis::SEGA> {
public:
    TWDSegmenta(TWDay *wday, TSegmenta *segmenta);

    TWeek *Week;
    TDay *Day;
    TSegmenta *Segmenta;
    TWDay *WDay;
    TWSegmenta *WSegmenta;
    TDSegmenta *DSegmenta;
    // The segmenta's Q value seen at week level and at week-day level.
    TWQob *WQob;
    TWDQob *WDQob;
    TWDKob *WDKob;
    TWDStage *WDStage;
    TWDSegment *WDSegment;
    TObjList<TWDHour> WDHours;

    QString Title() const;
};

class TWDHour : public CalenShaped<PlainSlot, CalAxis::W, CalAxis::D, CalAxis::H> {
public:
    TWDHour(TWDay *wday, THour *hour);

    // The finest object: it links to every coarser object that contains this week, day and period.
    TWeek *Week;
    TDay *Day;
    THour *Hour;
    TWDay *WDay;
    TWHour *WHour;
    TDHour *DHour;
    TWQob *WQob;
    TWDQob *WDQob;
    TWDKob *WDKob;
    TWDStage *WDStage;
    TWDJian *WDJian前;
    TWDJian *WDJian后;
    TWDSegment *WDSegment;
    TWDSegmenta *WDSegmenta;

    // Accessors with the Q name placed first; they return the same pointers as WDJian前 and
    // WDJian后.
    TWDJian *前WDJian() const { return WDJian前; }
    TWDJian *后WDJian() const { return WDJian后; }
    QString Title() const;
};

// ---- The calendar ---------------------------------------------------------------

class TCalen {
public:
    // Builds the calendar from a making record and stores it as the current
    // task's FCalen first; raises "TCalen.Create" when no task is current or
    // the record has not been through every Decide… step.
    explicit TCalen(const TTimaking &record);
    // Frees every object at once; no object frees another.
    ~TCalen();
    // Copying is disabled: every object holds a plain Calen pointer to this one instance, and a
    // copy would share those objects without owning them.
    TCalen(const TCalen &) = delete;
    TCalen &operator=(const TCalen &) = delete;

    // Reads the "Calen" object of a task. Every count, index list and text
    // is checked against the wizard's limits; a bad one raises a fault that
    // names the key ("TCalen.CreateFromJosn.上午节数") or the reader's own text.
    static std::unique_ptr<TCalen> CreateFromJosn(const QJsonObject &o);
    // Reads only the making record, without building any objects.
    static TTimaking TimakingFromJosn(const QJsonObject &o);
    // Writes the calendar back out as a JSON object.
    QJsonObject SaveToJosn() const;

    // Counts
    T012 NXH() const { return m.FNXH; }
    int NUM_W() const { return m.F周数; }
    int NUM_D() const { return m.Fddnum; }
    // Total periods per day; the NUM_…加… values below are partial sums over groups of periods.
    int NUM_H() const { return m.F一天节数Total; }
    int NUM_M加A() const { return m.F一天节数M加A; }
    int NUM_A加P() const { return m.F一天节数A加P; }
    int NUM_P加N() const { return m.F一天节数P加N; }
    int NUM_M加A加P() const { return m.F一天节数M加A加P; }
    int NUM_A加P加N() const { return m.F一天节数A加P加N; }
    int NUM_SEG() const { return m.FNUM_SEG; }
    int NUM_SEGA() const { return m.FNUM_SEGA; }
    // Products of the base counts. Example: 2 weeks, 5 days and 8 periods give NUM_WD 10, NUM_DH
    // 40 and NUM_WDH 80.
    int NUM_WD() const { return NUM_W() * NUM_D(); }
    int NUM_DH() const { return NUM_D() * NUM_H(); }
    int NUM_WDH() const { return NUM_W() * NUM_D() * NUM_H(); }
    int NUM_J() const { return m.FNUM_J; }

    // Layout tables
    const TKArray<TShortSection> &KArray_HSection() const { return m.FKArray_HSection; }
    const THArray<KType> &HArray_K() const { return m.FHArray_K; }
    const TSArray<TShortSection> &SArray_HSection() const { return m.FSArray_HSection; }
    const TSArray<std::uint8_t> &SArray_NOH() const { return m.F一天节数SArray; }
    const TSArray<std::uint8_t> &SArray_NODH() const { return m.F一周节数SArray; }
    const TSArray<bool> &SArray_Checked() const { return m.FSArray_Checked; }
    const THArray<SType> &HArray_S() const { return m.FHArray_S; }
    const TJArray<TJianKind> &JArray_JianKind() const { return m.FJArray_JianKind; }
    int JIndex午间() const { return m.FJIndex午间; }
    // Past the last gap when there are no evening periods: no evening break.
    int JIndex晚间() const { return m.FJIndex晚间; }
    // True only when the index is in 0..NUM_J-1. Example: NUM_J 9 with JIndex晚间 9 gives false.
    bool Has晚间() const { return m.FJIndex晚间 >= 0 && m.FJIndex晚间 < m.FNUM_J; }
    // The 大间 gap indexes, held as an int8_t list.
    const TArrayEx<std::int8_t> &JIndexs大间() const { return m.FJIndexs大间; }
    const TSEGArray<KType> &SEGArray_K() const { return m.FSEGArray_K; }
    const TSEGArray<TShortSection> &SEGArray_HSection() const { return m.FSEGArray_HSection; }
    const THArray<std::int8_t> &HArray_SEG() const { return m.FHArray_SEG; }
    const TSEGAArray<KType> &SEGAArray_K() const { return m.FSEGAArray_K; }
    const TSEGAArray<std::int8_t> &SEGAArray_SEG() const { return m.FSEGAArray_SEG; }
    const TSEGAArray<SType> &SEGAArray_S() const { return m.FSEGAArray_S; }
    const TSEGAArray<TShortSection> &SEGAArray_HSection() const { return m.FSEGAArray_HSection; }
    const THArray<std::int8_t> &HArray_SEGA() const { return m.FHArray_SEGA; }
    const TDAP正补表 &DAP正补表() const { return m.FDAP正补表; }
    // Day-by-stage table of the Q value each stage takes on each day.
    const TDArray<TSArray<QType>> &DASArray_Q() const { return m.FDASArray_Q; }
    const TDArray<THArray<QType>> &DAHArray_Q() const { return m.FDAHArray_Q; }
    const TQArray<std::uint8_t> &QArray_NODH() const { return m.F一周节数QArray; }
    const TQArray<bool> &QArray_Checked() const { return m.FQArray_Checked; }
    const TDArray<TQArray<TShortSection>> &DAQArray_HSection() const { return m.FDAQArray_HSection; }
    const TDArray<TQArray<bool>> &DAQArray_Checked() const { return m.FDAQArray_Checked; }
    // Per GH12 slot, a list of period indexes and a checked flag.
    const TGH12Array<TArrayEx<std::int8_t>> &GH12Array_Indexs() const { return m.FGH12Array_Indexs; }
    const TGH12Array<bool> &GH12Array_Checked() const { return m.FGH12Array_Checked; }
    const TArrayEx<std::int8_t> &HIndexs师同嫌() const { return m.FHIndexs师同嫌; }
    const TDH作息表 &DH作息表() const { return m.FDH作息表; }
    const TDArray<QChar> &DayIDArray() const { return m.FDayIDArray; }
    const TDArray<QString> &DayTitleArray() const { return m.FDayTitleArray; }

    // Derived values
    const T作息SUM &作息SUM() const { return F作息SUM; }
    int 一周有作天数() const { return F一周有作天数; }
    int 一周有息天数() const { return F一周有息天数; }
    // Typical timaps keyed by type, filled by buildTypicalTimapDHs.
    const std::map<TTimapDHTYP, TTimapDH> &TypicalTimapDHs() const { return FTypicalTimapDHs; }
    int SEGANOHMax() const { return FSEGANOHMax; }
    const TAPArray<int> &SEGANOHMaxAP() const { return FSEGANOHMaxAP; }

    // Object tables
    const TWArray<TWeek *> &ArrayWeeks() const { return FArrayWeeks; }
    const TDArray<TDay *> &ArrayDays() const { return FArrayDays; }
    const TKArray<TKob *> &ArrayKobs() const { return FArrayKobs; }
    const TQArray<TQob *> &ArrayQobs() const { return FArrayQobs; }
    const TSArray<TStage *> &ArrayStages() const { return FArrayStages; }
    const TSEGArray<TSegment *> &ArraySegments() const { return FArraySegments; }
    const TSEGAArray<TSegmenta *> &ArraySegmentas() const { return FArraySegmentas; }
    const THArray<THour *> &ArrayHours() const { return FArrayHours; }
    const TJArray<TJian *> &ArrayJians() const { return FArrayJians; }
    // Two- and three-level tables read week first, then day, then the finer axis.
    const TWArray<TDArray<TWDay *>> &ArrayWDays() const { return FArrayWDays; }
    const TWArray<TKArray<TWKob *>> &ArrayWKobs() const { return FArrayWKobs; }
    const TWArray<TQArray<TWQob *>> &ArrayWQobs() const { return FArrayWQobs; }
    const TWArray<TSArray<TWStage *>> &ArrayWStages() const { return FArrayWStages; }
    const TWArray<TSEGArray<TWSegment *>> &ArrayWSegments() const { return FArrayWSegments; }
    const TWArray<TSEGAArray<TWSegmenta *>> &ArrayWSegmentas() const { return FArrayWSegmentas; }
    const TWArray<THArray<TWHour *>> &ArrayWHours() const { return FArrayWHours; }
    const TWArray<TJArray<TWJian *>> &ArrayWJians() const { return FArrayWJians; }
    const TDArray<TKArray<TDKob *>> &ArrayDKobs() const { return FArrayDKobs; }
    const TDArray<TQArray<TDQob *>> &ArrayDQobs() const { return FArrayDQobs; }
    const TDArray<TSArray<TDStage *>> &ArrayDStages() const { return FArrayDStages; }
    const TDArray<TSEGArray<TDSegment *>> &ArrayDSegments() const { return FArrayDSegments; }
    const TDArray<TSEGAArray<TDSegmenta *>> &ArrayDSegmentas() const { return FArrayDSegmentas; }
    const TDArray<THArray<TDHour *>> &ArrayDHours() const { return FArrayDHours; }
    const TDArray<TJArray<TDJian *>> &ArrayDJians() const { return FArrayDJians; }
    const TWArray<TDArray<TKArray<TWDKob *>>> &ArrayWDKobs() const { return FArrayWDKobs; }
    const TWArray<TDArray<TQArray<TWDQob *>>> &ArrayWDQobs() const { return FArrayWDQobs; }
    const TWArray<TDArray<TSArray<TWDStage *>>> &ArrayWDStages() const { return FArrayWDStages; }
    const TWArray<TDArray<TSEGArray<TWDSegment *>>> &ArrayWDSegments() const { return FArrayWDSegments; }
    const TWArray<TDArray<TSEGAArray<TWDSegmenta *>>> &ArrayWDSegmentas() const { return FArrayWDSegmentas; }
    const TWArray<TDArray<THArray<TWDHour *>>> &ArrayWDHours() const { return FArrayWDHours; }
    const TWArray<TDArray<TJArray<TWDJian *>>> &ArrayWDJians() const { return FArrayWDJians; }

    // Lists and single links
    TJian *Jian午间() const { return FJian午间; }
    TJian *Jian晚间() const { return FJian晚间; }
    const TObjList<TJian> &Jians大间() const { return FJians大间; }
    const TGH12Array<TObjList<THour>> &GH12Array_Hours() const { return FGH12Array_Hours; }
    const TObjList<THour> &Hours师同嫌() const { return FHours师同嫌; }
    // Day-periods split into working and resting lists.
    const TObjList<TDHour> &WorkDHours() const { return FWorkDHours; }
    const TObjList<TDHour> &RestDHours() const { return FRestDHours; }

    // Day labels; raise "TCalen.SetDayID" / "TCalen.SetDayTitle" for a day
    // outside the week, and SetDayTitle also for a title holding "," (or
    // "，"), which would not survive being stored joined by ",".
    void SetDayID(int d, QChar id);
    // Raises for a day outside the week or for a title with a comma, as explained above.
    void SetDayTitle(int d, const QString &title);

    // A null slot means the Q value is absent from the calendar; this matches TDay::QChecked one
    // level up.
    bool CheckQ(QType q) const { return FArrayQobs[q] != nullptr; }
    // Works by day and period number instead of through a TDHour object.
    bool CheckWork_DH(int d, int h) const;
    int Get全息日数() const;
    // Returns int8_t day indexes.
    QList<std::int8_t> GetWorkDayArray() const;
    QList<std::int8_t> GetAllDayArray() const;
    // Turns the periods of GH slot gh into a single string.
    QString GetSSOfGH12Hours(int gh) const;
    QString GetSSOfJIndexs大间() const;
    QString GetSSOf师同嫌Hours() const;
    // Gives the type of a timap.
    TTimapDHTYP CheckTimapDH_TYP(const TTimapDH &map) const;

private:
    // The objects register themselves in the calendar's tables and lists.
    friend class TWeek;
    friend class TDay;
    friend class TKob;
    friend class TQob;
    friend class TStage;
    friend class TJian;
    friend class TSegment;
    friend class TSegmenta;
    friend class THour;
    friend class TWDay;
    friend class TWKob;
    friend class TWQob;
    friend class TWStage;
    friend class TWJian;
    friend class TWSegment;
    friend class TWSegmenta;
    friend class TWHour;
    friend class TDKob;
    friend class TDQob;
    friend class TDStage;
    friend class TDJian;
    friend class TDSegment;
    friend class TDSegmenta;
    friend class TDHour;
    friend class TWDKob;
    friend class TWDQob;
    friend class TWDStage;
    friend class TWDJian;
    friend class TWDSegment;
    friend class TWDSegmenta;
    friend class TWDHour;
    // The storage for every object, kept behind FStore.
    struct Store;

    // Each construction stage has its own private step; the step order affects what the earlier
    // steps leave in the tables.
    void build();
    void sizeTables();
    void buildAxisObjects();
    void buildWeekObjects();
    void buildDayObjects();
    void buildWeekDayObjects();
    void buildTypicalTimapDHs();
    void measureSegmentas();
    // Builds the typical timap for one Q value and GH slot; const, so it only reads.
    TTimapDH buildTypicalTimapDH(QType q, int gh) const;

    // The making record: the source of every count and layout table the accessors return.
    TTimaking m;
    T作息SUM F作息SUM;
    // The day counts start at 0 until the build sets them.
    int F一周有作天数 = 0;
    int F一周有息天数 = 0;
    std::map<TTimapDHTYP, TTimapDH> FTypicalTimapDHs;
    int FSEGANOHMax = 0;
    TAPArray<int> FSEGANOHMaxAP{};

    // A unique_ptr, so the storage lives exactly as long as the calendar.
    std::unique_ptr<Store> FStore;

    // Filled while the objects are built; read through the accessors above.
    TWArray<TWeek *> FArrayWeeks;
    TDArray<TDay *> FArrayDays;
    TKArray<TKob *> FArrayKobs{};
    TQArray<TQob *> FArrayQobs{};
    TSArray<TStage *> FArrayStages{};
    TSEGArray<TSegment *> FArraySegments;
    TSEGAArray<TSegmenta *> FArraySegmentas;
    THArray<THour *> FArrayHours;
    TJArray<TJian *> FArrayJians;
    TWArray<TDArray<TWDay *>> FArrayWDays;
    TWArray<TKArray<TWKob *>> FArrayWKobs;
    TWArray<TQArray<TWQob *>> FArrayWQobs;
    TWArray<TSArray<TWStage *>> FArrayWStages;
    TWArray<TSEGArray<TWSegment *>> FArrayWSegments;
    TWArray<TSEGAArray<TWSegmenta *>> FArrayWSegmentas;
    TWArray<THArray<TWHour *>> FArrayWHours;
    TWArray<TJArray<TWJian *>> FArrayWJians;
    TDArray<TKArray<TDKob *>> FArrayDKobs;
    TDArray<TQArray<TDQob *>> FArrayDQobs;
    TDArray<TSArray<TDStage *>> FArrayDStages;
    TDArray<TSEGArray<TDSegment *>> FArrayDSegments;
    TDArray<TSEGAArray<TDSegmenta *>> FArrayDSegmentas;
    TDArray<THArray<TDHour *>> FArrayDHours;
    TDArray<TJArray<TDJian *>> FArrayDJians;
    TWArray<TDArray<TKArray<TWDKob *>>> FArrayWDKobs;
    TWArray<TDArray<TQArray<TWDQob *>>> FArrayWDQobs;
    TWArray<TDArray<TSArray<TWDStage *>>> FArrayWDStages;
    TWArray<TDArray<TSEGArray<TWDSegment *>>> FArrayWDSegments;
    TWArray<TDArray<TSEGAArray<TWDSegmenta *>>> FArrayWDSegmentas;
    TWArray<TDArray<THArray<TWDHour *>>> FArrayWDHours;
    TWArray<TDArray<TJArray<TWDJian *>>> FArrayWDJians;

    // The single and list links all start null or empty until the build fills them.
    TJian *FJian午间 = nullptr;
    TJian *FJian晚间 = nullptr;
    TObjList<TJian> FJians大间;
    TGH12Array<TObjList<THour>> FGH12Array_Hours{};
    TObjList<THour> FHours师同嫌;
    TObjList<TDHour> FWorkDHours;
    TObjList<TDHour> FRestDHours;
};

} // namespace pk
