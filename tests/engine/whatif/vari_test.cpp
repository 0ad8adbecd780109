// Moves on one class's week: which pieces a move displaces and where to,
// whether it can be made, how it changes the placed weight, where it is
// registered, what executing it frees, and the strict-rule tests.

#include "../../core/expect_fault.h"
#include "../runtime/runtime_fixture.h"

#include "core/rule.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "engine/runtime/run_time_state.h"
#include "engine/whatif/vari.h"
#include "engine/whatif/vito.h"

#include <map>

using namespace pk;
using namespace pktest;

namespace {

// The fixture has class C1 with two doubles taught by 张 and three singles taught by 王, plus class
// C2 whose 英语 lessons also use 王. The run-time state is entered in SetUp and left in TearDown.
class Moves : public RuntimeSchool {
protected:
    void SetUp() override
    {
        openWith(1, 4);
        c1 = klass(text("C1"));
        c2 = klass(text("C2"));
        zhang = TTeacher::MNT_New(text("张"));
        wang = TTeacher::MNT_New(text("王"));
        TElem *yuwen = lessons(TCourse::MNT_New(text("语文")), {c1}, {zhang}, 4, 2);
        TElem *shuxue = lessons(TCourse::MNT_New(text("数学")), {c1}, {wang}, 3);
        lessons(TCourse::MNT_New(text("英语")), {c2}, {wang}, 2);
        // The 正 pieces of both C1 elements are sorted by NOH: two-period pieces go to doubles, all
        // others to singles.
        for (TElem *e : {yuwen, shuxue})
            for (TPatt *patt : e->FPatts[QType::正])
                for (TParket *p : patt->FParkets)
                    (p->NOH() == 2 ? doubles : singles).append(p);
        ASSERT_EQ(doubles.size(), 2);
        ASSERT_EQ(singles.size(), 3);
        inst->战阵开场();
    }
    void TearDown() override
    {
        // Teardown order: free the moves, demobilise the mobilised pieces (through a copy of the
        // list), then leave the run-time state.
        TVari::FreeAll();
        for (TParket *p : QList<TParket *>(SOW战阵(*inst).FSOWMobilizedParkets))
            p->SOWDemobilize();
        inst->战阵收场();
        RuntimeSchool::TearDown();
    }

    // Every piece and every position of C1 enter the mode.
    void enterMode()
    {
        for (TParket *p : doubles + singles)
            p->SOWMobilize();
        for (TParket *p : {doubles[0], singles[0]})
            p->Patt()->FPigure->SOWMobilizePosites();
    }

    static TPosite *at(const TParket *p, int d, int h)
    {
        // Maps calendar day d and hour h to the piece's figure position there; for a double, that
        // position also covers d,h+1.
        return p->Patt()->FPigure->PositeAt(currentCalen()->ArrayDHours()(d, h));
    }
    // A snapshot of the live moves.
    static QList<TVari *> live() { return SOW战阵(*inst_()).FSOWVaris.toList(); }
    static TInst *inst_() { return currentInst(); }
    TBanDHour *cell(int d, int h) const { return c1->FArrayDHours(d, h); }
    static QString where(const TParket *p)
    {
        // A settled piece is shown by its start as day,hour, and a waiting one as "pool".
        return p->Settled() ? QStringLiteral("%1,%2").arg(p->Postime()->Day->Index).arg(p->Postime()->Hour->Index)
                            : QStringLiteral("pool");
    }

