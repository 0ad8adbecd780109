/*
 * Shared helpers for the what-if harnesses. They set up a generated instance: rule switches,
 * random teacher, room and group settings, then mobilization. They also pick random moves and
 * rebuild a detached evaluation tree from the current placement. The probes turn a tree's teacher,
 * room and exclusion group nodes, its root accumulators and a move's what-if changes into
 * TreeProbe lists or count maps keyed by node titles, so that kept and rebuilt trees, or changes
 * and differences, can be compared. Settings are applied before the instance's 战阵开场 call, and
 * mobilizeAll comes after it, as both tests do.
 */
#pragma once

// Reading the teacher, room and exclusion group nodes of an evaluation tree
// and of a move's what-if tree for comparisons, and the settings and moves
// the harnesses share.

#include "../tree/hit_probe.h"

#include "core/calendar.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "model/rules/rules.h"
#include "engine/runtime/run_time_state.h"
#include "engine/tree/hit_small.h"
#include "engine/tree/hit_teacher.h"
#include "engine/whatif/vari.h"
#include "engine/whatif/vit_res.h"
#include "engine/whatif/vit_small.h"
#include "engine/whatif/vit_teacher.h"
#include "engine/whatif/vito.h"
#include "model/entities/exclusions.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/plan/elem.h"
#include "model/requirements/requirements.h"
#include "model/tables/warning_table.h"

#include <QMap>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace pktest {

// Every rule on, the heads per day of a progress group too. The elements'
// cycle balance reaches millions in single precision, whose rounding would
// hide the teachers' share of the totals: its strength goes down to a
// millionth.
inline void switchAllRulesOn(pk::TInst &inst)
{
    using namespace pk;
    // The new-task switch set is applied first, and the enable on the next line is added on top of
    // it.
    inst.SetNewTaskRuleSwitches();
    inst.MNT_RUEnable(rule<TRU教师同组正课一天不多头>(), 0);
    // The lowering call is repeated twenty times, so this loop count alone decides how far the
    // balance rule's strength drops.
    for (int i = 0; i < 20; ++i)
        inst.MNT_RUScalingCustom降低(rule<TRU课素周期影响均衡>(), 0);
}

