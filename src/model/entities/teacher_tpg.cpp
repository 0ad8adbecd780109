/*
 * Links one teacher's elements of one main subdivision into a progress group: the constructor
 * registers it with the teacher and with each element under that teacher, then derives the path
 * count, lesson total, run heads and a progress-gap bound from the per-length run counts. The
 * destructor undoes both links. The other methods measure how far the paths' progress differs and
 * how many consecutive lessons each class may get.
 */
#include "model/entities/teacher_tpg.h"

#include "core/calendar.h"
#include "core/fault.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/entities/teacher.h"
#include "model/plan/elem.h"
#include "model/tables/grid.h"

#include <algorithm>

namespace pk {

TTeacherTPG::TTeacherTPG(TTeacher *teacher, TCoursub *coursub, const TLLLArray<quint8> &节连数量设置,
                         const QList<TElem *> &elems)
    : FTeacher(teacher), FCoursub(coursub), FElems(elems), F节连数量设置(节连数量设置)
{
    // Raises before any linking, so a refused group leaves no entries behind.
    if (!teacher || elems.isEmpty())
        raise("TTeacherTPG.Create");
    FTeacher->FTPGs.append(this);
    for (TElem *e : FElems) {
        e->FTPGs.insert(FTeacher, this);
        FBans += e->FBans;
    }
    F课路数 = int(FElems.size());
    // Takes the first element's regular total for every path; e.g. 4 lessons on 3 elements gives
    // 12.
    F课节总数 = FElems.first()->F课节数[QType::正].Total * F课路数;
    for (int n = 1; n <= 3; ++n) {
        F课头数 += F节连数量设置[n];
        // E.g. two single runs and one double run on 3 paths: 2*CalcM(1,3) + 1*CalcM(2,3) = 2*3 +
        // 12 = 18.
        F进度节连积数累计至少差值 += F节连数量设置[n] * CalcM(n, F课路数);
    }
    F主科所教各班连上Enabled = FTeacher->FRG主科所教各班连上.Enabled() && CheckSingleBanTeacher();
}

TTeacherTPG::~TTeacherTPG()
{
    // Drops the element's entry only while it still points here, so another group of this teacher
    // keeps its own entry.
    for (TElem *e : FElems)
        if (e->FTPGs.value(FTeacher) == this)
            e->FTPGs.remove(FTeacher);
    FTeacher->FTPGs.removeOne(this);
}

int TTeacherTPG::CalcM(int n, int m)
{
    // E.g. n=2, m=3: the loop gives 2+4=6, top is 3 and adds 6, so 12; one path (m=1) gives 0.
    int r = 0;
    for (int i = 1; i <= n; ++i)
        r += (m - 1) * i;
    const int top = (m - 1) * n - 1;
    if (top > 0)
        r += top * (top + 1) / 2;
    return r;
}

int TTeacherTPG::Calc头序Of节连课次(int 节连长度, int 等长节连中出现时序) const
{
    if (节连长度 < 1 || 节连长度 > 3 || 等长节连中出现时序 < 0 || 等长节连中出现时序 >= F节连数量设置[节连长度])
        raise("TTeacherTPG.Calc头序Of节连课次");
    // Heads are numbered by length, then order; with 2 single and 3 double runs, the second double
    // run gives 1+2=3.
    int r = 等长节连中出现时序;
    for (int n = 1; n < 节连长度; ++n)
        r += F节连数量设置[n];
    return r;
}

std::vector<std::vector<std::vector<quint8>>> TTeacherTPG::Create各天各头路数(quint8 initValue) const
{
    const TCalen &calen = gridCalen("TTeacherTPG.Create各天各头路数");
    return std::vector<std::vector<std::vector<quint8>>>(
        size_t(calen.NUM_W()),
        std::vector<std::vector<quint8>>(size_t(calen.NUM_D()), std::vector<quint8>(size_t(F课头数), initValue)));
}

int TTeacherTPG::Calc进度积数差值(const std::vector<TLLLArray<qint16>> &各路进度积数) const
{
    if (qsizetype(各路进度积数.size()) != FElems.size())
        raise("TTeacherTPG.Calc进度积数差值");
    int r = 0;
    // Lengths with no runs add nothing; e.g. products 3,5,4 give gaps 2+0+1=3.
    for (int n = 1; n <= 3; ++n) {
        if (F节连数量设置[n] == 0)
            continue;
        int most = 各路进度积数.front()[n];
        for (const auto &counts : 各路进度积数)
            most = std::max<int>(most, counts[n]);
        for (const auto &counts : 各路进度积数)
            r += most - counts[n];
    }
    return r;
}

quint8 TTeacherTPG::Calc连上每班节数() const
{
    const int limit = std::max<int>(FTeacher->Calc真正连续节数限制OfAP(SType::A, true),
                                    FTeacher->Calc真正连续节数限制OfAP(SType::P, false));
    // The limit 99 (none) on 3 paths gives 33 lessons per class.
    return quint8(std::max(0, limit) / F课路数);
}

quint8 TTeacherTPG::Calc拟建每班节数(bool RG) const
{
    const int limit = std::max<int>(FTeacher->Calc真正连续节数限制OfAP(SType::A, RG),
                                    FTeacher->Calc真正连续节数限制OfAP(SType::P, false));
    int r = std::max(0, limit) / F课路数;
    // Mode Ⅰ keeps at most one lesson per class even when the limits allow more.
    if (r > 1 && FTeacher->FRG主科所教各班连上.Mode == QChar(u'Ⅰ'))
        r = 1;
    return quint8(r);
}

bool TTeacherTPG::CheckSingleBanTeacher() const
{
    return std::all_of(FElems.begin(), FElems.end(),
                       [](const TElem *e) { return e->FBans.size() == 1 && e->FTeachers.size() == 1; });
}

std::array<int, 2> TTeacherTPG::CountCalledSimpleParkets(const TElem *elem, const QSet<TParket *> &called) const
{
    std::array<int, 2> r{0, 0};
    for (const TPatt *p : elem->FPatts[QType::正]) {
        // Only one- or two-lesson swpt patterns count, and only their unfixed pieces found in the
        // called set.
        if (p->FPTK != TPTK::swpt || p->NOH() < 1 || p->NOH() > 2)
            continue;
        for (TParket *piece : p->FParkets)
            if (!piece->Fixed() && called.contains(piece))
                ++r[size_t(p->NOH() - 1)];
    }
    return r;
}

std::array<int, 2> TTeacherTPG::教师主科所教班级连上_Calc拟建数OfParketX(const QSet<TParket *> &calledParkets2) const
{
    std::array<int, 2> r{0, 0};
    const int L = Calc拟建每班节数(false);
    if (L == 0)
        return r;
    std::vector<std::array<int, 2>> counts;
    for (const TElem *e : FElems)
        counts.push_back(CountCalledSimpleParkets(e, calledParkets2));
    // Each length takes the smallest count over the elements; length 2 counts only when L is at
    // least 2.
    for (int ll = 1; ll <= std::min(L, 2); ++ll) {
        int least = counts.front()[size_t(ll - 1)];
        for (const auto &c : counts)
            least = std::min(least, c[size_t(ll - 1)]);
        r[size_t(ll - 1)] = least;
    }
    return r;
}

} // namespace pk
