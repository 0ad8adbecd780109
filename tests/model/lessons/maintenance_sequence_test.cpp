// Random sequences of the operations a user makes on the teaching plan and
// the timetable: elements made and deleted, counts and blocks changed,
// teachers and rooms added and removed, classes merged and split, lessons
// placed, taken off and locked, combinations made, grown, shrunk and
// deleted. After every operation the oracles recompute lists, cells,
// positions, element totals and tallies and must find nothing; now and then
// the task is saved and read back.

#include "lesson_fixture.h"

#include <random>
#include <set>

using namespace pk;
using namespace pktest;

namespace {

// Each seed fixes the generator, so a failing sequence repeats exactly for the same seed.
class MaintenanceSequence : public LessonTest, public ::testing::WithParamInterface<unsigned> {
protected:
    std::mt19937 rng{GetParam()};

    // Uniform over 0 to n-1; 0 when n is not positive.
    int below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng); }
    template <typename T>
    T *any(const QList<T *> &items)
    {
        // Null for an empty list; operations that allow that check for null before use.
        return items.isEmpty() ? nullptr : items[below(int(items.size()))];
    }
    QList<TElem *> elems() const { return inst->FElems; }
    QList<TPatt *> patts() const { return listOf<TPatt>(inst->FPatts); }
    QList<TParket *> pieces() const { return listOf<TParket>(inst->FParkets); }
    QList<TParket *> placed() const { return listOf<TParket>(inst->FSettledParkets); }
    template <typename T, typename L>
    static QList<T *> listOf(const L &l)
    {
        QList<T *> r;
        for (T *x : l)
            r.append(x);
        return r;
    }
    // Changes lean to growth so that the task keeps lessons to work on.
    TWTASInt change() { return TWTASInt::Create(2, {below(5) - 1, below(5) - 2}); }

    // The oracles find nothing; a finding ends the sequence.
    bool faultless(const std::string &what)
    {
        // Both oracles run after every operation, entity state first.
        const QStringList faults = allFaults(*inst);
        if (!faults.isEmpty()) {
            ADD_FAILURE() << what << ":\n" << faults.join(u'\n').toStdString();
            // broken is sticky: once set, faultless keeps returning false, and step also checks it
            // after copying features.
            broken = true;
        }
        return !broken;
    }
    bool broken = false;

    // One random operation; answers what it did ("" when it found nothing to do).
    std::string step()
    {
        // err only collects the refusal reasons of the CheckBefore calls; its text is never read
        // here.
        TError2 err;
        // Weights per operation below: placing most, deleting least.
        static const std::vector<int> weights{2, 1, 4, 2, 2, 2, 2, 1, 6, 2, 1, 3, 2};
        // A weight's position is its case number, e.g. the 6 at position 8 goes to placing a
        // piece.
        switch (std::discrete_distribution<int>(weights.begin(), weights.end())(rng)) {
        case 0: {
            // A new single-class element is skipped when the class already teaches that course.
            TBan *b = any(inst->FBans);
            TCourse *c = any(inst->FCourses);
            for (TElem *e : b->FElems)
                if (e->FCourse == c)
                    return "";
            TElem *e = TElem::MNT_单班课New(b, c, c->FCoursubs.first());
            e->MNT_一周课数Change(QType::正, TWTASInt::Create(2, {2 + below(3)}));
            return "new element";
        }
        case 1: {
            TElem *e = any(elems());
            // An operation the model refuses counts as nothing done, not as a failure.
            if (!e || !TElem::MNTCheckBefore_Del(e, err))
                return "";
            TElem::MNT_Del(e);
            return "delete element";
        }
        case 2: {
            TElem *e = any(elems());
            const TWTASInt d = change();
            if (!e || !e->MNTCheckBefore_一周课数Change(QType::正, d, err))
                return "";
            e->MNT_一周课数Change(QType::正, d);
            return "weekly count " + e->Title().toStdString() + " " + d.ToFNS().toStdString();
        }
        case 3: {
            TElem *e = any(elems());
            // Blocks of 2 or 3 consecutive lessons.
            const int mlll = 2 + below(2);
            const TWTASInt d = change();
            if (!e || !e->MNTCheckBefore_非常节连数Change(QType::正, mlll, d, err))
                return "";
            e->MNT_非常节连数Change(QType::正, mlll, d);
            return "blocks of " + std::to_string(mlll) + " " + e->Title().toStdString() + " " + d.ToFNS().toStdString();
        }
        case 4: {
            TElem *e = any(elems());
            TTeacher *t = any(inst->FTeachers);
            if (!e)
                return "";
            // Toggles the teacher: removed when present, otherwise added.
            if (e->FTeachers.contains(t)) {
                e->MNT_教师Remove(t);
                return "teacher off";
            }
            e->MNT_教师Add(t);
            return "teacher on";
        }
        case 5: {
            TElem *e = any(elems());
            TRes *r = any(inst->FReses);
            if (!e)
                return "";
            // An absent room is added with 1 or 2 units; a present one has its units set to 1 to
            // 3, or is removed, with even odds.
            if (!e->FResNeeds.contains(r)) {
                e->MNT_场地Add(r, qint16(1 + below(2)));
                return "room on";
            }
            if (below(2)) {
                e->MNT_场地RPNumChange(r, qint16(1 + below(3)));
                return "room units";
            }
            e->MNT_场地Remove(r);
            return "room off";
        }
        case 6: {
            QList<TElem *> singles;
            // Gathers the single-class elements of one course, each other candidate taken at even
            // odds, and needs at least two to merge.
            TElem *first = any(elems());
            if (!first || first->FBans.size() != 1)
                return "";
            singles.append(first);
            for (TElem *e : elems())
                if (e != first && e->FCourse == first->FCourse && e->FBans.size() == 1 && below(2))
                    singles.append(e);
            if (singles.size() < 2)
                return "";
            // Made alike first, as the user copies features before merging.
            QString refused;
            TElem::TOutcomes lessons;
            TMLLLArray<TElem::TOutcomes> blocks;
            TMLLLArray<bool> both;
            both.fill(true);
            for (TElem *e : singles.mid(1)) {
                first->MNT_TryCopyFeatToAnother_Teachers(e, refused);
                first->MNT_TryCopyFeatToAnother_ResNeeds(e, refused);
                first->MNT_TryCopyFeatToAnother_一周节数连课次数(e, true, both, lessons, blocks);
                // Copying changes the model itself, so the oracles run after each copy; a finding
                // ends the step with nothing reported.
                if (!faultless("copy features to " + e->Title().toStdString()))
                    return "";
            }
            // A refused merge still reports the copies, so the step counts and is checked.
            if (!TElem::MNTCheckBefore_合班课New(singles, err))
                return "copy features";
            TElem::MNT_合班课New(singles);
            return "merge";
        }
        case 7: {
            QList<TElem *> combined;
            for (TElem *e : elems())
                if (e->FBans.size() > 1)
                    combined.append(e);
            TElem *e = any(combined);
            if (!e || !TElem::MNTCheckBefore_合班课Del(e, err))
                return "";
            TElem::MNT_合班课Del(e);
            return "split";
        }
        case 8: {
            // Only waiting pieces whose pattern has a figure can be placed, and only at positions
            // no piece lodges in.
            QList<TParket *> waiting;
            for (TParket *p : pieces())
                if (!p->Settled() && p->Patt()->FPigure)
                    waiting.append(p);
            TParket *p = any(waiting);
            if (!p)
                return "";
            QList<TPosite *> free;
            for (TPosite *s : p->Patt()->FPigure->Posites())
                if (s->Lodgers().isEmpty())
                    free.append(s);
            TPosite *s = any(free);
            if (!s)
                return "";
            p->PutOn(s);
            return "place at " + s->Postime()->GetJoCode().toStdString();
        }
        case 9: {
            TParket *p = any(placed());
            if (!p)
                return "";
            p->TakeOff();
            return "take off";
        }
        case 10: {
            TParket *p = any(pieces());
            if (!p)
                return "";
            // Toggles the lock of any piece, placed or waiting.
            p->Fixed() ? p->UnFix() : p->Fix();
            return "lock";
        }
        case 11: {
            // Two or three elements' week-hours at small offsets, in one or
            // both weeks.
            QList<TElean *> eleans;
            std::set<TElean *> seen;
            const int parts = 2 + below(2);
            for (int i = 0; i < parts; ++i) {
                TElem *e = any(elems());
                if (!e)
                    return "";
                const int h = below(2);
                // w 0 or 1 takes that week only, 2 takes both; the seen set keeps a week-hour from
                // entering twice.
                const int w = below(3);
                for (int ww = 0; ww < 2; ++ww)
                    if (w == 2 || w == ww)
                        if (TElean *x = e->Elean(ww, h); seen.insert(x).second)
                            eleans.append(x);
            }
            // A candidate that puts one class twice at the same week and offset is dropped before
            // the model sees it.
            std::set<std::tuple<TBan *, int, int>> cells;
            for (TElean *x : eleans)
                for (TBan *b : x->Elem->FBans)
                    if (!cells.insert({b, int(x->W), int(x->H)}).second)
                        return "";
            TPatt *x = nullptr;
            if (!TPatt::MNT_XPattNew(QType::正, eleans, err, x, 1 + below(2)))
                return "";
            return "combination";
        }
        case 12: {
            QList<TPatt *> xs;
            for (TPatt *p : patts())
                if (p->FPTK == TPTK::xpt)
                    xs.append(p);
            TPatt *x = any(xs);
            if (!x)
                return "";
            // Grows or shrinks a random combination by one, or deletes it, with even odds.
            switch (below(3)) {
            case 0:
                return x->MNT_XPattInc(1, err) ? "combination +1" : "";
            case 1:
                return x->MNT_XPattDec(1, err) ? "combination -1" : "";
            default:
                TPatt::MNT_XPattDel(x);
                return "combination deleted";
            }
        }
        }
        return "";
    }
};

} // namespace