// Teacher gates on a share of the teachers, not-scheduled times of teachers
// and rooms, room capacities, exclusion tables, a time-range requirement
// per teacher for a share of them, and the lunch and evening breaks.
inline void spreadTeacherSettings(pk::TInst &inst, std::mt19937 &rng)
{
    using namespace pk;
    // Each call draws one number and returns Y or R with even odds. Every setting below consumes
    // draws in a fixed order, so adding or removing a draw changes everything generated after it
    // for every seed.
    const auto level = [&] { return rng() % 2 ? EType::Y : EType::R; };
    const TCalen *calen = currentCalen();
    const int D = calen->NUM_D(), H = calen->NUM_H();
    for (TTmx *x : inst.FTmxs) {
        // Each group gets a new table in place of any earlier one, filled with D*H/3 random cells.
        // With D=5 and H=9 that is 15 draws, and repeated cells leave fewer distinct ones.
        x->FRG互斥日节表 = std::make_unique<TRG日节警戒表>();
        for (int i = 0; i < D * H / 3; ++i)
            x->FRG互斥日节表->DHSet(int(rng() % D), int(rng() % H), level());
    }
    for (TTeacher *t : inst.FTeachers) {
        // Each teacher gate is switched on independently with probability one half. Here 2 + rng()
        // % 3 gives a daily cap of 2, 3 or 4.
        if (rng() % 2)
            t->FRG单日课数上限.SetYRNWant(level(), u' ', float(2 + rng() % 3));
        if (rng() % 2)
            t->FRG单口课数上限[KType::上].SetYRNWant(level(), u' ', 2);
        if (rng() % 2)
            t->FRG单口课数上限[KType::下].SetYRNWant(level(), u' ', 1);
        if (rng() % 2)
            t->FRG单趟课数上限[KType::上].SetYRNWant(level(), u' ', 2);
        if (rng() % 2)
            t->FRG单趟课数上限[KType::下].SetYRNWant(level(), u' ', 2);
        if (rng() % 2)
            t->FRG区间不多趟.SetYR(level(), u' ');
        if (rng() % 2)
            t->FRG同嫌课量上限.SetYRNWant(level(), u' ', 1);
        if (rng() % 2)
            t->FRG有课日数多少.SetYRNWant(level(), u'≤', 3);
        if (rng() % 2)
            t->FRG有课口数多少.SetYRNWant(level(), u'≥', 4);
        if (rng() % 2)
            t->FRG有课日课数尽量均衡.SetYR(level(), u' ');
        if (rng() % 2)
            t->FRG一天不多口.SetYR(level(), u' ');
        if (rng() % 2)
            t->FRG一天之内课时跨度上限.SetYRNWant(level(), u' ', 5);
        if (rng() % 2)
            t->FRG饭从容[TJianKind::jk午间].SetYR(level(), u' ');
        if (rng() % 2)
            t->FRG饭从容[TJianKind::jk晚间].SetYR(level(), u' ');
        // The sign character of this gate is drawn too, as either '口' or '日'.
        if (rng() % 2)
            t->FRG一天半天不多校.SetYR(level(), rng() % 2 ? u'口' : u'日');
        if (rng() % 2)
            t->FRG一天不多强备课组.SetYR(level(), u' ');
        if (rng() % 2)
            t->FRG周末周首不都有课.SetYR(level(), u' ');
        // Three random cells get a random level. The setter runs only when the cell's current
        // level differs, so it is called only for real changes, and a repeated cell may be changed
        // twice.
        if (rng() % 2)
            for (int i = 0; i < 3; ++i) {
                const int d = int(rng() % D), h = int(rng() % H);
                const EType e = level();
                if (t->FRG个设不排表->GetDH(d, h) != e)
                    t->MNT_个设不排DHSet(d, h, e);
            }
        // rng() % 3 gives 0, 1 or 2; halving and adding 0.5 yields an importance of 0.5, 1.0 or
        // 1.5.
        t->FImportance.Value = float(rng() % 3) / 2 + 0.5f;
    }
    for (TRes *r : inst.FReses) {
        if (rng() % 2)
            r->FRG容量上限.SetYRNWant(level(), u' ', 1);
        // Each room's not-scheduled table is replaced by a new one with four random cells, which
        // may repeat.
        r->FRG不排表 = std::make_unique<TRG日节警戒表>();
        for (int i = 0; i < 4; ++i)
            r->FRG不排表->DHSet(int(rng() % D), int(rng() % H), level());
        // Room importance is 1.0 or 1.5, so room weighting differs between rooms.
        r->FImportance.Value = rng() % 2 ? 1.0f : 1.5f;
    }
    for (TTeacher *t : QList<TTeacher *>(inst.FTeachers)) {
        // rng() % 3 is drawn before the course check, so a teacher without courses still consumes
        // one draw. About one teacher in three with courses gets a requirement.
        if (rng() % 3 || t->FCourses_About.isEmpty())
            continue;
        TTist::TSeedInfo seed;
        seed.Teachers = {t};
        // The time map starts with no cell checked, and then the first H/2 hours of every day are
        // checked. With H=9 that is hours 0 to 3.
        seed.TimapDH = TTimapDH::CreateNoAll();
        for (int d = 0; d < D; ++d)
            for (int h = 0; h < H / 2; ++h)
                seed.TimapDH.CheckDH(TDH{std::int8_t(d), std::int8_t(h)});
        // The comparison sign is ≤ or ≥ at random, and the wanted count is between 3 and 6.
        seed.RG.SetYRNWant(level(), rng() % 2 ? u'≤' : u'≥', float(3 + rng() % 4));
        new TTist(seed);
    }
    // Because 1.5 and 0.5 differ, a teacher value weighed as a room value, or the reverse, changes
    // the totals and fails the comparisons.
    inst.F师维权重 = 1.5f;
    inst.F资维权重 = 0.5f;
}

