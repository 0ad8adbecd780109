/*
 * Tests the automatic-scheduling desk and its undo counterpart against FakeDesk, an in-memory
 * source of three classes and seven lessons installed for each test. CollectPKDeskLessons is
 * checked on its own, as a pure filter over the lesson list. TfmPKDesk is then checked for its
 * start state, its refusals on OK and its two options. The ShowPKDeskFor routines are driven
 * through onModal hooks and must fill the parket list only on acceptance. Each lesson is told
 * apart by its parket's address, so results compare as lesson positions or parket pointers.
 */
#include "editors/pk_desk.h"

#include "../core/expect_fault.h"
#include "editors_test_support.h"
#include "model/lessons/parket.h"
#include "model/object.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include <vector>

using namespace pk;

namespace {

struct Ban : TObject {
    explicit Ban(const char *n) : name(U(n)) {}
    QString name;
};

// Three classes and six lessons; the lessons' pieces are only compared,
// never used.
class FakeDesk : public TPKDeskSource {
public:
    FakeDesk()
    {
        // Only 正 and 补 are in use, so the dialog enables and checks just those two kind boxes.
        used[QType::正] = true;
        used[QType::补] = true;
        const auto lesson = [this](int i, bool fixed, bool settled, QType q, QList<TObject *> bans) {
            // Each parket is the address of that lesson's own slot, distinct per lesson, so a
            // returned parket identifies its lesson.
            lessons.append({reinterpret_cast<TParket *>(slots[i]), fixed, settled, q, bans});
        };
        lesson(0, false, true, QType::正, {&A});
        lesson(1, false, false, QType::正, {&A});
        lesson(2, false, false, QType::正, {&A, &B}); // combined classes
        lesson(3, false, false, QType::早, {&B});
        lesson(4, true, false, QType::正, {&A}); // locked
        lesson(5, false, true, QType::补, {&C});
        lesson(6, true, true, QType::补, {&C}); // locked and placed
    }
    QList<TObject *> Bans() const override { return {&A, &B, &C}; }
    QString BanName(TObject *b) const override { return static_cast<Ban *>(b)->name; }
    TQArray<bool> QArray_Checked() const override { return used; }
    QList<TLesson> Lessons() const override { return lessons; }

    // Maps a lesson position to its parket, to compare against the lists the entry routines hand
    // back.
    TParket *Parket(int i) const { return lessons[i].parket; }

