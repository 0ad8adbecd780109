#pragma once

#include "core/arrayex.h"
#include "core/enums.h"

#include <utility>
#include <vector>

namespace pk {

class THITEM;

// What one rule gives one item. 孬 is 0 when the item meets the rule and
// negative when it violates it; 好 is the item's goodness. A plain value
// changed in place millions of times while scheduling: it never allocates.
struct TEVHaonao {
    float 好 = 0.0f;
    float 孬 = 0.0f;

    void SetValue(float h, float n)
    {
        好 = h;
        孬 = n;
    }
    void Scale(float s)
    {
        好 *= s;
        孬 *= s;
    }
    void Plus(const TEVHaonao &o, float s = 1.0f)
    {
        好 += s * o.好;
        孬 += s * o.孬;
    }
    void Minus(const TEVHaonao &o, float s = 1.0f)
    {
        好 -= s * o.好;
        孬 -= s * o.孬;
    }
    TEVHaonao GetIV() const { return TEVHaonao{-好, -孬}; }
    bool Having() const { return 好 != 0.0f || 孬 != 0.0f; }
    bool IsEqual(float h, float n) const { return 好 == h && 孬 == n; }
    TEBrief CalcEBrief(EType e) const;
    bool TryGetYRChangeTrend(EType e, TEQ黄红变化趋势 &trend) const;

    friend TEVHaonao operator+(const TEVHaonao &a, const TEVHaonao &b) { return {a.好 + b.好, a.孬 + b.孬}; }
    friend TEVHaonao operator-(const TEVHaonao &a, const TEVHaonao &b) { return {a.好 - b.好, a.孬 - b.孬}; }
};

// An accumulated evaluation: goodness, soft violation sum (矬, yellow items)
// and hard violation sum (错, red items). Never allocates.
struct TEVGeneral {
    double 好 = 0.0;
    double 矬 = 0.0;
    double 错 = 0.0;

    void SetValue(float h, float c, float e)
    {
        好 = h;
        矬 = c;
        错 = e;
    }
    void Plus(const TEVGeneral &o)
    {
        好 += o.好;
        矬 += o.矬;
        错 += o.错;
    }
    void Plus(const TEVGeneral &o, float s)
    {
        好 += s * o.好;
        矬 += s * o.矬;
        错 += s * o.错;
    }
    void Minus(const TEVGeneral &o)
    {
        好 -= o.好;
        矬 -= o.矬;
        错 -= o.错;
    }
    void Minus(const TEVGeneral &o, float s)
    {
        好 -= s * o.好;
        矬 -= s * o.矬;
        错 -= s * o.错;
    }
    // vc.孬 goes to 矬 for a Y level and to 错 for an R level; G and eNull
    // change only 好.
    void Plus(const TEVHaonao &vc, EType e)
    {
        好 += vc.好;
        addByLevel(vc.孬, e);
    }
    // The product is taken in double precision: a kept sum then differs from
    // a recount only by the sums' own rounding, however large the strength.
    void Plus(const TEVHaonao &vc, EType e, float s)
    {
        好 += double(s) * vc.好;
        addByLevel(double(s) * vc.孬, e);
    }
    void Minus(const TEVHaonao &vc, EType e)
    {
        好 -= vc.好;
        addByLevel(-vc.孬, e);
    }
    void Minus(const TEVHaonao &vc, EType e, float s)
    {
        好 -= double(s) * vc.好;
        addByLevel(-(double(s) * vc.孬), e);
    }

    // 错 first, then 矬, then 好; greater is better. A NaN field compares
    // equal, so the next field decides.
    TDR CompareToValue(double h, double c, double e) const;
    // Compares with the other's sums rounded to single precision (which
    // decides ties); beyond the single range they become infinities.
    TDR CompareToAnother(const TEVGeneral &other) const;
    TDR DR() const { return CompareToValue(0.0, 0.0, 0.0); }
    TEBrief CalcEBrief() const;
    bool CheckYR() const { return 矬 < 0 || 错 < 0; }
    bool TryGetYRChangeTrend(TEQ黄红变化趋势 &trend) const;

    friend TEVGeneral operator-(const TEVGeneral &a, const TEVGeneral &b)
    {
        return {a.好 - b.好, a.矬 - b.矬, a.错 - b.错};
    }

private:
    void addByLevel(double v, EType e)
    {
        if (e == EType::Y)
            矬 += v;
        else if (e == EType::R)
            错 += v;
    }
};

// A rule's report: its verdict and the evaluation items that violate it,
// each with the level of its violation.
struct TEReport {
    TEBrief Brief = TEBrief::eqbOK;
    TArrayEx<std::pair<THITEM *, EType>> NaoHITEMs;
};

// The cyclic influence wave: one value per day of the week cycle (weeks x
// days), with which the balance rules spread a lesson's weight.
class T周期影响波 {
public:
    T周期影响波() = default;
    // A zero wave for a cycle of weekCount weeks of dayCount days.
    T周期影响波(int weekCount, int dayCount);
    // A zero wave sized from the current calendar; raises
    // "TCalenArrays.Count" when no calendar is current.
    static T周期影响波 Create();

    // The unit wave of day d in week w: the day itself 1, falling by 1/N per
    // day forward around the cycle of N days.
    static T周期影响波 CreateAs单元波(int weekCount, int dayCount, int w, int d);
    static T周期影响波 CreateAs单元波(int w, int d); // current calendar

    int WeekCount() const { return m_weeks; }
    int DayCount() const { return m_days; }
    float &at(int w, int d) { return FData[static_cast<std::size_t>(w * m_days + d)]; }
    float at(int w, int d) const { return FData[static_cast<std::size_t>(w * m_days + d)]; }

    void Copy(const T周期影响波 &source) { *this = source; }
    void Clear();
    void Plus(const T周期影响波 &other, float s = 1.0f);
    void Minus(const T周期影响波 &other, float s = 1.0f);
    // Day index fastest: position = week * days + day.
    const std::vector<float> &ToArray() const { return FData; }
    bool CheckIsZero() const;
    float Calc波动率() const;

    friend T周期影响波 operator+(const T周期影响波 &a, const T周期影响波 &b)
    {
        T周期影响波 r(a);
        r.Plus(b, 1.0f);
        return r;
    }

private:
    int m_weeks = 0;
    int m_days = 0;
    std::vector<float> FData;
};

} // namespace pk