inline QList<pk::TParket *> mobilizeAll(pk::TInst &inst)
{
    // Only pieces whose pattern has a figure are mobilized, and then the posites of every
    // mobilized figure. The figure list is copied before the loop.
    for (pk::TParket *p : inst.FParkets)
        if (p->Patt()->FPigure)
            p->SOWMobilize();
    for (pk::TPigure *f : QList<pk::TPigure *>(pk::SOW战阵(inst).FSOWMobilizedPigures))
        f->SOWMobilizePosites();
    return pk::SOW战阵(inst).FSOWMobilizedParkets;
}

// A move of the piece to a random target of its figure, or off the
// timetable now and then; the cached move when there is one.
inline pk::TVari *randomMove(pk::TParket &p, std::mt19937 &rng)
{
    // Targets are the values of a hashed container, so their order follows the hash seed; the
    // tests set a deterministic seed for this reason. A settled piece goes off the timetable when
    // it has no target, or on one draw in six. An unsettled piece with no target gets no move
    // (nullptr). The one-in-six draw is consumed only for a settled piece with targets.
    const QList<pk::TPosite *> targets = p.Patt()->FPigure->FSOWMobilizedPosites.values();
    pk::TPosite *target = p.Settled() && (targets.isEmpty() || rng() % 6 == 0)
                              ? nullptr
                              : targets.isEmpty() ? nullptr : targets[qsizetype(rng() % targets.size())];
    if (!target && !p.Settled())
        return nullptr;
    // The cached move for the target is reused only if this piece promotes it. Otherwise QuestVari
    // makes a new one, including for the off-timetable target nullptr.
    pk::TVari *m = p.FSOWVaris.value(target);
    if (!m || m->Promoter() != &p)
        m = p.QuestVari(target);
    return m;
}

inline std::unique_ptr<pk::THITO> rebuildTree(pk::TInst &inst)
{
    // Settled pieces are copied into a vector and built into a separate tree, owned by the
    // returned pointer. The instance's kept tree (THITO::Of) is left as it is.
    std::vector<pk::TParket *> placed(inst.FSettledParkets.begin(), inst.FSettledParkets.end());
    return pk::THITO::BuildDetached(inst, placed);
}

