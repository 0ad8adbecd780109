#pragma once
#include "engine/above_model.h"

// The what-if twin of a teacher station: by how much one move would change
// the teacher's counters and every teacher rule, per touched period, stretch
// without a break, half-day, day, lunch or evening break, progress group and
// time-range requirement, and over the whole cycle. Element stations of the
// same move add the element rules of the teacher's elements into it.

#include "engine/tree/hit_teacher.h"
#include "engine/whatif/vit.h"

#include <QVarLengthArray>

#include <vector>

namespace pk {

class TVITTeacher;
class TVITTeacherTPG;
class TVITTeacherTist;
struct TPITTeacherWHour;
struct TPITTeacherWeek;

class TVITTeacherWDHour final : public TVITEM {
public:
    TVITTeacherWDHour(TVITTeacher *station, THITTeacherWDHour *hit);
    TVITTeacher *VITTeacher() const;
    THITTeacherWDHour *HITTeacherWDHour() const { return static_cast<THITTeacherWDHour *>(HIT); }

    void PriACCUM(const TPITTeacherWHour &pit, int dr);
    // The elements at the cell after the move.
    QVarLengthArray<TElem *, 4> CalcElemsAfter() const;

    void BuildSelf恒常() override;
    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;

    // Elements leaving and arriving (a multiset difference: an element that
    // leaves and comes back is in neither).
    QVarLengthArray<TElem *, 2> Elems减;
    QVarLengthArray<TElem *, 2> Elems增;
    int 课数Change = 0;
    TEVHaonao EV单时课数禁超一Change;
    TEVHaonao EV指定周日节预排Change;
    TEVHaonao EV指定日节不排Change;
};

class TVITTeacherWDSegment final : public TVITEM {
public:
    TVITTeacherWDSegment(TVITTeacher *station, THITTeacherWDSegment *hit);
    TVITTeacher *VITTeacher() const;
    THITTeacherWDSegment *HITTeacherWDSegment() const { return static_cast<THITTeacherWDSegment *>(HIT); }

    // The trip lengths after the move.
    QVarLengthArray<int, 8> GetTripsAfter() const;

    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;

    // One per period of the segment.
    QVarLengthArray<int, 8> ArrayHours_课数Change;
    int 趟数Change = 0;
    TEVHaonao EV单趟课数上限Change;
    TEVHaonao EV区间不多趟Change;
};

class TVITTeacherWDKob final : public TVITEM {
public:
    TVITTeacherWDKob(TVITTeacher *station, THITTeacherWDKob *hit);
    TVITTeacher *VITTeacher() const;
    THITTeacherWDKob *HITTeacherWDKob() const { return static_cast<THITTeacherWDKob *>(HIT); }

    int Calc课数当作After() const;
    QVarLengthArray<int, 4> CalcArray校区课数sAfter() const;
    int Calc口有课标记当作Change() const;

    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;

    int 课数当作Change = 0;
    int 口有课标记当作Change = 0;
    QVarLengthArray<int, 4> Array校区课数Changes;
    TEVHaonao EV单口课数上限Change;
    TEVHaonao EV避免多校区Change;
};

class TVITTeacherWDay final : public TVITEM {
public:
    TVITTeacherWDay(TVITTeacher *station, THITTeacherWDay *hit);
    TVITTeacher *VITTeacher() const;
    THITTeacherWDay *HITTeacherWDay() const { return static_cast<THITTeacherWDay *>(HIT); }

    int Calc课数当作After() const;
    int Calc上半天课数当作After() const;
    int Calc下半天课数当作After() const;
    QVarLengthArray<int, 4> CalcArray校区课数sAfter() const;
    QVarLengthArray<int, 4> Calc强备课各组正课数After() const;
    QVarLengthArray<int, 16> CalcHArray课数After() const;
    int Calc日有课标记当作Change() const;

    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;

    int 课数当作Change = 0;
    int 日有课标记当作Change = 0;
    QVarLengthArray<int, 4> 强备课各组正课数Change;
    QVarLengthArray<int, 4> Array校区课数Changes;
    QVarLengthArray<int, 16> HArray课数Change;
    TEVHaonao EV单日课数上限Change;
    TEVHaonao EV一天不多口Change;
    TEVHaonao EV一天不多强备课组Change;
    TEVHaonao EV避免多校区Change;
    TEVHaonao EV一天之内课时跨度上限Change;

private:
    int HalfDayAfter(KType k) const;
};

class TVITTeacherWD饭从容 final : public TVITEM {
public:
    TVITTeacherWD饭从容(TVITTeacher *station, THITTeacherWD饭从容 *hit);
    TVITTeacher *VITTeacher() const;
    THITTeacherWD饭从容 *HITTeacherWD饭从容() const { return static_cast<THITTeacherWD饭从容 *>(HIT); }

    int Calc前课数After() const;
    int Calc后课数After() const;

    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;

    TEVHaonao EV饭从容Change;
};

class TVITTeacher final : public TVITStation {
public:
    TVITTeacher(TVITO *root, TTeacher *teacher);

