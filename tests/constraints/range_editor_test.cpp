// The shared editor of time-range requirements, driven over a recording
// requirement that refuses what the model's operations refuse: the kind
// buttons and their refusal, the range by clicks, heads and the whole-week
// buttons, the members, courses and gate through their pickers, and which
// operations each command asks for.

#include "constraints/gate_dialog.h"
#include "constraints/range_editor.h"
#include "constraints/range_lists.h"
#include "constraints_fixture.h"
#include "core/calendar.h"
#include "core/current_task.h"
#include "core/errors.h"
#include "core/fault.h"
#include "model/entities/course.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace pk;
using namespace pktest;

namespace {

// kBlue marks a chosen cell, kWhite an eligible unchosen one, and silver a cell outside the
// requirement's kind or at rest.
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kWhite(Qt::white);

// A requirement as plain fields, with the log of the operations asked.
struct Recorded {
    QList<TObject *> members;
    bool courseLtd = false;
    QList<TCourse *> courses;
    bool hasKind = true;
    QType q = QType::正;
    TTimapDH range = TTimapDH::CreateNoAll();
    TRuleGate rg = TRuleGate::CreateGreen();
    int lll = 0;
    QStringList calls;
};

// Gives the name of a class or teacher and "?" for anything else; used both by the log and by
// MemberNames.
QString NameOf(TObject *o)
{
    if (auto *b = dynamic_cast<TBan *>(o))
        return b->FName;
    if (auto *t = dynamic_cast<TTeacher *>(o))
        return t->FName;
    return QStringLiteral("?");
}

// Each mutator raises when asked for a change that would do nothing or that the state forbids. The
// editor must therefore ask only for real changes, and every change it does ask for is logged in
// calls.
class RecordedAccess : public TRangeRequirementAccess {
public:
    explicit RecordedAccess(Recorded &r) : r(r) {}

    void *Item() const override { return &r; }
    QList<TObject *> Members() const override { return r.members; }
    QString MemberNames(QChar separator) const override
    {
        QStringList names;
        for (TObject *m : r.members)
            names.append(NameOf(m));
        return names.join(separator);
    }
    void MemberAdd(TObject *m) override
    {
        if (r.members.contains(m))
            raise("Recorded.MemberAdd");
        r.members.append(m);
        r.calls.append(QStringLiteral("+") + NameOf(m));
    }
    void MemberRemove(TObject *m) override
    {
        if (!r.members.removeOne(m))
            raise("Recorded.MemberRemove");
        r.calls.append(QStringLiteral("-") + NameOf(m));
    }
    bool CourseLtd() const override { return r.courseLtd; }
    const QList<TCourse *> &Courses() const override { return r.courses; }
    void CourseAdd(TCourse *c) override
    {
        if (!r.courseLtd || r.courses.contains(c))
            raise("Recorded.CourseAdd");
        r.courses.append(c);
        r.calls.append(QStringLiteral("+") + c->FName);
    }
    void CourseRemove(TCourse *c) override
    {
        if (!r.courses.removeOne(c))
            raise("Recorded.CourseRemove");
        r.calls.append(QStringLiteral("-") + c->FName);
    }
    void CourseLtdOffToOn() override
    {
        // Switching to limited is refused when already limited, so a second click on 限定 must ask
        // nothing.
        if (r.courseLtd)
            raise("Recorded.CourseLtdOffToOn");
        r.courseLtd = true;
        r.calls.append(QStringLiteral("limited"));
    }
    void CourseLtdOnToOff() override
    {
        if (!r.courseLtd)
            raise("Recorded.CourseLtdOnToOff");
        // Going back to all courses also empties the list, which is why a later switch to limited
        // starts with no courses.
        r.courseLtd = false;
        r.courses.clear();
        r.calls.append(QStringLiteral("all"));
    }
    bool HasKind() const override { return r.hasKind; }
    QType Kind() const override { return r.q; }
    // Refuses any kind change while a cell of the range is checked, setting the keynote the editor
    // shows as an error.
    bool CheckBeforeKindChange(QType, TError2 &err) const override
    {
        for (int d = 0; d < r.range.DNUM; ++d)
            for (int h = 0; h < r.range.HNUM; ++h)
                if (r.range.DAHArray_Checked[d][h]) {
                    err.SetKeynote(QStringLiteral("改变目标课别前请清除原先所选时间范围!"));
                    return false;
                }
        return true;
    }
    void KindChange(QType q) override
    {
        TError2 err;
        // A change to the current kind raises, so pressing the kind button that is already down
        // must not call this.
        if (q == r.q || !CheckBeforeKindChange(q, err))
            raise("Recorded.KindChange");
        r.q = q;
        r.calls.append(QStringLiteral("kind ") + QTypeHelper::ToCHCHAR(q));
    }
    const TRuleGate &RG() const override { return r.rg; }
    void RGChange(const TRuleGate &rg) override
    {
        // An unchanged gate raises, so confirming the dialog without changes must not call this.
        if (rg.CheckSameToAnother(r.rg))
            raise("Recorded.RGChange");
        r.rg = rg;
        r.calls.append(QStringLiteral("gate"));
    }
    const TTimapDH &Range() const override { return r.range; }
    void DHChange(TDH dh) override
    {
        // Toggles rather than sets, so select-all and clear-all must call only for cells whose
        // state differs.
        bool &cell = r.range.DAHArray_Checked[dh.d][dh.h];
        cell = !cell;
        r.calls.append(QStringLiteral("D%1H%2").arg(dh.d).arg(dh.h));
    }
    int RunLength() const override { return r.lll; }

private:
    Recorded &r;
};

TRangeRequirementTexts ClassTexts()
{
    // The third text becomes the member group box title and the fourth the member picker's
    // caption; the dimension and form kind follow.
    return {T("指定时间范围内一周课数要求"), T("班级指定时间课数分布要求"), T("适用班级"), T("请选择适用的班级"),
            TDim::班, TFormKind::fk班个, T("指定时间范围安排课数要求"), T("适用班级待定")};
}

TRangeRequirementTexts TeacherTexts()
{
    return {T("指定时间范围内一周课数要求"), T("教师指定时间课数分布要求"), T("适用教师"), T("请选择适用的教师"),
            TDim::师, TFormKind::fk师个, T("指定时间范围安排课数要求"), T("适用教师待定")};
}

class RangeEditor : public ConstraintSchool {
protected:
    void SetUp() override { openSchool(2); }