// Every teacher, room and group node: counts and values. Element-fed values
// of a teacher are left to the full probes.
inline TreeProbe probeMyNodes(const pk::THITO &o)
{
    using namespace pk;
    // Labels are a node title plus a suffix. The six counts share one label and go in the fixed
    // order listed, so positions, not names, tell them apart.
    TreeProbe p;
    for (const THITTeacher *s : o.HITTeachers) {
        const QString n = s->HITITLE();
        for (int v : {s->课数, s->课数当作, s->同嫌时间课数, s->趟数, s->有课口数当作, s->有课日数当作})
            p.add(n + QStringLiteral(" count"), v);
        p.add(n + QStringLiteral(" 指定时间课数分布"), s->EV指定时间课数分布);
        p.add(n + QStringLiteral(" 指定周日节预排"), s->EV指定周日节预排);
        p.add(n + QStringLiteral(" 指定日节不排"), s->EV指定日节不排);
        p.add(n + QStringLiteral(" 同嫌课量上限"), s->EV同嫌课量上限);
        p.add(n + QStringLiteral(" 单时课数禁超一"), s->EV单时课数禁超一);
        p.add(n + QStringLiteral(" 单趟课数上限"), s->EV单趟课数上限);
        p.add(n + QStringLiteral(" 区间不多趟"), s->EV区间不多趟);
        p.add(n + QStringLiteral(" 单口课数上限"), s->EV单口课数上限);
        p.add(n + QStringLiteral(" 单日课数上限"), s->EV单日课数上限);
        p.add(n + QStringLiteral(" 正课进度对齐"), s->EV正课进度对齐);
        p.add(n + QStringLiteral(" 同组正课一天不多头"), s->EV同组正课一天不多头);
        p.add(n + QStringLiteral(" 有课口数多少"), s->EV有课口数多少);
        p.add(n + QStringLiteral(" 有课日数多少"), s->EV有课日数多少);
        p.add(n + QStringLiteral(" 有课日课数尽量均衡"), s->EV有课日课数尽量均衡);
        p.add(n + QStringLiteral(" 一天不多口"), s->EV一天不多口);
        p.add(n + QStringLiteral(" 饭从容午"), s->EV饭从容[TJianKind::jk午间]);
        p.add(n + QStringLiteral(" 饭从容晚"), s->EV饭从容[TJianKind::jk晚间]);
        p.add(n + QStringLiteral(" 一天不多强备课组"), s->EV一天不多强备课组);
        p.add(n + QStringLiteral(" 一天半天不多校"), s->EV一天半天不多校);
        p.add(n + QStringLiteral(" 一天之内课时跨度上限"), s->EV一天之内课时跨度上限);
        p.add(n + QStringLiteral(" 周末周首不都有课"), s->EV周末周首不都有课);
        // Every entry of the wave array is added under one label, in array order.
        for (float v : s->日有课标记当作周期影响波.ToArray())
            p.add(n + QStringLiteral(" wave"), v);
        // Slots without a node hold null and are skipped. The same holds for the segment, kob, day
        // and break arrays below.
        for (const THITTeacherWDHour *c : s->ArrayHITWDHours)
            if (c) {
                const QString m = c->HITITLE();
                p.add(m, c->课数);
                // Elements are copied and sorted by address, so the list does not depend on
                // container order. Both trees hold the same instance's elements, so equal element
                // sets give equal lists. Each address enters the probe as its remainder modulo
                // 100003.
                QList<TElem *> elems(c->Elems.begin(), c->Elems.end());
                std::sort(elems.begin(), elems.end());
                for (TElem *e : elems)
                    p.add(m + QStringLiteral(" elem"), double(quintptr(e) % 100003));
                p.add(m + QStringLiteral(" 禁超一"), c->EV单时课数禁超一);
                p.add(m + QStringLiteral(" 预排"), c->EV指定周日节预排);
                p.add(m + QStringLiteral(" 不排"), c->EV指定日节不排);
            }
        for (const THITTeacherWDSegment *c : s->ArrayHITWDSegments)
            if (c) {
                const QString m = c->HITITLE();
                for (int v : c->Counts())
                    p.add(m, v);
                p.add(m + QStringLiteral(" 趟数"), c->趟数);
                p.add(m + QStringLiteral(" 单趟"), c->EV单趟课数上限);
                p.add(m + QStringLiteral(" 不多趟"), c->EV区间不多趟);
            }
        for (const THITTeacherWDKob *c : s->ArrayHITWDKobs)
            if (c) {
                const QString m = c->HITITLE();
                p.add(m, c->课数当作);
                p.add(m + QStringLiteral(" flag"), c->口有课标记当作);
                for (int v : c->Campuses())
                    p.add(m + QStringLiteral(" campus"), v);
                p.add(m + QStringLiteral(" 单口"), c->EV单口课数上限);
                p.add(m + QStringLiteral(" 多校"), c->EV避免多校区);
            }
        for (const THITTeacherWDay *c : s->ArrayHITWDays)
            if (c) {
                const QString m = c->HITITLE();
                p.add(m, c->课数当作);
                p.add(m + QStringLiteral(" flag"), c->日有课标记当作);
                for (int v : c->Groups())
                    p.add(m + QStringLiteral(" group"), v);
                for (int v : c->Campuses())
                    p.add(m + QStringLiteral(" campus"), v);
                for (int v : c->Hours())
                    p.add(m + QStringLiteral(" hour"), v);
                p.add(m + QStringLiteral(" 单日"), c->EV单日课数上限);
                p.add(m + QStringLiteral(" 不多口"), c->EV一天不多口);
                p.add(m + QStringLiteral(" 强备课组"), c->EV一天不多强备课组);
                p.add(m + QStringLiteral(" 多校"), c->EV避免多校区);
                p.add(m + QStringLiteral(" 跨度"), c->EV一天之内课时跨度上限);
            }
        // Both break kinds are probed, lunch first and evening second, each over its own array.
        for (TJianKind k : {TJianKind::jk午间, TJianKind::jk晚间})
            for (const THITTeacherWD饭从容 *c : s->ArrayHIT饭从容s[k])
                if (c)
                    p.add(c->HITITLE(), c->EV饭从容);
        for (const THITTeacherTPG *c : s->HITTPGs) {
            p.add(c->HITITLE(), c->课数);
            p.add(c->HITITLE() + QStringLiteral(" 进度"), c->EV正课进度对齐);
            p.add(c->HITITLE() + QStringLiteral(" 多头"), c->EV同组正课一天不多头);
        }
        for (const THITTeacherTist *c : s->HITTists) {
            p.add(c->HITITLE(), c->课数);
            p.add(c->HITITLE() + QStringLiteral(" 分布"), c->EV指定时间课数分布);
        }
    }
    for (const THITRes *s : o.HITReses) {
        p.add(s->HITITLE(), s->EVTotal);
        p.add(s->HITITLE() + QStringLiteral(" 不排"), s->EV指定日节不排);
        p.add(s->HITITLE() + QStringLiteral(" 用量"), s->EV单时用量不超限);
        for (const THITResWDHour *c : s->ArrayHITWDHours)
            if (c) {
                p.add(c->HITITLE(), c->RP用量);
                p.add(c->HITITLE() + QStringLiteral(" 不排"), c->EV指定日节不排);
                p.add(c->HITITLE() + QStringLiteral(" 用量"), c->EV单时用量不超限);
            }
    }
    for (const THITTmx *s : o.HITTmxs) {
        p.add(s->HITITLE(), s->EVTotal);
        p.add(s->HITITLE() + QStringLiteral(" 互斥"), s->EV教师指定日节互斥);
        // Each pair holds a teacher and that teacher's count. The pairs are copied and sorted, so
        // two trees list them in the same order whatever order the node keeps them in.
        for (const THITTmx互斥WDHour *c : s->HIT互斥WDHourList) {
            auto present = c->Teachers_现身数;
            std::sort(present.begin(), present.end());
            for (const auto &tc : present)
                p.add(c->HITITLE() + u' ' + tc.first->Name(), tc.second);
            p.add(c->HITITLE(), c->EV教师指定日节互斥);
        }
    }
    return p;
}

