/*
 * Tests TeacherRuleColumns and TeacherRuleMenus inside a generic list editor over the test people.
 * Each person holds one TRuleGate per TTeacherGate, and GateOf lets the columns and menus reach
 * them. The day count is set on the fixture before Open, because MakeKind passes it to the kind
 * that builds the menus. The tests check the menu captions against the calendar, title clicks on
 * filtered rows, and that each entry sets its gate and colours the cell.
 */
#include "editors/teacher_rules.h"

#include "model/rules/rules.h"
#include "people_kind.h"

using namespace pk;
using namespace pk::testing;

namespace {

// People with the teacher editor's rule columns and menus.
class TeacherLikeKind : public PeopleKind {
public:
    TeacherLikeKind(People &people, int days) : PeopleKind(people, true), days(days) {}

    static TTeacherGateOf GateOf()
    {
        // Returns a reference into the person's gates array indexed by the enum, so menu writes
        // land on the people that Gate reads.
        return [](TObject *t, TTeacherGate which) -> TRuleGate & { return P(t)->gates[size_t(which)]; };
    }
    QList<TListColumn> Columns() override
    {
        QList<TListColumn> c{NameColumn(*this), KJMColumn(*this), ImportanceColumn(*this)};
        c.append(TeacherRuleColumns(GateOf()));
        return c;
    }
    QList<TListMenu> Menus() override
    {
        QList<TListMenu> m{RenameMenu(), KJMMenu(), ImportanceMenu()};
        m.append(TeacherRuleMenus(days, GateOf()));
        return m;
    }

private:
    // Read when Menus builds the rule menus.
    int days;
};

class TeacherRules : public ListEditorTest {
protected:
    // The kind takes days at creation, so a test changes days before Open to get menus for another
    // calendar.
    std::unique_ptr<TListKind> MakeKind(bool) override { return std::make_unique<TeacherLikeKind>(people, days); }
    TRuleGate &Gate(const char *who, TTeacherGate which) { return people.Named(who)->gates[size_t(which)]; }
    static QStringList Captions(const QMenu *menu)
    {
        QStringList r;
        for (const QAction *a : menu->actions())
            r.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        return r;
    }
    // The entry at a path of captions; a sub-menu holder's caption comes first.
    QAction *Entry(const QString &menu, const QStringList &path)
    {
        QMenu *m = editor->Menu(menu);
        for (int i = 0; m && i < path.size(); ++i) {
            QAction *a = Action(m, path[i]);
            if (!a || i == path.size() - 1)
                return a;
            m = a->menu();
        }
        return nullptr;
    }

    int days = 5;
};

} // namespace

TEST_F(TeacherRules, DayAndHalfDayEntriesFollowTheCalendar)
{
    // Day entries follow days and half-day entries follow twice days. With one day, the
    // not-fewer-day range starting at 2 is empty, and so is the not-more-day range ending at 0.
    const struct {
        int days;
        const char *menu;
        const char *holder;
        const char *entries;
    } cases[] = {
        {5, "pm有课日数多少", "不少于(尽量)", "不少于2天(尽量),不少于3天(尽量),不少于4天(尽量),不少于5天(尽量)"},
        {5, "pm有课日数多少", "不超过(尽量)", "不超过1天(尽量),不超过2天(尽量),不超过3天(尽量),不超过4天(尽量)"},
        {5, "pm有课日数多少", "!不少于(必须,哪怕影响整体排课效果)", "!不少于2天(必须),!不少于3天(必须),!不少于4天(必须),!不少于5天(必须)"},
        {5, "pm有课日数多少", "!不超过(必须,哪怕影响整体排课效果)", "!不超过1天(必须),!不超过2天(必须),!不超过3天(必须),!不超过4天(必须)"},
        {5, "pm有课口数多少", "不少于(尽量)",
         "不少于2个半天(尽量),不少于3个半天(尽量),不少于4个半天(尽量),不少于5个半天(尽量),不少于6个半天(尽量),"
         "不少于7个半天(尽量),不少于8个半天(尽量),不少于9个半天(尽量),不少于10个半天(尽量)"},
        {5, "pm有课口数多少", "!不超过(必须,哪怕影响整体排课效果)",
         "!不超过1个半天(必须),!不超过2个半天(必须),!不超过3个半天(必须),!不超过4个半天(必须),!不超过5个半天(必须),"
         "!不超过6个半天(必须),!不超过7个半天(必须),!不超过8个半天(必须),!不超过9个半天(必须)"},
        {1, "pm有课日数多少", "不少于(尽量)", ""},
        {1, "pm有课日数多少", "!不超过(必须,哪怕影响整体排课效果)", ""},
        {1, "pm有课口数多少", "不少于(尽量)", "不少于2个半天(尽量)"},
        {1, "pm有课口数多少", "不超过(尽量)", "不超过1个半天(尽量)"},
        {1, "pm有课口数多少", "!不少于(必须,哪怕影响整体排课效果)", "!不少于2个半天(必须)"},
        {1, "pm有课口数多少", "!不超过(必须,哪怕影响整体排课效果)", "!不超过1个半天(必须)"},
    };
    for (const auto &c : cases) {
        days = c.days;
        Open();
        QAction *holder = Entry(U(c.menu), {U(c.holder)});
        ASSERT_NE(holder, nullptr) << c.menu << c.holder;
        ASSERT_NE(holder->menu(), nullptr);
        EXPECT_EQ(Captions(holder->menu()).join(u','), U(c.entries)) << c.days << c.menu << c.holder;
        // Every numbered entry, whether soft or hard, carries an icon.
        for (const QAction *a : holder->menu()->actions())
            EXPECT_FALSE(a->icon().isNull()) << "soft and hard entries carry the level icons";
    }
}