// Three classes share one course under one teacher and a fourth class has another course with a
// room, so merges, teachers and rooms all have material.
TEST_P(MaintenanceSequence, KeepsListsCellsAndTotalsInStep)
{
    open(twoWeekCalen(), {QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("体育")},
         {QStringLiteral("一班"), QStringLiteral("二班"), QStringLiteral("三班"), QStringLiteral("四班")},
         {QStringLiteral("张"), QStringLiteral("李"), QStringLiteral("王")}, {QStringLiteral("甲"), QStringLiteral("乙")});
    for (const char *b : {"一班", "二班", "三班"})
        elem("语文", ban(b), weekly({4, 3}), {teacher("张")}, weekly({1}));
    elem("体育", ban("四班"), weekly({2}), {teacher("王")}, TWTASInt(), {room("甲")});
    RecordingNotifier told;
    ScopedNotifier scope(&told);
    int done = 0;
    // 600 attempts; steps that did nothing are not counted, the oracles run after every counted
    // step, and every 60th counted step also gets the fixture's full consistency check. The first
    // finding stops the sequence.
    for (int i = 0; i < 600; ++i) {
        const std::string what = step();
        if (what.empty())
            continue;
        ++done;
        if (broken || !faultless("step " + std::to_string(i) + ": " + what))
            break;
        if (done % 60 == 0)
            expectConsistent("step " + std::to_string(i) + ": " + what);
    }
    // The sequence must have left placed pieces and combinations, so the placing and combining
    // paths were in fact taken.
    EXPECT_GT(inst->FSettledParkets.size(), 0);
    EXPECT_FALSE(inst->FXPatts.isEmpty());
    expectConsistent("at the end");
}

// Five seeds, each run as its own test.
INSTANTIATE_TEST_SUITE_P(Seeds, MaintenanceSequence, ::testing::Values(1u, 2u, 3u, 4u, 5u));