// The root accumulators of the teacher, room and group rules that no
// element feeds (a tree's, or a move's changes of them).
inline TreeProbe myAccumulators(const pk::THITOAccums &a)
{
    // There are exactly 24 entries, always in this order. That fixed order lets rootDifference
    // subtract index by index, and the same function serves both a tree's accumulators and a
    // move's Changes.
    TreeProbe p;
    p.add(QStringLiteral("教师指定周日节预排"), a.EV教师指定周日节预排);
    p.add(QStringLiteral("教师指定日节不排"), a.EV教师指定日节不排);
    p.add(QStringLiteral("教师指定时间课数分布"), a.EV教师指定时间课数分布);
    p.add(QStringLiteral("教师同嫌课量上限"), a.EV教师同嫌课量上限);
    p.add(QStringLiteral("教师单时课数禁超一"), a.EV教师单时课数禁超一);
    p.add(QStringLiteral("教师单趟课数上限"), a.EV教师单趟课数上限);
    p.add(QStringLiteral("教师区间不多趟"), a.EV教师区间不多趟);
    p.add(QStringLiteral("教师单口课数上限"), a.EV教师单口课数上限);
    p.add(QStringLiteral("教师单日课数上限"), a.EV教师单日课数上限);
    p.add(QStringLiteral("教师正课进度对齐"), a.EV教师正课进度对齐);
    p.add(QStringLiteral("教师同组正课一天不多头"), a.EV教师同组正课一天不多头);
    p.add(QStringLiteral("教师有课口数多少"), a.EV教师有课口数多少);
    p.add(QStringLiteral("教师有课日数多少"), a.EV教师有课日数多少);
    p.add(QStringLiteral("教师有课日课数尽量均衡"), a.EV教师有课日课数尽量均衡);
    p.add(QStringLiteral("教师一天不多口"), a.EV教师一天不多口);
    p.add(QStringLiteral("教师饭从容午"), a.EV教师饭从容[pk::TJianKind::jk午间]);
    p.add(QStringLiteral("教师饭从容晚"), a.EV教师饭从容[pk::TJianKind::jk晚间]);
    p.add(QStringLiteral("教师一天不多强备课组"), a.EV教师一天不多强备课组);
    p.add(QStringLiteral("教师一天半天不多校"), a.EV教师一天半天不多校);
    p.add(QStringLiteral("教师一天之内课时跨度上限"), a.EV教师一天之内课时跨度上限);
    p.add(QStringLiteral("教师周末周首不都有课"), a.EV教师周末周首不都有课);
    p.add(QStringLiteral("资源指定日节不排"), a.EV资源指定日节不排);
    p.add(QStringLiteral("资源单时用量不超限"), a.EV资源单时用量不超限);
    p.add(QStringLiteral("教师指定日节互斥"), a.EV教师指定日节互斥);
    return p;
}

