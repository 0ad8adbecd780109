#pragma once
#include "engine/above_model.h"

// Element stations: the lessons of one teaching-plan element, judged against
// the course's not-scheduled times, the blocks the plan asks for, their
// spread over the cycle and the blocks per half-day or day. Their values go
// into the stations of the element's classes and teachers.

#include "engine/tree/hit.h"

#include <cstdint>
#include <span>
#include <vector>

namespace pk {

class TWDHour;
class TWDSegmenta;
class TWDKob;
class TWDay;
class TPITElem;
struct TPITElemWeek;

class THITElemWDHour final : public THITItem<THITElem> {
public:
    THITElemWDHour(THITStation *station, TWDHour *wdHour) : THITItem(station), WDHour(wdHour) {}
    void BuildSelf() override;
    void EVClear() override { EV科目指定日节不排 = {}; }
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;

    TWDHour *WDHour;
    int 课数 = 0;
    TEVHaonao EV科目指定日节不排;
};

class THITElemWDSegmenta final : public THITItem<THITElem> {
public:
    THITElemWDSegmenta(THITStation *station, TWDSegmenta *wdSegmenta, int noh, TArena &arena);
    void BuildSelf() override;
    void EVClear() override;
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;

    void PriACCUM(TParket *piece, TDHour *postime, int w, const TPITElemWeek &week);
    // A block's length at its first position, else 0; an early-stage
    // segmenta is read from its end.
    void Calc起位续长序列(std::span<std::uint8_t> out) const;
    int Calc实有堂数() const;
    std::span<std::uint8_t> Flags() const { return {ArrayHours_课数, std::size_t(NOH)}; }
    std::span<std::uint8_t> Blocks() const { return {实际起位续长序列, std::size_t(NOH)}; }

    TWDSegmenta *WDSegmenta;
    int NOH;
    // One occupancy flag per period of the segmenta.
    std::uint8_t *ArrayHours_课数;
    int 课数 = 0;
    int 应有堂数 = 0;
    std::uint8_t *实际起位续长序列;
    int 实有堂数 = 0;
    TEVHaonao EV不得非法连堂;
};

class THITElemWDKob final : public THITItem<THITElem> {
public:
    THITElemWDKob(THITStation *station, TWDKob *wdKob) : THITItem(station), WDKob(wdKob) {}
    void BuildSelf() override;
    void EVClear() override { EV不多堂 = {}; }
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;
    std::vector<int> Calc各堂课数序列() const;

    TWDKob *WDKob;
    TEVHaonao EV不多堂;
};

class THITElemWDay final : public THITItem<THITElem> {
public:
    THITElemWDay(THITStation *station, TWDay *wDay) : THITItem(station), WDay(wDay) {}
    void BuildSelf() override;
    void EVClear() override { EV不多堂 = {}; }
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;
    std::vector<int> Calc各堂课数序列() const;

    TWDay *WDay;
    TEVHaonao EV不多堂;
};

class THITElem final : public THITStation {
public:
    THITElem(THITO *root, TElem *elem);

    void BuildSelf() override;
    void EVClear() override;
    void EVGet() override;
    QString HITITLE() const override;
    // Into the station of every class and every teacher of the element.
    void IncParentEV() override;

    void PriACCUM(TParket *piece, TDHour *postime, const TPITElem &pit);
    float Calc课素课值SR() const;
    // The weight of the element's values in its classes and teachers.
    float Weight() const;

    TElem *Elem;
    CalArray<THITElemWDHour *, 3> ArrayHITWDHours;
    CalArray<THITElemWDSegmenta *, 3> ArrayHITWDSegmentas; // [w][d][segmenta]
    CalArray<THITElemWDKob *, 3> ArrayHITWDKobs;           // [w][d][k], mode 口 only
    CalArray<THITElemWDay *, 2> ArrayHITWDays;             // mode 日 only
    CalArray<float, 2> WADArray_课值;
    T周期影响波 课值周期影响波;
    TQArray<int> 课数{};
    float 课值 = 0;
    // One entry per lesson hour placed.
    std::vector<TWDHour *> 有课WDHours;
    // Per week-day-period the length of the run of the element starting
    // there, and of the run covering it; 0 for none. Flat so that an
    // executed move rewrites them in O(1).
    CalArray<std::int8_t, 3> 节连起点WDHours;
    CalArray<std::int8_t, 3> 点位本真节连长度;

    TEVGeneral EV科目指定日节不排;
    TEVHaonao EV不得非法连堂;
    TEVHaonao EV课值周期影响均衡;
    TEVHaonao EV一天半天不多堂;
};

} // namespace pk
