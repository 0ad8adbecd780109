/*
 * Tests a limit-gate menu built by LimitGateMenu, plus the check on new subdivision marks.
 * RoomLikeKind reuses the people double but shows one capacity column read from each person's
 * first rule gate. Its menu operations append a word to People::journal before changing that gate,
 * so a test can compare the journal with the calls it expects. The LimitMenu fixture puts this
 * kind in place through MakeKind. Its SetLimit answers the number dialog behind "设置上限.." and
 * returns the value the dialog started at. The last test runs CheckNewCoursubMark over a table of
 * marks and expected refusals.
 */
#include "editors/limit_menu.h"

#include "model/rules/rules.h"
#include "people_kind.h"

#include <QSpinBox>

using namespace pk;
using namespace pk::testing;

namespace {

// People with a room-like capacity limit kept by "model operations" that do
// what the rooms' do and note each call.
class RoomLikeKind : public PeopleKind {
public:
    // Passes false for groups, so this editor has no group chooser; s keeps the same People so the
    // operations can journal.
    explicit RoomLikeKind(People &people) : PeopleKind(people, false), s(people) {}

    // Returns gates[0] of the person by reference, so the operations below change the gate that
    // the column text reads.
    static TRuleGate &Capacity(TObject *o) { return P(o)->gates[0]; }
    QList<TListColumn> Columns() override
    {
        TListColumn c;
        c.field = QStringLiteral("RG容量上限");
        c.title = U("容量上限");
        // The test only relies on this text being empty for an unset gate and starting with '!'
        // once the hard entry is chosen.
        c.text = [](TObject *o) { return Capacity(o).ToUOS(rule<TRU资源单时用量不超限>()); };
        c.menu = QStringLiteral("pm容量上限");
        c.colouring = TCellColouring::RuleSetting;
        return {NameColumn(*this), c};
    }
    QList<TListMenu> Menus() override
    {
        TLimitGateOps ops;
        ops.gate = [](TObject *o) -> const TRuleGate & { return Capacity(o); };
        // Journals "G" and drops the level to G; choosing "无所谓" leads here, as the journal in the
        // second test shows.
        ops.setG = [this](TObject *o) {
            s.journal.append(U("G"));
            Capacity(o).Level = EType::G;
        };
        // On a G gate, SetYRNWant also raises the level to Y, so a first limit of 30 leaves level
        // Y (checked after SetLimit(30)); otherwise only NWant changes and Y or R is kept.
        ops.set = [this](TObject *o, int n) {
            s.journal.append(U("set ") + QString::number(n));
            TRuleGate &g = Capacity(o);
            if (g.Level == EType::G)
                g.SetYRNWant(EType::Y, u' ', float(n));
            else
                g.NWant = float(n);
        };
        // Journals "R" or "Y" and changes only the level, leaving NWant as it was.
        ops.setYR = [this](TObject *o, EType l) {
            s.journal.append(l == EType::R ? U("R") : U("Y"));
            Capacity(o).Level = l;
        };
        // The second caption is the number dialog's group title, which SetLimit checks; the last
        // two are the soft and hard entries.
        return {LimitGateMenu(QStringLiteral("pm容量上限"), U("场地容量上限"), U("场地占用不超限(尽量)"),
                              U("场地占用不超限(必须，哪怕影响整体排课效果)"), ops)};
    }

private:
    People &s;
};

class LimitMenu : public ListEditorTest {
protected:
    // Ignores the groups flag and always builds the capacity kind over the fixture's people.
    std::unique_ptr<TListKind> MakeKind(bool) override { return std::make_unique<RoomLikeKind>(people); }
    QString Cap() const { return Text(0, QStringLiteral("RG容量上限")); }
    // "设置上限..", noting where the number dialog starts and answering it.
    int SetLimit(int answer)
    {
        // Stays -1 if the dialog never opens, so a missing dialog shows up as -1 in the caller's
        // check.
        int start = -1;
        // Set up before Choose, which opens the dialog; the handler checks the 1..65535 range and
        // answers.
        onModal<TfmNumGet>([&start, answer](TfmNumGet *d) {
            EXPECT_EQ(d->RzGroupBox1->title(), U("场地容量上限"));
            EXPECT_EQ(d->edWord->minimum(), 1);
            EXPECT_EQ(d->edWord->maximum(), 65535);
            // Read before the answer is typed, so it is the value the dialog opened with.
            start = d->Value();
            d->edWord->setValue(answer);
            d->BtnOk->click();
        });
        Choose(ClickCell(0, QStringLiteral("RG容量上限")), U("设置上限.."));
        return start;
    }
};

} // namespace