// rebuilt after − rebuilt before, accumulator by accumulator.
inline TreeProbe rootDifference(const pk::THITO &before, const pk::THITO &after)
{
    // The result keeps the labels of after and subtracts before's values position by position.
    // Both probes come from myAccumulators, so the positions always match.
    TreeProbe a = myAccumulators(after), b = myAccumulators(before);
    for (std::size_t i = 0; i < a.values.size(); ++i)
        a.values[i].value -= b.values[i].value;
    return a;
}

struct VitProbe {
    // The root's per-rule changes.
    TreeProbe Fields;
    // Every station's total change.
    TreeProbe Stations;
    // Count changes by node and counter.
    QMap<QString, int> Counts;
};

// A move's per-rule changes and its teacher, room and group count changes.
inline VitProbe probeVitChanges(const pk::TVITO &o)
{
    using namespace pk;
    VitProbe p{myAccumulators(o.Changes), {}, {}};
    for (const TVITTeacher *s : o.ArrayVITTeachers) {
        const QString n = s->HITTeacher()->HITITLE();
        // Each key is the teacher's title, a space and an index 0 to 5 in this order. For example,
        // "<title> 3" holds 趟数Change. insert overwrites on a repeated key, so a repeated title
        // keeps only the last value.
        const int counts[] = {s->课数Change,          s->课数当作Change,     s->同嫌时间课数Change,
                              s->趟数Change,          s->有课口数当作Change, s->有课日数当作Change};
        for (int i = 0; i < 6; ++i)
            p.Counts.insert(n + u' ' + QString::number(i), counts[i]);
        p.Stations.add(s->HITTeacher()->HITITLE(), s->EVTotalChange);
    }
    for (const TVITRes *s : o.ArrayVITReses) {
        // Room entries use each per-hour node's title as the key, holding the usage change of that
        // hour.
        for (const TVITResWDHour *c : s->ArrayVITWDHours)
            p.Counts.insert(c->HITResWDHour()->HITITLE(), c->RP用量Change);
        p.Stations.add(s->HITRes()->HITITLE(), s->EVTotalChange);
    }
    for (const TVITTmx *s : o.ArrayVITTmxs)
        p.Stations.add(s->HITTmx()->HITITLE(), s->EVTotalChange);
    return p;
}