    TTeacher *Entity() const { return Teacher; }
    THITTeacher *HITTeacher() const { return static_cast<THITTeacher *>(HIT); }

    // One piece taken off (dr = −1, at its old start) or put down (+1).
    void PriACCUM(TParket *piece, TDHour *postime, const TPITTeacher &pit, int dr);

    TVITTeacherWDHour *FindVITWDHour(const THITTeacherWDHour *hit) const;
    TVITTeacherWDSegment *FindVITWDSegment(const THITTeacherWDSegment *hit) const;
    TVITTeacherWDKob *FindVITWDKob(const THITTeacherWDKob *hit) const;
    TVITTeacherWDay *FindVITWDay(const THITTeacherWDay *hit) const;
    TVITTeacherWD饭从容 *FindVIT饭从容(TJianKind kind, const THITTeacherWD饭从容 *hit) const;
    TVITTeacherTPG *FindVITTPG(const THITTeacherTPG *hit) const;
    TVITTeacherTist *FindVITTist(const THITTeacherTist *hit) const;
    TVITTeacherWDHour *GetVITWDHourCINF(THITTeacherWDHour *hit);
    TVITTeacherWDSegment *GetVITWDSegmentCINF(THITTeacherWDSegment *hit);
    TVITTeacherWDKob *GetVITWDKobCINF(THITTeacherWDKob *hit);
    TVITTeacherWDay *GetVITWDayCINF(THITTeacherWDay *hit);
    TVITTeacherWD饭从容 *GetVIT饭从容CINF(TJianKind kind, THITTeacherWD饭从容 *hit);
    TVITTeacherTPG *GetVITTPGCINF(THITTeacherTPG *hit);
    TVITTeacherTist *GetVITTistCINF(THITTeacherTist *hit);

    // Counts after the move, the tree's plus this station's items' changes.
    float CalcSRAfter_课数当作() const;
    std::vector<int> Get各有课口课数序列当作After() const;
    std::vector<int> Get各有课日课数序列当作After() const;
    CalArray<int, 2> Calc各日课数当作序列RAfter() const;

    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;
    void IncParentEV() override;
    void DecParentEV() override;

    TTeacher *Teacher;
    TVITVec<TVITTeacherWDHour *> ArrayVITWDHours;
    TVITVec<TVITTeacherWDSegment *> ArrayVITWDSegments;
    TVITVec<TVITTeacherWDKob *> ArrayVITWDKobs;
    TVITVec<TVITTeacherWDay *> ArrayVITWDays;
    TVITVec<TVITTeacherTPG *> ArrayVITTPGs;
    T午晚间Array<TVITVec<TVITTeacherWD饭从容 *>> ArrayVIT饭从容s{};
    TVITVec<TVITTeacherTist *> ArrayVITTists;

    int 课数Change = 0;
    int 课数当作Change = 0;
    int 同嫌时间课数Change = 0;
    int 趟数Change = 0;
    int 有课口数当作Change = 0;
    int 有课日数当作Change = 0;
    // Empty until a day item's flag changes.
    T周期影响波 日有课标记当作周期影响波Change;

    TEVGeneral EV科目指定日节不排Change;
    TEVGeneral EV指定时间课数分布Change;
    TEVHaonao EV课素不得非法连堂Change;
    TEVHaonao EV课素课值周期影响均衡Change;
    TEVGeneral EV课素一天半天不多堂Change;
    TEVHaonao EV指定周日节预排Change;
    TEVGeneral EV指定日节不排Change;
    TEVHaonao EV同嫌课量上限Change;
    TEVHaonao EV单时课数禁超一Change;
    TEVGeneral EV单趟课数上限Change;
    TEVHaonao EV区间不多趟Change;
    TEVGeneral EV单口课数上限Change;
    TEVHaonao EV单日课数上限Change;
    TEVHaonao EV正课进度对齐Change;
    TEVHaonao EV同组正课一天不多头Change;
    TEVHaonao EV趟数尽量少Change;
    TEVHaonao EV有课口数多少Change;
    TEVHaonao EV有课日数多少Change;
    TEVHaonao EV有课日课数尽量均衡Change;
    TEVHaonao EV有课日聚散Change;
    TEVHaonao EV一天不多口Change;
    T午晚间Array<TEVHaonao> EV饭从容Change{};
    TEVHaonao EV一天不多强备课组Change;
    TEVHaonao EV一天半天不多校Change;
    TEVHaonao EV一天之内课时跨度上限Change;
    TEVHaonao EV周末周首不都有课Change;
    TEVHaonao EV主科所教各班连上Change;

protected:
    void BuildItems() override;
    void RebuildItems() override;
    void DebuildItems() override;
    void ApplyItems() override;

private:
    // The station's weighted share in the root, added (+1) or taken out (−1).
    void PassToRoot(float sign);
    template <typename F>
    void ForEachItem(F f) const;
};

} // namespace pk