// Separators are read as "-", and captions are joined with ';' in menu order.
TEST_F(TeacherRules, FixedMenusReadAsTheSystemSaysThem)
{
    Open();
    const struct {
        const char *menu;
        const char *captions;
    } cases[] = {
        {"pm有课日数多少", "无所谓;-;不少于(尽量);不超过(尽量);!不少于(必须,哪怕影响整体排课效果);!不超过(必须,哪怕影响整体排课效果)"},
        {"pm单口课数上限_下",
         "无所谓;-;不超过1节(尽量);不超过2节(尽量);不超过3节(尽量);不超过4节(尽量);不超过5节(尽量);不超过6节(尽量);-;"
         "!不超过1节(必须,哪怕影响整体排课效果);!不超过2节(必须,哪怕影响整体排课效果);!不超过3节(必须,哪怕影响整体排课效果);"
         "!不超过4节(必须,哪怕影响整体排课效果);!不超过5节(必须,哪怕影响整体排课效果);!不超过6节(必须,哪怕影响整体排课效果)"},
        {"pm主科所教各班连上",
         "无所谓;-;!连上;!连上+多个连课也连上;(提醒:一般可不设置，系统已包含【教学进度一致】及【教案对齐】)"},
        {"pm一天半天不多校",
         "无所谓;-;不排同半天(尽量);不排同一天(尽量);-;!不排同半天(必须,哪怕影响整体排课效果);"
         "!不排同一天(必须,哪怕影响整体排课效果)"},
        {"pm区间不多趟", "无所谓;-;连续(尽量);!连续(必须,哪怕影响整体排课效果)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Captions(editor->Menu(U(c.menu))).join(u';'), U(c.captions)) << c.menu;

    // The daily-limit menu has 25 captions and opens with an automatic entry. Its last caption is
    // the hard limit of 10.
    const QStringList daily = Captions(editor->Menu(U("pm单日课数上限")));
    ASSERT_EQ(daily.size(), 25);
    EXPECT_EQ(daily.mid(0, 5).join(u';'), U("自动;-;无所谓;-;不超过1节(尽量)"));
    EXPECT_EQ(daily.last(), U("!不超过10节(必须,哪怕影响整体排课效果)"));
    const QStringList span = Captions(editor->Menu(U("pm一天之内课时跨度上限")));
    // The span menu's soft entries use full-width parentheses and no unit.
    EXPECT_EQ(span.value(2), U("不超过3（尽量）")) << "full-width parentheses, no 节";
    EXPECT_EQ(span.last(), U("!不超过10(必须,哪怕影响整体排课效果)"));
    // The hard entry of this menu carries a warning tooltip.
    EXPECT_EQ(Entry(U("pm一天不多强备课组"), {U("!不排同一天(必须,哪怕影响整体排课效果)")})->toolTip(),
              U("可能影响整体排课效果，请谨慎使用！！"));
}

TEST_F(TeacherRules, TitleClickSetsEveryShownTeacher)
{
    Gate("李四", TTeacherGate::单日课数上限).SetYRNWant(EType::R, u' ', 6);
    // 李四 already has R with 6, but with NAuto set, so the title choice must still write to clear
    // NAuto.
    Gate("李四", TTeacherGate::单日课数上限).NAuto = true; // the same level and number, but not a number of its own
    Open();
    TypeFilter(QStringLiteral("s")); // 张三 ZS and 李四 LS; 赵六 ZL and the others are hidden
    ASSERT_EQ(Rows(), (QStringList{U("张三"), U("李四")}));
    Choose(ClickTitle(QStringLiteral("RG单日课数上限")), U("!不超过6节(必须,哪怕影响整体排课效果)"));
    for (const char *who : {"张三", "李四"}) {
        const TRuleGate &g = Gate(who, TTeacherGate::单日课数上限);
        EXPECT_EQ(g.Level, EType::R) << who;
        EXPECT_EQ(g.NWant, 6.0f) << who;
        EXPECT_FALSE(g.NAuto) << who;
        const QModelIndex cell = Cell(people.list.indexOf(people.Named(who)), QStringLiteral("RG单日课数上限"));
        EXPECT_TRUE(cell.data().toString().startsWith(u'!')) << cell.data().toString().toStdString();
        EXPECT_TRUE(cell.data().toString().contains(u'6'));
        EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0, 0));
    }
    // Rows hidden by the filter, Abel included, stay at G.
    for (const char *who : {"王五", "赵六", "Abel"})
        EXPECT_EQ(Gate(who, TTeacherGate::单日课数上限).Level, EType::G) << who << " is hidden and untouched";
}