// Each station counts its stale items, the root its stale stations.
inline QStringList staleCountFaults(const pk::TVITO &o)
{
    using namespace pk;
    QStringList faults;
    int stations = 0;
    // A station passes when CountOfSubDebuildeds equals the number of its items marked
    // SelfDebuilded. A station with any stale item must itself be marked stale.
    const auto station = [&](const TVITStation *s, int staleItems, const QString &name) {
        if (s->CountOfSubDebuildeds != staleItems)
            faults.append(name + QStringLiteral(": stale items ") + QString::number(staleItems) +
                          QStringLiteral(", counted ") + QString::number(s->CountOfSubDebuildeds));
        if (staleItems > 0 && !s->SelfDebuilded)
            faults.append(name + QStringLiteral(": a stale item under a current station"));
        stations += s->SelfDebuilded ? 1 : 0;
    };
    for (const TVITTeacher *s : o.ArrayVITTeachers) {
        int n = 0;
        // A teacher's items come from eight arrays: hours, segments, kobs, days, TPGs, both break
        // kinds and Tists. They are all copied into TVITEM lists so that one loop counts their
        // stale marks.
        for (const auto &list : {QList<TVITEM *>(s->ArrayVITWDHours.begin(), s->ArrayVITWDHours.end()),
                                 QList<TVITEM *>(s->ArrayVITWDSegments.begin(), s->ArrayVITWDSegments.end()),
                                 QList<TVITEM *>(s->ArrayVITWDKobs.begin(), s->ArrayVITWDKobs.end()),
                                 QList<TVITEM *>(s->ArrayVITWDays.begin(), s->ArrayVITWDays.end()),
                                 QList<TVITEM *>(s->ArrayVITTPGs.begin(), s->ArrayVITTPGs.end()),
                                 QList<TVITEM *>(s->ArrayVIT饭从容s[TJianKind::jk午间].begin(),
                                                 s->ArrayVIT饭从容s[TJianKind::jk午间].end()),
                                 QList<TVITEM *>(s->ArrayVIT饭从容s[TJianKind::jk晚间].begin(),
                                                 s->ArrayVIT饭从容s[TJianKind::jk晚间].end()),
                                 QList<TVITEM *>(s->ArrayVITTists.begin(), s->ArrayVITTists.end())})
            for (const TVITEM *it : list)
                n += it->SelfDebuilded ? 1 : 0;
        station(s, n, s->HITTeacher()->HITITLE());
    }
    for (const TVITRes *s : o.ArrayVITReses) {
        int n = 0;
        // Rooms and groups have a single item array each: per-hour usage items and per-hour
        // exclusion items respectively.
        for (const TVITResWDHour *it : s->ArrayVITWDHours)
            n += it->SelfDebuilded ? 1 : 0;
        station(s, n, s->HITRes()->HITITLE());
    }
    for (const TVITTmx *s : o.ArrayVITTmxs) {
        int n = 0;
        for (const TVITTmx互斥WDHour *it : s->ArrayVIT互斥WDHours)
            n += it->SelfDebuilded ? 1 : 0;
        station(s, n, s->HITTmx()->HITITLE());
    }
    return faults;
}

// What-if nodes still registered on the teacher, room and group nodes.
inline int liveMates(const pk::THITO &o)
{
    using namespace pk;
    int n = 0;
    // Counts the entries of each node's singly linked VITs list by following MateNext until null.
    const auto count = [&](const THITEM *h) {
        for (const TVITMate *m = h->VITs; m; m = m->MateNext)
            ++n;
    };
    // Teacher stations contribute their own list and those of their per-hour and per-day nodes;
    // rooms and groups contribute only the station's own list. The harness expects zero after
    // TVari::FreeAll.
    for (const THITTeacher *s : o.HITTeachers) {
        count(s);
        for (const THITTeacherWDHour *c : s->ArrayHITWDHours)
            if (c)
                count(c);
        for (const THITTeacherWDay *c : s->ArrayHITWDays)
            if (c)
                count(c);
    }
    for (const THITRes *s : o.HITReses)
        count(s);
    for (const THITTmx *s : o.HITTmxs)
        count(s);
    return n;
}

} // namespace pktest