// Both level entries must refuse while no limit is set: a prompt, an empty cell and an empty
// journal.
TEST_F(LimitMenu, LevelNeedsALimitFirst)
{
    Open();
    Select(0);
    for (const char *entry : {"场地占用不超限(尽量)", "场地占用不超限(必须，哪怕影响整体排课效果)"}) {
        Choose(ClickCell(0, QStringLiteral("RG容量上限")), U(entry));
        EXPECT_EQ(messages.Last(), U("请先设置上限！"));
        EXPECT_EQ(messages.LastCaption(), U("提示"));
        EXPECT_TRUE(Cap().isEmpty());
    }
    EXPECT_TRUE(people.journal.isEmpty()) << "the model is not asked";
}

TEST_F(LimitMenu, NumberDialogStartsAtTheLimitInForce)
{
    Open();
    Select(0);
    // No limit yet, so the dialog starts at 1; afterwards the gate is Y and is drawn dark yellow.
    EXPECT_EQ(SetLimit(30), 1) << "no limit yet: from 1";
    EXPECT_EQ(RoomLikeKind::Capacity(people.At(0)).Level, EType::Y);
    EXPECT_FALSE(Cap().isEmpty());
    EXPECT_EQ(Cell(0, QStringLiteral("RG容量上限")).data(Qt::ForegroundRole).value<QColor>(), QColor(0xB5, 0xB5, 0));

    Choose(ClickCell(0, QStringLiteral("RG容量上限")), U("场地占用不超限(必须，哪怕影响整体排课效果)"));
    EXPECT_TRUE(Cap().startsWith(u'!'));
    // After the hard entry the gate is R with NWant 30, so the dialog starts at 30.
    EXPECT_EQ(SetLimit(30), 30) << "a limit in force: from it";

    Choose(ClickCell(0, QStringLiteral("RG容量上限")), U("无所谓"));
    EXPECT_TRUE(Cap().isEmpty());
    // After setG, NWant still holds 30 but the dialog starts at 1: only a Y or R level counts as a
    // limit in force.
    EXPECT_EQ(SetLimit(12), 1) << "the kept number is no limit in force";
    // Trace: first limit, hard level, the same limit again, "无所谓", then the new limit of 12.
    EXPECT_EQ(people.journal, (QStringList{U("set 30"), U("R"), U("set 30"), U("G"), U("set 12")}));
}

TEST(CoursubMark, RefusesTheMarkRulesAndAnotherSubdivisionsMarkInAnyCase)
{
    // Each case gives a mark, the other marks of the same course, and the expected refusal text.
    const struct {
        const char *mark;
        QStringList others;
        const char *refusal; // nullptr: accepted
    } cases[] = {
        {"a", {U("A")}, "与该科目其它分型标识重复！"},
        {"理科", {U("A"), U("理科")}, "与该科目其它分型标识重复！"},
        {"B", {U("A")}, nullptr},
        {"1班", {}, nullptr}, // a leading digit is allowed
        {"", {}, "不得为空!"},
        {"a-b", {}, "不允许包含非法字符!"},
        {"十个字符的标识", {}, "字符串不能过长!"},
    };
    for (const auto &c : cases) {
        TError2 err;
        // Acceptance must match a null refusal; the error's Keynote must be the refusal text, or
        // empty when accepted.
        EXPECT_EQ(CheckNewCoursubMark(U(c.mark), c.others, err), c.refusal == nullptr) << c.mark;
        EXPECT_EQ(err.Keynote, c.refusal ? U(c.refusal) : QString()) << c.mark;
    }
}