TEST_F(TeacherRules, EntriesSetTheirGateAndColourTheCell)
{
    const struct {
        TTeacherGate gate;
        const char *field;
        const char *menu;
        QStringList path;
        bool startAutomatic;
        EType level;
        QChar mode;
        float n;
        bool automatic;
        QColor colour; // of a non-empty cell
    } cases[] = {
        {TTeacherGate::单日课数上限, "RG单日课数上限", "pm单日课数上限", {U("无所谓")}, true, EType::G, u' ', 0, false, {}},
        {TTeacherGate::单日课数上限, "RG单日课数上限", "pm单日课数上限", {U("自动")}, false, EType::G, u' ', 0, true,
         QColor(Qt::black)},
        {TTeacherGate::一天半天不多校, "RG一天半天不多校", "pm一天半天不多校", {U("不排同一天(尽量)")}, false, EType::Y,
         u'日', 0, false, QColor(0xB5, 0xB5, 0)},
        {TTeacherGate::主科所教各班连上, "RG主科所教各班连上", "pm主科所教各班连上", {U("!连上+多个连课也连上")}, false,
         EType::R, u'Ⅱ', 0, false, QColor(0xFF, 0, 0)},
        {TTeacherGate::有课日数多少, "RG有课日数多少", "pm有课日数多少",
         {U("!不超过(必须,哪怕影响整体排课效果)"), U("!不超过4天(必须)")}, false, EType::R, u'≤', 4, false,
         QColor(0xFF, 0, 0)},
        {TTeacherGate::有课口数多少, "RG有课口数多少", "pm有课口数多少", {U("不少于(尽量)"), U("不少于7个半天(尽量)")},
         false, EType::Y, u'≥', 7, false, QColor(0xB5, 0xB5, 0)},
        {TTeacherGate::一天之内课时跨度上限, "RG一天之内课时跨度上限", "pm一天之内课时跨度上限", {U("不超过3（尽量）")},
         false, EType::Y, u' ', 3, false, QColor(0xB5, 0xB5, 0)},
        {TTeacherGate::晚饭从容, "RG晚饭从容", "pm晚饭从容", {U("!不要都排(必须,哪怕影响整体排课效果)")}, false,
         EType::R, u' ', 0, false, QColor(0xFF, 0, 0)},
    };
    for (const auto &c : cases) {
        // Each case starts from a fresh editor and all gates cleared, so no case sees an earlier
        // one's values.
        editor.reset();
        for (auto &p : people.owned)
            p->gates = {};
        TRuleGate &g = Gate("王五", c.gate);
        if (c.startAutomatic)
            g.SetZidong();
        Open();
        // Row 2 is 王五, the row whose gate is checked; cell menus act on the selected row.
        Select(2);
        QAction *a = Entry(U(c.menu), c.path);
        ASSERT_NE(a, nullptr) << c.menu;
        a->trigger();
        EXPECT_EQ(g.zidong, c.automatic) << c.field;
        EXPECT_EQ(g.Level, c.level) << c.field;
        // Mode is checked only when the level is not G, and the number only when the case expects
        // a non-zero one.
        if (c.level != EType::G) {
            EXPECT_EQ(g.Mode, c.mode) << c.field;
        }
        if (c.n != 0) {
            EXPECT_EQ(g.NWant, c.n) << c.field;
        }
        const QModelIndex cell = Cell(2, U(c.field));
        // Choosing 无所谓 from automatic leaves the cell empty, while automatic shows in black. Soft
        // levels are coloured (0xB5, 0xB5, 0) and hard ones pure red.
        EXPECT_EQ(cell.data().toString().isEmpty(), !c.colour.isValid()) << c.field;
        if (c.colour.isValid()) {
            EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QColor>(), c.colour) << c.field;
        }
        for (const char *other : {"张三", "赵六"})
            EXPECT_EQ(Gate(other, c.gate).Level, EType::G) << "a cell menu acts on its row only";
    }

    // The note of the main-subject menu does nothing.
    editor.reset();
    for (auto &p : people.owned)
        p->gates = {};
    Open();
    Select(2);
    Entry(U("pm主科所教各班连上"), {U("(提醒:一般可不设置，系统已包含【教学进度一致】及【教案对齐】)")})->trigger();
    // Triggering the note entry leaves the gate at G.
    EXPECT_EQ(Gate("王五", TTeacherGate::主科所教各班连上).Level, EType::G);
}
