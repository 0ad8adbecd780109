#pragma once

#include "core/calen_arrays.h"

#include <QList>
#include <QSet>
#include <array>
#include <vector>

namespace pk {

class TTeacher;
class TElem;
class TCoursub;
class TBan;
class TParket;

// A progress group of a teacher's main-subject elements: the classes of one
// subdivision with the same weekly runs, which the teacher should keep level.
// Exists only while the run-time state is built; never changes after it is
// made.
//
// Run counts and head orders are counted over the whole cycle: in a two-week
// cycle the runs of the second week follow those of the first, so a head
// order stays below F课头数 whatever the weeks hold.
class TTeacherTPG {
public:
    // Registers in the teacher's groups and, under the teacher, in each
    // element's.
    TTeacherTPG(TTeacher *teacher, TCoursub *coursub, const TLLLArray<quint8> &节连数量设置,
                const QList<TElem *> &elems);
    ~TTeacherTPG();
    TTeacherTPG(const TTeacherTPG &) = delete;
    TTeacherTPG &operator=(const TTeacherTPG &) = delete;

    // The least accumulated progress difference of m parallel elements for
    // runs of n periods, one run of each length.
    static int CalcM(int n, int m);
    // The head order of the run of that length and its (0-based) number
    // among the runs of its length: the runs of shorter lengths come first.
    // A length outside 1..3 or a number beyond the group's runs of that
    // length raises "TTeacherTPG.Calc头序Of节连课次".
    int Calc头序Of节连课次(int 节连长度, int 等长节连中出现时序) const;
    // Per week of the cycle and day, F课头数 entries of initValue.
    std::vector<std::vector<std::vector<quint8>>> Create各天各头路数(quint8 initValue) const;
    // Per element (in FElems order) its progress counts per run length; one
    // entry per element or "TTeacherTPG.Calc进度积数差值".
    int Calc进度积数差值(const std::vector<TLLLArray<qint16>> &各路进度积数) const;
    // Periods per class in a back-to-back block: the larger of the teacher's
    // morning (daily cap left out) and afternoon limits over the elements.
    quint8 Calc连上每班节数() const;
    quint8 Calc拟建每班节数(bool RG) const;
    // Joint pieces to build for 1 and for 2 periods per class.
    std::array<int, 2> 教师主科所教班级连上_Calc拟建数OfParketX(const QSet<TParket *> &calledParkets2) const;
    bool CheckSingleBanTeacher() const;

    TTeacher *FTeacher;
    TCoursub *FCoursub;
    QList<TElem *> FElems;
    QList<TBan *> FBans;
    TLLLArray<quint8> F节连数量设置{};
    int F课节总数 = 0;
    // Wider than the other counts: many parallel classes overflow 16 bits.
    int F进度节连积数累计至少差值 = 0;
    int F课路数 = 0;
    int F课头数 = 0;
    bool F主科所教各班连上Enabled = false;

private:
    std::array<int, 2> CountCalledSimpleParkets(const TElem *elem, const QSet<TParket *> &called) const;
};

} // namespace pk
