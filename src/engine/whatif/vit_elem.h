#pragma once
#include "engine/above_model.h"

// Element what-if stations: how a move would change an element's lesson
// cells, its blocks of consecutive lessons per segmenta, its spread over the
// cycle and the blocks per half-day or day, with the change of the four
// element rules. An element reaches the root only through the class and
// teacher stations of the same move that hold its classes and teachers.

#include "core/calen_arrays.h"
#include "engine/tree/hit_elem.h"
#include "engine/whatif/vit.h"

#include <cstdint>

namespace pk {

class TElem;
class TWDHour;
class TDHour;
class TParket;
class TPITElem;
struct TPITElemWeek;
class THITElem;
class THITElemWDHour;
class THITElemWDSegmenta;
class THITElemWDKob;
class THITElemWDay;
class TVITElem;

class TVITElemItem : public TVITEM {
public:
    using TVITEM::TVITEM;
    TVITElem *VITElem() const;
};

// No variable part: a move touching the same cell of the element's class is
// freed when this one's move is executed.
class TVITElemWDHour final : public TVITElemItem {
public:
    TVITElemWDHour(TVITStation *station, THITElemWDHour *hit) : TVITElemItem(station, hit) {}
    THITElemWDHour *HITElemWDHour() const;
    void BuildSelf恒常() override;
    void ApplySelf() override;
    void ReBuild() override {}
    void DebuildMates() override {}

    int 课数Change = 0;
    TEVHaonao EV科目指定日节不排Change;
};

class TVITElemWDSegmenta final : public TVITElemItem {
public:
    TVITElemWDSegmenta(TVITStation *station, THITElemWDSegmenta *hit, TArena &arena);
    THITElemWDSegmenta *HITElemWDSegmenta() const;
    void PriACCUM(TDHour *postime, const TPITElemWeek &week, int dr);
    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;
    // The block sequence after the move (a block's length at its first
    // position, else 0; an early-stage segmenta read from its end).
    void Calc起位续长序列After(std::uint8_t *out) const;
    // Whether period i of the segmenta holds a lesson after the move.
    bool 有课After(int i) const;

    int NOH;
    std::int8_t *ArrayHours_课数Change;
    int 课数Change = 0;
    int 应有堂数Change = 0;
    std::int8_t *实际起位续长序列Change;
    int 实有堂数Change = 0;
    TEVHaonao EV不得非法连堂Change;
};

// Blocks of the element in one half-day (gate mode 口) or one day (mode 日).
class TVITElemWDKob final : public TVITElemItem {
public:
    TVITElemWDKob(TVITStation *station, THITElemWDKob *hit) : TVITElemItem(station, hit) {}
    THITElemWDKob *HITElemWDKob() const;
    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;

    TEVHaonao EV不多堂Change;
};

class TVITElemWDay final : public TVITElemItem {
public:
    TVITElemWDay(TVITStation *station, THITElemWDay *hit) : TVITElemItem(station, hit) {}
    THITElemWDay *HITElemWDay() const;
    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;

    TEVHaonao EV不多堂Change;
};

class TVITElem final : public TVITStation {
public:
    TVITElem(TVITO *root, TElem *elem);
    TElem *Entity() const { return Elem; }
    THITElem *HITElem() const;

    void PriACCUM(TParket *parket, TDHour *postime, const TPITElem &pit, int dr);
    void BuildSelf恒常() override;
    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    // Into the move's class and teacher stations of the element's classes
    // and teachers.
    void IncParentEV() override;
    void DecParentEV() override;
    void ApplySelf() override;
    float Calc课素课值SRAfter() const;
    TVITElemWDSegmenta *FindVITWDSegmenta(const THITElemWDSegmenta *hit) const
    {
        return vitFind(ArrayVITWDSegmentas, hit);
    }

    // A cell (w, d, h) and a run length.
    struct TCellLLL {
        std::int16_t W, D, H;
        std::int8_t lll;
        bool operator==(const TCellLLL &o) const { return W == o.W && D == o.D && H == o.H && lll == o.lll; }
    };

    TElem *Elem;
    TVITVec<TVITElemWDHour *> ArrayVITWDHours;
    TVITVec<TVITElemWDSegmenta *> ArrayVITWDSegmentas;
    TVITVec<TVITElemWDKob *> ArrayVITWDKobs;
    TVITVec<TVITElemWDay *> ArrayVITWDays;
    float *WADArray_课值Change;   // [w * D + d]
    float *课值周期影响波Change;   // [w * D + d], only with the balance rule on
    TQArray<int> 课数Change{};
    float 课值Change = 0;
    TVITVec<TWDHour *> 有课WDHours减;
    TVITVec<TWDHour *> 有课WDHours加;
    TVITVec<TCellLLL> 节连起点WDHours减;
    TVITVec<TCellLLL> 节连起点WDHours加;
    TVITVec<TCellLLL> 点位本真节连长度减;
    TVITVec<TCellLLL> 点位本真节连长度加;

    TEVGeneral EV科目指定日节不排Change;
    TEVHaonao EV不得非法连堂Change;
    TEVHaonao EV课值周期影响均衡Change;
    TEVHaonao EV一天半天不多堂Change;

protected:
    void BuildItems() override;
    void RebuildItems() override;
    void DebuildItems() override;
    void ApplyItems() override;

private:
    void AddParent(float sign);
};

} // namespace pk