    std::unique_ptr<TfmRangeRequirement> open(Recorded &r, const TRangeRequirementTexts &texts = ClassTexts())
    {
        // The callback counts how often the editor asks for a repaint; the tests expect one per
        // accepted change.
        auto w = std::make_unique<TfmRangeRequirement>(nullptr, std::make_unique<RecordedAccess>(r), texts,
                                                       [this] { ++repaints; });
        w->show();
        return w;
    }

    static QColor pixel(TfmRangeRequirement &w, int d, int h)
    {
        // Reads the pixel at CellCorner of the cell, the point used to tell chosen, free and
        // silver cells apart.
        return PixelAt(w.FScrb, CellCorner(w.FScrb->CellRect(d, h)));
    }

    static QList<TDH> chosen(const Recorded &r)
    {
        QList<TDH> cells;
        for (int d = 0; d < r.range.DNUM; ++d)
            for (int h = 0; h < r.range.HNUM; ++h)
                if (r.range.DAHArray_Checked[d][h])
                    cells.append(TDH::Create(d, h));
        return cells;
    }

    int repaints = 0;
};

TEST_F(RangeEditor, KindButtonsFollowTheCalendarAndOneIsAlwaysDown)
{
    Recorded r;
    auto w = open(r);
    // Each kind button is enabled only when the calendar has that kind, and 正 is pressed at first;
    // this calendar has no 早.
    const TQArray<bool> &present = currentCalen()->QArray_Checked();
    for (QType q : AllQTypes) {
        ASSERT_NE(w->FQBtns[q], nullptr);
        EXPECT_EQ(w->FQBtns[q]->isEnabled(), present[q]);
        EXPECT_EQ(w->FQBtns[q]->isChecked(), q == QType::正);
    }
    EXPECT_FALSE(w->FQBtns[QType::早]->isEnabled());
    // Pressing the kind that is down leaves it down and asks nothing.
    w->FQBtns[QType::正]->click();
    EXPECT_TRUE(w->FQBtns[QType::正]->isChecked());
    EXPECT_EQ(r.calls, QStringList());
}

// Only working cells of the requirement's kind change; the others are
// silver. A refused kind change keeps the old kind pressed; after the range
// is cleared the change goes through and the cells follow the new kind.
TEST_F(RangeEditor, TheRangeTakesCellsOfItsKindAndTheKindChangesOnlyWhenItIsEmpty)
{
    Recorded r;
    auto w = open(r);
    EXPECT_EQ(pixel(*w, 0, 0), kWhite);
    EXPECT_EQ(pixel(*w, 0, 7), colours::kSilver); // evening: another kind
    EXPECT_EQ(pixel(*w, 4, 7), colours::kSilver); // rest
    // Clicks on silver cells ask nothing, so only (0, 0) is chosen and only one repaint happens.
    ClickCell(w->FScrb, 0, 0);
    ClickCell(w->FScrb, 0, 7);
    ClickCell(w->FScrb, 4, 7);
    EXPECT_EQ(chosen(r), (QList<TDH>{TDH::Create(0, 0)}));
    EXPECT_EQ(pixel(*w, 0, 0), kBlue);
    EXPECT_EQ(repaints, 1);

    w->FQBtns[QType::晚]->click();
    EXPECT_EQ(messages.Last(), T("改变目标课别前请清除原先所选时间范围!"));
    EXPECT_EQ(messages.LastKind(), RecordingNotifier::Kind::Error);
    // The refusal is reported as an error with no caption, and the button of the old kind stays
    // down.
    EXPECT_EQ(messages.LastCaption(), QString());
    EXPECT_TRUE(w->FQBtns[QType::正]->isChecked());
    EXPECT_FALSE(w->FQBtns[QType::晚]->isChecked());
    EXPECT_EQ(r.q, QType::正);

    w->btnClearAll->click();
    EXPECT_EQ(chosen(r), QList<TDH>());
    w->FQBtns[QType::晚]->click();
    EXPECT_EQ(r.q, QType::晚);
    EXPECT_TRUE(w->FQBtns[QType::晚]->isChecked());
    EXPECT_EQ(pixel(*w, 0, 0), colours::kSilver);
    EXPECT_EQ(pixel(*w, 0, 7), kWhite);
    w->btnSelectAll->click();
    // Every working evening: the fifth day's evening is at rest.
    EXPECT_EQ(chosen(r), (QList<TDH>{TDH::Create(0, 7), TDH::Create(1, 7), TDH::Create(2, 7), TDH::Create(3, 7)}));
    EXPECT_EQ(messages.Count(), 1);
}

TEST_F(RangeEditor, HeadsInvertTheirEligibleCellsAndTheWholeWeekButtonsChangeOnlyWhatDiffers)
{
    Recorded r;
    r.range.DAHArray_Checked[1][0] = r.range.DAHArray_Checked[1][1] = true;
    auto w = open(r);
    // Double-clicking day 1's head inverts its eligible cells: H0 and H1 were chosen, so H2 to H6
    // are chosen now, while H7 is another kind and stays untouched.
    DoubleClick(w->FScrb, w->FScrb->DayHeadRect(1).center());
    EXPECT_EQ(chosen(r), (QList<TDH>{TDH::Create(1, 2), TDH::Create(1, 3), TDH::Create(1, 4), TDH::Create(1, 5),
                                     TDH::Create(1, 6)}));
    // Hour 2's head inverts that hour across the days: day 1's H2 goes, and days 0, 2, 3 and 4
    // gain it.
    DoubleClick(w->FScrb, w->FScrb->HourHeadRect(2).center());
    EXPECT_EQ(chosen(r), (QList<TDH>{TDH::Create(0, 2), TDH::Create(1, 3), TDH::Create(1, 4), TDH::Create(1, 5),
                                     TDH::Create(1, 6), TDH::Create(2, 2), TDH::Create(3, 2), TDH::Create(4, 2)}));
    r.calls.clear();
    w->btnSelectAll->click();
    EXPECT_EQ(chosen(r).size(), 5 * 7);
    // Eight cells were chosen, so select-all toggles only the 35 − 8 = 27 others; clear-all then
    // toggles all 35 and asks for a single repaint.
    EXPECT_EQ(r.calls.size(), 5 * 7 - 8);
    r.calls.clear();
    const int before = repaints;
    w->btnClearAll->click();
    EXPECT_EQ(chosen(r), QList<TDH>());
    EXPECT_EQ(r.calls.size(), 5 * 7);
    EXPECT_EQ(repaints, before + 1);
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
}

TEST_F(RangeEditor, ARequirementWithoutKindTakesEveryWorkingCell)
{
    Recorded r;
    r.hasKind = false;
    auto w = open(r, TeacherTexts());
    for (QType q : AllQTypes)
        EXPECT_EQ(w->FQBtns[q], nullptr);
    EXPECT_EQ(w->RzGroupBox1->title(), T("适用教师"));
    ClickCell(w->FScrb, 0, 7);
    ClickCell(w->FScrb, 4, 7);
    EXPECT_EQ(chosen(r), (QList<TDH>{TDH::Create(0, 7)}));
    w->btnSelectAll->click();
    // Without a kind every working cell counts: 5 × 8 cells minus day 4's hour 7, which is at
    // rest.
    EXPECT_EQ(chosen(r).size(), 5 * 8 - 1);
    EXPECT_EQ(pixel(*w, 4, 7), colours::kSilver);
}

// The picker's answer becomes removals in the requirement's order, then
// additions in the picker's order; the same members again ask nothing.
TEST_F(RangeEditor, MembersChangeOneByOneAndOnlyWhereTheyDiffer)
{
    Recorded r;
    r.members = {cls("B1"), cls("A1")};
    auto w = open(r);
    EXPECT_EQ(w->edMembers->text(), T("B1,A1"));
    QStringList preset;
    // preset records what the picker was opened with. Answering with the current members asks
    // nothing and causes no repaint.
    AnswerPicker(T("请选择适用的班级"), {T("A1"), T("B1")}, nullptr, &preset);
    w->btnMembers->click();
    EXPECT_EQ(preset, (QStringList{T("A1"), T("B1")}));
    EXPECT_EQ(r.calls, QStringList());
    EXPECT_EQ(repaints, 0);
    AnswerPicker(T("请选择适用的班级"), {T("A2"), T("A1")});
    w->btnMembers->click();
    // B1 is removed first and A2 appended after, so the field reads A1,A2.
    EXPECT_EQ(r.calls, (QStringList{T("-B1"), T("+A2")}));
    EXPECT_EQ(w->edMembers->text(), T("A1,A2"));
    EXPECT_EQ(repaints, 1);
    w->btnClearMembers->click();
    EXPECT_TRUE(r.members.isEmpty());
    EXPECT_EQ(w->edMembers->text(), QString());
    r.calls.clear();
    // Clearing an empty list asks nothing and causes no repaint; the count of 2 comes from the two
    // real changes.
    w->btnClearMembers->click();
    EXPECT_EQ(r.calls, QStringList());
    EXPECT_EQ(repaints, 2);
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
}

TEST_F(RangeEditor, CountedCoursesSwitchBetweenAllAndChosen)
{
    Recorded r;
    auto w = open(r);
    EXPECT_TRUE(w->rd科目不限->isChecked());
    EXPECT_FALSE(w->edCourses->isEnabled());
    EXPECT_FALSE(w->btnClearCourses->isEnabled());
    w->rd科目限定->click();
    EXPECT_TRUE(r.courseLtd);
    EXPECT_TRUE(w->edCourses->isEnabled());
    AnswerPicker(T("请选择累加统计科目"), {T("数学"), T("语文")});
    w->btnCourses->click();
    // The answer names 数学 first, yet 语文 is added first.
    EXPECT_EQ(r.calls, (QStringList{T("limited"), T("+语文"), T("+数学")}));
    EXPECT_EQ(w->edCourses->text(), T("语文,数学"));
    // Clearing the courses keeps the limited mode and its radio button.
    w->btnClearCourses->click();
    EXPECT_TRUE(r.courses.isEmpty());
    EXPECT_TRUE(r.courseLtd);
    EXPECT_TRUE(w->rd科目限定->isChecked());
    AnswerPicker(T("请选择累加统计科目"), {T("体育")});
    w->btnCourses->click();
    // Back to all courses empties the list; chosen again starts empty.
    w->rd科目不限->click();
    EXPECT_FALSE(r.courseLtd);
    EXPECT_TRUE(r.courses.isEmpty());
    EXPECT_EQ(w->edCourses->text(), QString());
    EXPECT_FALSE(w->btnClearCourses->isEnabled());
    w->rd科目不限->click();
    w->rd科目限定->click();
    EXPECT_EQ(w->edCourses->text(), QString());
    EXPECT_EQ(r.calls.filter(QStringLiteral("all")).size(), 1);
    EXPECT_EQ(r.calls.filter(QStringLiteral("limited")).size(), 2);
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
}

TEST_F(RangeEditor, TheGateIsShownPerWeekAndChangedOnlyWhenItDiffers)
{
    Recorded r;
    r.rg.SetYRNWant(EType::R, u'≥', 5);
    auto w = open(r);
    // The text shows NWant per week: 5 over the two weeks is 2.5. Level R adds the must-follow
    // note and the forbidden colour.
    EXPECT_EQ(w->edRG->text(), T("≥2.5(必须严格遵循！)"));
    EXPECT_EQ(w->edRG->palette().color(QPalette::Text), colours::kForbidden);
    // Confirmed as it was: nothing is asked.
    onModal<TFM班科上课节数要求>([](TFM班科上课节数要求 *d) { d->BtnOk->click(); });
    w->btnRG->click();
    EXPECT_EQ(r.calls, QStringList());
    onModal<TFM班科上课节数要求>([](TFM班科上课节数要求 *d) {
        d->ckR->setChecked(false);
        d->BtnOk->click();
    });
    w->btnRG->click();
    EXPECT_EQ(r.calls, (QStringList{T("gate")}));
    // Unchecking R leaves level Y with the same NWant, shown as ≥2.5 in the avoid colour.
    EXPECT_EQ(r.rg.Level, EType::Y);
    EXPECT_EQ(r.rg.NWant, 5.0f);
    EXPECT_EQ(w->edRG->text(), T("≥2.5"));
    EXPECT_EQ(w->edRG->palette().color(QPalette::Text), colours::kAvoid);
    w->btnClearRG->click();
    EXPECT_FALSE(r.rg.Enabled());
    EXPECT_EQ(w->edRG->text(), QString());
    // The second clear finds the gate already off and asks nothing, so the log still holds two
    // gate calls.
    w->btnClearRG->click();
    EXPECT_EQ(r.calls, (QStringList{T("gate"), T("gate")}));
    // A cancelled dialog asks nothing.
    onModal<TFM班科上课节数要求>([](TFM班科上课节数要求 *d) { d->BtnCancel->click(); });
    w->btnRG->click();
    EXPECT_EQ(r.calls.size(), 2);
    // Two repaints, one for each gate change; the confirmed, cleared-again and cancelled cases add
    // none.
    EXPECT_EQ(repaints, 2);
}

TEST(RangeTexts, GatesRunsAndStrips)
{
    struct Case {
        EType level;
        char16_t mode;
        float nWant;
        int weeks;
        const char *field;
        const char *tile;
    };
    // Worked cases: 4 over 2 weeks gives 2, 3 over 2 gives 1.5, 4.6 over 2 gives 2.3, and 1 over 1
    // gives 1. A green gate has an empty field and the tile 要求待定, and the must-follow note appears
    // only in the field, never on the tile.
    for (const Case &c : {Case{EType::G, u'≥', 4, 2, "", "要求待定"}, Case{EType::R, u'≥', 4, 2, "≥2(必须严格遵循！)", "≥2"},
                          Case{EType::Y, u'=', 3, 2, "=1.5", "=1.5"}, Case{EType::Y, u'≤', 4.6f, 2, "≤2.3", "≤2.3"},
                          Case{EType::Y, u'≤', 1, 1, "≤1", "≤1"}}) {
        TRuleGate rg = TRuleGate::CreateGreen();
        if (c.level != EType::G)
            rg.SetYRNWant(c.level, QChar(c.mode), c.nWant);
        else
            rg.NWant = c.nWant;
        EXPECT_EQ(GateText(rg, c.weeks), T(c.field)) << c.field;
        EXPECT_EQ(GateTileText(rg, c.weeks), T(c.tile)) << c.tile;
    }
    // One period is named as a single lesson; longer runs are named by their length.
    EXPECT_EQ(RunLengthText(1), T("单节课"));
    EXPECT_EQ(RunLengthText(2), T("2节连课"));
    EXPECT_EQ(RunLengthText(3), T("3节连课"));
}

} // namespace