    TBan *c1 = nullptr;
    TBan *c2 = nullptr;
    TTeacher *zhang = nullptr;
    TTeacher *wang = nullptr;
    QList<TParket *> doubles;
    QList<TParket *> singles;
};

TEST_F(Moves, TakingOffAndPuttingOn)
{
    TParket *d1 = doubles[0], *d2 = doubles[1], *s1 = singles[0];
    d1->PutOn(at(d1, 0, 0));
    enterMode();

    // Taking d1 off 0,0 places one piece fewer (DR -1), loses its weight, disturbs the two cells
    // it held, and is cached under the null target.
    TVari *off = d1->QuestVari(nullptr);
    EXPECT_TRUE(off->IsPassable());
    EXPECT_EQ(off->DR(), -1);
    EXPECT_FLOAT_EQ(off->SWC(), -d1->Weight());
    EXPECT_EQ(off->Get扰动区域B(), (QList<TBanDHour *>{cell(0, 0), cell(0, 1)}));
    EXPECT_EQ(d1->FSOWVaris.value(nullptr), off);

    TVari *empty = s1->QuestVari(at(s1, 1, 0));
    EXPECT_TRUE(empty->IsPassable());
    // A waiting single moving onto a free cell moves only itself and adds its weight.
    EXPECT_EQ(empty->DR(), 1);
    EXPECT_EQ(empty->Parters().size(), 1);
    EXPECT_FLOAT_EQ(empty->SWC(), s1->Weight());

    // A single on half of a double: the double cannot make way.
    TVari *blocked = s1->QuestVari(at(s1, 0, 1));
    // The double is listed as a partner that stays put. A blocked move refuses evaluation,
    // execution and the strict-rule test alike, and the strict test faults inside GetVITO because
    // it needs the evaluation.
    EXPECT_FALSE(blocked->IsPassable());
    ASSERT_EQ(blocked->Parters().size(), 2);
    EXPECT_EQ(blocked->ParterInfos()[1].PositeBA.After, d1->Posite()) << "a blocking piece stays where it is";
    EXPECT_FAULT(blocked->VITO(), "TVari.GetVITO");
    EXPECT_FAULT(blocked->Execute(), "TVari.Execute");
    EXPECT_FAULT(blocked->Check严格规则恶化_自动(), "TVari.GetVITO");

    // A double onto a double that lies wholly inside: that one goes to the pool.
    TVari *push = d2->QuestVari(at(d2, 0, 0));
    EXPECT_TRUE(push->IsPassable());
    ASSERT_EQ(push->Parters().size(), 2);
    EXPECT_EQ(push->ParterInfos()[1].PositeBA.After, nullptr);
    EXPECT_EQ(push->ParterInfos()[1].dr, -1);
    EXPECT_FALSE(push->ParterInfos()[1].IsMajor) << "going to the pool is not moving like the promoter";
    // d2 comes from the pool and d1 goes to it, so the weight changes by the difference of their
    // weights.
    EXPECT_FLOAT_EQ(push->SWC(), d2->Weight() - d1->Weight());
    EXPECT_EQ(d1->FSOWVaris.value(nullptr), off) << "the pushed piece's take-off entry stays its own";

    push->Execute();
    EXPECT_EQ(where(d2), QStringLiteral("0,0"));
    EXPECT_EQ(where(d1), QStringLiteral("pool"));
    // off and blocked shared d1, and push was executed; only empty, with s1 on 1,0, shares neither
    // a cell nor a piece with push.
    EXPECT_EQ(live(), QList<TVari *>{empty}) << "the moves on the cells and of the pieces went with it";
}

TEST_F(Moves, SwapsAndShifts)
{
    TParket *d1 = doubles[0], *d2 = doubles[1], *s1 = singles[0];
    d1->PutOn(at(d1, 0, 0));
    d2->PutOn(at(d2, 1, 0));
    s1->PutOn(at(s1, 2, 2));
    enterMode();

    TVari *swap = d1->QuestVari(at(d1, 1, 0));
    // Moving d1 from 0,0 to 1,0 lands on d2, which takes 0,0. Both move like the promoter, so both
    // are majors, and since both stay placed the weight is unchanged.
    EXPECT_TRUE(swap->IsPassable());
    EXPECT_EQ(swap->Majors(), (QVarLengthArray<TParket *, 2>{d1, d2}));
    EXPECT_EQ(d1->FSOWVaris.value(at(d1, 1, 0)), swap);
    EXPECT_EQ(d2->FSOWVaris.value(at(d2, 0, 0)), swap) << "one move cached for both pieces";
    EXPECT_FLOAT_EQ(swap->SWC(), 0);
    swap->Execute();
    EXPECT_EQ(where(d1), QStringLiteral("1,0"));
    EXPECT_EQ(where(d2), QStringLiteral("0,0"));
    EXPECT_TRUE(d1->FSOWVaris.isEmpty() && d2->FSOWVaris.isEmpty());

    // One period later onto a single: the single takes the vacated first period.
    d2->TakeOff();
    d2->PutOn(at(d2, 2, 0));
    s1->TakeOff();
    s1->PutOn(at(s1, 2, 2));
    TVari *shift = d2->QuestVari(at(d2, 2, 1));
    EXPECT_TRUE(shift->IsPassable());
    ASSERT_EQ(shift->Parters().size(), 2);
    EXPECT_EQ(shift->ParterInfos()[1].PositeBA.After, at(s1, 2, 0));
    EXPECT_FALSE(shift->ParterInfos()[1].IsMajor) << "a smaller piece is not a major";
    // The region holds the cells that either piece leaves or takes.
    EXPECT_EQ(shift->Get扰动区域B(), (QList<TBanDHour *>{cell(2, 0), cell(2, 1), cell(2, 2)}));
    shift->Execute();
    EXPECT_EQ(where(d2), QStringLiteral("2,1"));
    EXPECT_EQ(where(s1), QStringLiteral("2,0"));

    // And back: the single is pushed two periods on, into the period the
    // double leaves.
    TVari *back = d2->QuestVari(at(d2, 2, 0));
    ASSERT_TRUE(back->IsPassable());
    back->Execute();
    EXPECT_EQ(where(d2), QStringLiteral("2,0"));
    EXPECT_EQ(where(s1), QStringLiteral("2,2"));
}

TEST_F(Moves, ACacheEntryBelongsToTheFirstLiveMoveThatLandsThere)
{
    TParket *d1 = doubles[0], *d2 = doubles[1];
    d1->PutOn(at(d1, 0, 0));
    d2->PutOn(at(d2, 1, 0));
    enterMode();
    TPosite *x = at(d1, 0, 0), *t = at(d1, 1, 0);

    TVari *first = d2->QuestVari(x); // d2 to x, d1 to t
    TVari *second = d1->QuestVari(t); // the same landing
    EXPECT_EQ(d1->FSOWVaris.value(t), first);
    EXPECT_EQ(d2->FSOWVaris.value(x), first);
    delete second;
    EXPECT_EQ(d1->FSOWVaris.value(t), first) << "a move never erases another's entry";
    EXPECT_EQ(d2->FSOWVaris.value(x), first);

    // An entry lost with a demobilised piece and taken by a new move since.
    d1->SOWDemobilize();
    d1->SOWMobilize();
    TVari *third = d1->QuestVari(t);
    EXPECT_EQ(d1->FSOWVaris.value(t), third);
    // Deleting first removes its own entry on d2 but leaves t, which now belongs to third.
    delete first;
    EXPECT_EQ(d1->FSOWVaris.value(t), third);
    EXPECT_FALSE(d2->FSOWVaris.contains(x));
    delete third;
    EXPECT_TRUE(d1->FSOWVaris.isEmpty());
}

TEST_F(Moves, ExecutingFreesTheMovesThatShareACellOrAPiece)
{
    TParket *d1 = doubles[0], *d2 = doubles[1], *s1 = singles[0], *s2 = singles[1], *s3 = singles[2];
    d1->PutOn(at(d1, 0, 0));
    d2->PutOn(at(d2, 1, 0));
    s1->PutOn(at(s1, 2, 0));
    s2->PutOn(at(s2, 3, 0));
    enterMode();

    // made takes d1 from 0,0 to 4,0. sameCell wants the same cells for d2, and samePiece takes d1
    // off. The other three moves share no cell or piece with made.
    TVari *made = d1->QuestVari(at(d1, 4, 0));
    TVari *sameCell = d2->QuestVari(at(d2, 4, 0));
    TVari *samePiece = d1->QuestVari(nullptr);
    TVari *elsewhere = s1->QuestVari(at(s1, 3, 2));
    TVari *takeOff = s2->QuestVari(nullptr);
    TVari *waiting = s3->QuestVari(at(s3, 0, 3));
    Q_UNUSED(sameCell);
    Q_UNUSED(samePiece);
    // Both moves onto 4,0 are listed on that cell.
    EXPECT_EQ(cell(4, 0)->FSOWVaris.size(), 2);
    EXPECT_EQ(live().size(), 6);

    made->Execute();
    EXPECT_EQ(live(), (QList<TVari *>{elsewhere, takeOff, waiting}));
    // Across C1's five days of seven hours, every cell lists only live moves.
    for (int d = 0; d < 5; ++d)
        for (int h = 0; h < 7; ++h)
            for (TVari *v : cell(d, h)->FSOWVaris)
                EXPECT_TRUE(live().contains(v));
    EXPECT_TRUE(d1->FSOWVaris.isEmpty());
    EXPECT_TRUE(d2->FSOWVaris.isEmpty());

    // FreeAll ends the survivors too, emptying every cache and cell list. Cell 2,0 was the cell
    // elsewhere vacated.
    TVari::FreeAll();
    EXPECT_TRUE(live().isEmpty());
    for (TParket *p : doubles + singles)
        EXPECT_TRUE(p->FSOWVaris.isEmpty());
    EXPECT_TRUE(cell(2, 0)->FSOWVaris.isEmpty());
}

TEST_F(Moves, Refusals)
{
    TParket *d1 = doubles[0], *s1 = singles[0];
    d1->PutOn(at(d1, 0, 0));
    // Moves can be asked for only inside the run-time state, only of a settled piece when taking
    // off, and only to positions of the piece's own figure.
    inst->战阵收场();
    EXPECT_FAULT(d1->QuestVari(nullptr), "TVari.Create") << "outside the run-time state";
    inst->战阵开场();
    enterMode();
    EXPECT_FAULT(s1->QuestVari(nullptr), "TVari.Create") << "taking off a waiting piece";
    EXPECT_FAULT(s1->QuestVari(at(d1, 1, 0)), "TVari.Create") << "a position of another figure";
    // Refused requests leave no move behind.
    EXPECT_TRUE(live().isEmpty());
}

TEST_F(Moves, DisturbanceRegionsAndEntities)
{
    TParket *d1 = doubles[0];
    d1->PutOn(at(d1, 0, 0));
    enterMode();
    TVari *m = d1->QuestVari(at(d1, 1, 2));
    const int ci = int(inst->FBans.indexOf(c1));
    // Moving d1 from 0,0 to 1,2 disturbs the two cells it leaves and the two it takes. As BrDH
    // entries, these carry C1's index in FBans together with the day and hour.
    EXPECT_EQ(m->Get扰动区域B_BrDH(), (QList<TBrDH>{{ci, 0, 0}, {ci, 0, 1}, {ci, 1, 2}, {ci, 1, 3}}));
    EXPECT_EQ(m->Get扰动区域B_某班(c1), (QList<TDH>{{0, 0}, {0, 1}, {1, 2}, {1, 3}}));
    EXPECT_TRUE(m->Get扰动区域B_某班(c2).isEmpty());
    // The teacher region mirrors the class region on the board of 张, the double's teacher.
    const QList<TTeacherDHour *> t = m->Get扰动区域T();
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(t[0], zhang->FArrayDHours(0, 0));
    EXPECT_EQ(t[3], zhang->FArrayDHours(1, 3));
    const int ti = int(inst->FTeachers.indexOf(zhang));
    EXPECT_EQ(m->Get扰动区域T_BrDH().first(), (TBrDH{ti, 0, 0}));
    EXPECT_EQ(m->Get扰动区域T_某师(wang).size(), 5 * 7) << "the teacher board refreshes every working period";
    EXPECT_EQ(m->GetBans(), QList<TBan *>{c1});
    EXPECT_EQ(m->GetTeachers(), QList<TTeacher *>{zhang});
    // The move touches no resource.
    EXPECT_TRUE(m->GetReses().isEmpty());
}

// A rule with a scripted hard change per part; it checks that it is asked
// about the move's own evaluation.
class ScriptedRule : public TRule {
public:
    ScriptedRule(int cls, QList<float> hard) : cls(cls), hard(std::move(hard)) {}
    TRuleClass RuleClass() const override { return TRuleClass{cls}; }
    QString ClassName() const override { return QStringLiteral("TRU试%1").arg(cls); }
    QString GetHITClass() const override { return {}; }
    int PartCount() const override { return int(hard.size()); }
    bool DeclareYEnabled() const override { return true; }
    bool DeclareREnabled() const override { return true; }
    // Returns the scripted hard change of a part while checking that it was asked about m's
    // evaluation. A negative value counts as worsening and zero does not, as the cases below show.
    float GetVITO错值(const TVITO *vito, int part) const override
    {
        EXPECT_EQ(vito, expected);
        return hard[part];
    }
    int cls;
    QList<float> hard;
    // Set to m->VITO() before the cases run.
    const TVITO *expected = nullptr;
};

TEST_F(Moves, StrictRuleTests)
{
    TParket *d1 = doubles[0];
    d1->PutOn(at(d1, 0, 0));
    enterMode();
    TVari *m = d1->QuestVari(at(d1, 2, 0));

    // A local manager with rule 901 (one part, -1) and rule 902 (parts 0 and -2), installed for
    // the test's scope.
    TRuleManager rules;
    auto one = TRule::Create<ScriptedRule>(901, QList<float>{-1});
    auto two = TRule::Create<ScriptedRule>(902, QList<float>{0, -2});
    ScriptedRule *r1 = one.get(), *r2 = two.get();
    rules.AddRule(std::move(one));
    rules.AddRule(std::move(two));
    ScopedRuleManager scope(&rules);
    r1->expected = r2->expected = m->VITO();

    struct Case {
        const char *name;
        QList<bool> manualFlexible; // r1, r2 part 0, r2 part 1
        QList<bool> autoFlexible;
        QList<QPair<TRule *, int>> manualList;
        bool automatic;
    };
    // A part is listed only when it is strict (not flexible) in the mode and worsens, so 902 part
    // 0, whose change is 0, never is. In case 4, manually r1 part 0 and r2 part 1 are strict and
    // worsen, so both are listed; automatically only r1 part 0 is strict and it worsens, so the
    // verdict is true.
    const Case cases[] = {
        {"every part flexible", {true, true, true}, {true, true, true}, {}, false},
        {"a strict part that does not worsen", {true, false, true}, {true, false, true}, {}, false},
        {"strict for one mode only", {true, true, false}, {true, true, true}, {{r2, 1}}, false},
        {"every worsened strict part, in registry order", {false, false, false}, {false, true, true}, {{r1, 0}, {r2, 1}},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        inst->FRU手动灵活s[TRuleClass{901}] = {c.manualFlexible[0]};
        inst->FRU手动灵活s[TRuleClass{902}] = {c.manualFlexible[1], c.manualFlexible[2]};
        inst->FRU自动灵活s[TRuleClass{901}] = {c.autoFlexible[0]};
        inst->FRU自动灵活s[TRuleClass{902}] = {c.autoFlexible[1], c.autoFlexible[2]};
        QList<QPair<TRule *, int>> listed{{r1, 7}};
        EXPECT_EQ(m->Check严格规则恶化_手动(listed), !c.manualList.isEmpty());
        EXPECT_EQ(listed, c.manualList) << "the list is emptied first";
        // The overload without a list gives the same verdict.
        EXPECT_EQ(m->Check严格规则恶化_手动(), !c.manualList.isEmpty());
        EXPECT_EQ(m->Check严格规则恶化_自动(), c.automatic);
    }
}

} // namespace