    // Declared mutable so the const Bans override can hand out non-const pointers to them.
    mutable Ban A{"一班"}, B{"二班"}, C{"三班"};
    TQArray<bool> used{};
    QList<TLesson> lessons;

private:
    alignas(TParket) unsigned char slots[8][sizeof(TParket)]{};
};

// Builds a kind selection from four flags, given in the order 正, 补, 早, 晚.
TQArray<bool> Kinds(bool 正, bool 补, bool 早, bool 晚)
{
    TQArray<bool> k;
    k[QType::正] = 正;
    k[QType::补] = 补;
    k[QType::早] = 早;
    k[QType::晚] = 晚;
    return k;
}

// Sets every entry with that text. A name that is not listed changes nothing and fails nothing.
void CheckBan(QListWidget *lv, const char *name, bool on)
{
    for (int i = 0; i < lv->count(); ++i)
        if (lv->item(i)->text() == U(name))
            lv->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

class PKDesk : public ::testing::Test {
protected:
    FakeDesk desk;
    ScopedPKDeskSource scope{&desk};
    Messages messages;
};

} // namespace

TEST_F(PKDesk, CollectsUnlockedLessonsOfTheChosenClassesKindsAndPlacement)
{
    const struct {
        QList<TObject *> bans;
        TQArray<bool> kinds;
        TDR mode;
        QList<int> expected;
    } cases[] = {
        // A lesson of two classes comes along with either.
        {{&desk.B}, Kinds(true, true, true, true), 0, {2, 3}},
        {{&desk.B}, Kinds(true, false, false, false), 0, {2}},
        // Withdrawal of everything: exactly the placed, unlocked lessons.
        {{&desk.A, &desk.B, &desk.C}, Kinds(true, true, true, true), 1, {0, 5}},
        {{&desk.A}, Kinds(true, false, false, false), -1, {1, 2}},
        {{&desk.A}, Kinds(true, false, false, false), 0, {0, 1, 2}},
        {{&desk.A, &desk.B, &desk.C}, Kinds(true, true, false, false), 0, {0, 1, 2, 5}},
        {{}, Kinds(true, true, true, true), 0, {}},
    };
    // Traced: mode 1 keeps placed lessons, -1 keeps unplaced ones and 0 keeps both. The locked
    // lessons 4 and 6 never appear. Lesson 2, shared by 一班 and 二班, comes once in lesson order
    // whichever of its classes is chosen. The 早 lesson 3 drops out when 早 is off.
    for (const auto &c : cases)
        EXPECT_EQ(CollectPKDeskLessons(desk.lessons, c.bans, c.kinds, c.mode), c.expected);
}

TEST_F(PKDesk, StartsWithEveryClassAndTheCalendarsKinds)
{
    TfmPKDesk d(nullptr, 1);
    EXPECT_EQ(d.windowTitle(), U("自动排课"));
    EXPECT_EQ(d.lv->count(), 3);
    EXPECT_EQ(d.CheckedBans().size(), 3);
    const struct {
        QCheckBox *box;
        bool on;
    } kinds[] = {{d.ck正, true}, {d.ck补, true}, {d.ck早, false}, {d.ck晚, false}};
    // Each kind box is enabled and checked exactly when the calendar uses that kind.
    for (const auto &k : kinds) {
        EXPECT_EQ(k.box->isEnabled(), k.on) << k.box->text().toStdString();
        EXPECT_EQ(k.box->isChecked(), k.on) << k.box->text().toStdString();
    }
    EXPECT_FALSE(d.ck再限于剩余未排->isHidden());
    EXPECT_TRUE(d.ck允许触动消极课子->isHidden());
    // Auto mode starts unrestricted: 0 takes placed and unplaced lessons alike.
    EXPECT_EQ(d.再限于已排未排(), 0);

    TfmPKDesk undo(nullptr, -1);
    EXPECT_EQ(undo.windowTitle(), U("撤销排课"));
    EXPECT_TRUE(undo.ck再限于剩余未排->isHidden());
    // Undo restricts to placed lessons. The permission option does not apply there, so reading it
    // faults.
    EXPECT_EQ(undo.再限于已排未排(), 1);
    EXPECT_FAULT(undo.允许触动消极课子(), "TfmPKDesk.Get允许触动消极课子");
}

TEST_F(PKDesk, ExecuteNeedsAClassThenAKind)
{
    TfmPKDesk d(nullptr, 1);
    d.show();
    d.BtnUnCheckAllBans->click();
    d.ck正->setChecked(false);
    d.ck补->setChecked(false);
    // Classes are checked before kinds, so with neither chosen the class message comes first.
    d.btnOK->click();
    EXPECT_EQ(messages.Last(), U("请正确选择班级范围!"));
    EXPECT_EQ(messages.LastCaption(), U("提示"));
    CheckBan(d.lv, "二班", true);
    EXPECT_EQ(d.CheckedBans(), QList<TObject *>{&desk.B});
    d.btnOK->click();
    EXPECT_EQ(messages.Last(), U("请正确选择正补早晚课!"));
    EXPECT_TRUE(d.isVisible());
    d.ck补->setChecked(true);
    d.btnOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(PKDesk, PermissionOutlivesItsHiddenBox)
{
    TfmPKDesk d(nullptr, 1);
    d.show();
    d.ck再限于剩余未排->click();
    EXPECT_TRUE(d.ck允许触动消极课子->isVisible());
    d.ck允许触动消极课子->click();
    // Unchecking the restriction hides the permission box without clearing it. 允许触动消极课子 therefore
    // still reads true while 再限于已排未排 is back to 0.
    d.ck再限于剩余未排->click();
    EXPECT_FALSE(d.ck允许触动消极课子->isVisible());
    EXPECT_TRUE(d.允许触动消极课子());
    EXPECT_EQ(d.再限于已排未排(), 0);
}

TEST_F(PKDesk, EntryRoutinesHandBackTheChosenLessons)
{
    // Starts from a lesson that is not among the results, which shows the list is replaced rather
    // than appended to.
    QList<TParket *> parkets{desk.Parket(6)};
    bool allow = true;
    onModal<TfmPKDesk>([](TfmPKDesk *d) {
        CheckBan(d->lv, "一班", false);
        d->ck再限于剩余未排->click();
        d->btnOK->click();
    });
    // Traced: the choice is 二班 and 三班, kinds 正 and 补, unplaced and unlocked lessons only. Lesson 2
    // qualifies through 二班; lesson 3 is 早, lesson 5 is placed and lesson 6 is locked, so none of
    // them qualifies.
    ASSERT_TRUE(ShowPKDeskForAutoPK(nullptr, parkets, allow));
    EXPECT_EQ(parkets, (QList<TParket *>{desk.Parket(2)})) << "unplaced, unlocked 正/补 lessons of 二班 and 三班";
    // allow was true going in and comes back false, because the hook never checked the permission
    // box.
    EXPECT_FALSE(allow);

    onModal<TfmPKDesk>([](TfmPKDesk *d) { d->btnCancel->click(); });
    EXPECT_FALSE(ShowPKDeskForUndoPK(nullptr, parkets));
    EXPECT_EQ(parkets, (QList<TParket *>{desk.Parket(2)})) << "a cancel fills nothing";

    onModal<TfmPKDesk>([](TfmPKDesk *d) { d->btnOK->click(); });
    ASSERT_TRUE(ShowPKDeskForUndoPK(nullptr, parkets));
    // Undo with every class and both used kinds takes the placed, unlocked lessons 0 and 5.
    EXPECT_EQ(parkets, (QList<TParket *>{desk.Parket(0), desk.Parket(5)}));
}
