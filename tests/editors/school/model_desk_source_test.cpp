// The scheduling-scope dialog on a real task: its classes, the kinds its
// calendar uses and its lessons, as the model holds them.
#include "editors/pk_desk.h"

#include "school_fixture.h"

#include "core/calendar.h"
#include "core/current_task.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"

#include <QCheckBox>

using namespace pk;
using namespace pk::testing;

namespace {

class ModelDeskSource : public SchoolEditorTest {
protected:
    // Every test starts from the school with Plan applied, so yuwen and yingyu are filled before
    // any case table reads them.
    void SetUp() override
    {
        SchoolEditorTest::SetUp();
        Plan();
    }

    // 一班 keeps its four 语文 lessons: the first locked, the second placed,
    // the third locked and placed, the fourth free. 二班 and 三班 take 英语
    // together: two lessons of the two classes.
    void Plan()
    {
        // Build leaves only the four 语文 lessons of its single element, so these are all of the
        // lessons at this point.
        for (TParket *p : Inst().FParkets)
            yuwen.append(p);
        ASSERT_EQ(yuwen.size(), 4);
        // These locked and placed combinations let each case tell the filters apart.
        yuwen[0]->Fix();
        yuwen[1]->PutOn(Dh(0, 0));
        yuwen[2]->PutOn(Dh(1, 0));
        yuwen[2]->Fix();
        QList<TElem *> singles;
        for (const char *b : {"二班", "三班"}) {
            TElem::TSeedInfo seed;
            seed.Course = Course("英语");
            seed.Coursub = seed.Course->FCoursubs.first();
            seed.Bans = {Ban(b)};
            seed.Teachers = {Teacher("王五")};
            for (QType q : AllQTypes)
                seed.课节数[q] = TWTASInt::Create(1, {0});
            seed.课节数[QType::正] = TWTASInt::Create(1, {2});
            auto *e = new TElem(seed);
            // Turns the counts into this element's lessons before the two elements are merged.
            e->ApplyCountsAsLessons();
            singles.append(e);
        }
        // Merges the two single-class elements into one joint element whose lessons carry both
        // classes, as checked just below.
        TElem::MNT_合班课New(singles);
        // The new lessons are found as those not already in yuwen.
        for (TParket *p : Inst().FParkets)
            if (!yuwen.contains(p))
                yingyu.append(p);
        ASSERT_EQ(yingyu.size(), 2);
        ASSERT_EQ(yingyu.first()->GetBans(), (QList<TBan *>{Ban("二班"), Ban("三班")}));
    }
    // The slot at day d and period h in the current calendar's grid.
    static TDHour *Dh(int d, int h) { return currentCalen()->ArrayDHours()(d, h); }
    // Matches rows by their text, so classes not named stay checked.
    static void Uncheck(TfmPKDesk *d, const QStringList &bans)
    {
        for (int i = 0; i < d->lv->count(); ++i)
            if (bans.contains(d->lv->item(i)->text()))
                d->lv->item(i)->setCheckState(Qt::Unchecked);
    }

    // Points the desk dialog at the model for the fixture's lifetime.
    ScopedPKDeskSource desk{&modelPKDeskSource()};
    QList<TParket *> yuwen, yingyu;
};

TEST_F(ModelDeskSource, ListsTheTasksClassesAndTheKindsItsCalendarUses)
{
    // Each shape pairs the early and evening period counts with the expected state of those kinds'
    // boxes. A count of zero leaves the box disabled and unchecked.
    const struct {
        int early, evening;
        bool 早, 晚;
    } shapes[] = {{0, 0, false, false}, {1, 0, true, false}, {1, 2, true, true}};
    for (const auto &s : shapes) {
        SchoolShape shape;
        shape.early = s.early;
        shape.evening = s.evening;
        Build(shape);
        TfmPKDesk d(nullptr, 1);
        QStringList listed;
        for (int i = 0; i < d.lv->count(); ++i)
            listed.append(d.lv->item(i)->text());
        EXPECT_EQ(listed, (QStringList{U("一班"), U("二班"), U("三班")}));
        EXPECT_TRUE(d.ck正->isEnabled() && d.ck正->isChecked());
        // Build's calendar has no make-up days, so 补 stays off in every shape.
        EXPECT_FALSE(d.ck补->isEnabled() || d.ck补->isChecked()) << "no make-up days";
        EXPECT_EQ(d.ck早->isEnabled(), s.早) << s.early;
        EXPECT_EQ(d.ck早->isChecked(), s.早) << s.early;
        EXPECT_EQ(d.ck晚->isEnabled(), s.晚) << s.evening;
        EXPECT_EQ(d.ck晚->isChecked(), s.晚) << s.evening;
    }
}

TEST_F(ModelDeskSource, HandsBackTheUnlockedLessonsOfTheChoice)
{
    // However chosen, the locked lessons yuwen[0] and yuwen[2] never come back.
    const struct {
        const char *what;
        int dr;
        QStringList unchecked;
        bool unplacedOnly;
        QList<TParket *> expected;
    } cases[] = {
        {"everything", 1, {}, false, {yuwen[1], yuwen[3], yingyu[0], yingyu[1]}},
        {"the remaining lessons", 1, {}, true, {yuwen[3], yingyu[0], yingyu[1]}},
        {"三班 alone brings the lessons it shares with 二班", 1, {U("一班"), U("二班")}, false, yingyu},
        {"一班 alone", 1, {U("二班"), U("三班")}, false, {yuwen[1], yuwen[3]}},
        {"withdrawal: placed and unlocked only", -1, {}, false, {yuwen[1]}},
        {"withdrawal where nothing is placed", -1, {U("一班")}, false, {}},
    };
    // Unchecking 一班 and 二班 still brings both yingyu lessons, because each one also belongs to 三班.
    // Withdrawal returns placed unlocked lessons only, so yuwen[2], placed but locked, never
    // appears.
    for (const auto &c : cases) {
        // Starting from the locked yuwen[0] checks that the dialog replaces the list instead of
        // adding to it.
        QList<TParket *> chosen{yuwen[0]};
        // Starts true so the auto path can be seen clearing it when the move box is left unticked.
        bool allow = true;
        onModal<TfmPKDesk>([&c](TfmPKDesk *d) {
            Uncheck(d, c.unchecked);
            if (c.unplacedOnly)
                d->ck再限于剩余未排->click();
            d->btnOK->click();
        });
        // dr picks the path. 1 runs auto scheduling, which also reports whether placed lessons may
        // move; -1 runs withdrawal.
        const bool ok = c.dr == 1 ? ShowPKDeskForAutoPK(nullptr, chosen, allow) : ShowPKDeskForUndoPK(nullptr, chosen);
        ASSERT_TRUE(ok) << c.what;
        EXPECT_EQ(chosen, c.expected) << c.what;
        if (c.dr == 1) {
            EXPECT_FALSE(allow) << c.what;
        }
    }
}

} // namespace
