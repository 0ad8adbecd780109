// The rule inspection: nodes for the visible rules and parts, images and
// colours for each kind of verdict, supplied here by a test double.
#include "core/rule.h"
#include "studio/inspection.h"

#include "../app/ui/ui_support.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QTreeWidget>

using namespace pk;

namespace {

// A rule of the test's own registry.
class TestRule final : public TRule {
public:
    TestRule(int cls, QString title, QStringList partTitles = {}, QList<int> hiddenParts = {}, bool hidden = false)
        : m_cls(cls), m_title(std::move(title)), m_parts(std::move(partTitles)), m_hiddenParts(std::move(hiddenParts)),
          m_hidden(hidden)
    {
    }
    TRuleClass RuleClass() const override { return TRuleClass(m_cls); }
    QString ClassName() const override { return QStringLiteral("TRU") + m_title; }
    QString GetHITClass() const override { return QString(); }
    // A rule given no part titles still counts as one part, so rules 1 and 2 have one part and
    // rule 3 has three.
    int PartCount() const override { return m_parts.isEmpty() ? 1 : int(m_parts.size()); }
    // A hidden rule hides every part; otherwise only the listed indices are hidden. For rule 3
    // that is part 1, so the tree shows parts 0 and 2 only.
    bool UserVisible(int part) const override { return !m_hidden && !m_hiddenParts.contains(part); }
    QString TitleNoParted() const override { return m_title; }
    // QStringList::value gives an empty string for an index out of range, as for a rule without
    // part titles.
    QString TitleParted(int part) const override { return m_parts.value(part); }

private:
    int m_cls;
    QString m_title;
    QStringList m_parts;
    QList<int> m_hiddenParts;
    bool m_hidden;
};

// Registers three rules: rule 1 plain and visible, rule 2 hidden whole, and rule 3 with its middle
// part hidden.
class InspectionTest : public ::testing::Test {
protected:
    InspectionTest()
    {
        rules.AddRule(TRule::Create<TestRule>(1, QStringLiteral("教师同一时间不得多处上课")));
        rules.AddRule(TRule::Create<TestRule>(2, QStringLiteral("隐藏的规则"), QStringList{}, QList<int>{}, true));
        rules.AddRule(TRule::Create<TestRule>(3, QStringLiteral("分部规则"),
                                               QStringList{QStringLiteral("上午部分"), QStringLiteral("看不见的部分"),
                                                           QStringLiteral("下午部分")},
                                               QList<int>{1}));
    }

    // Hard for rule 1, both kinds for part 0 of rule 3, kept for part 2.
    static std::optional<TRuleInspection> verdicts(const TRule &rule, int part)
    {
        using Item = TRuleInspection::Item;
        // Rule 1 gets a hard verdict whatever the part. For the other rules, part 0 gets both
        // kinds and any other part is kept with no items.
        if (rule.RuleClass() == TRuleClass(1))
            return TRuleInspection{TEBrief::eqbOnly错, {Item{QStringLiteral("张老师 周一第1节"), EType::R}}};
        if (part == 0)
            return TRuleInspection{TEBrief::eqbBoth矬错,
                                   {Item{QStringLiteral("一班 周二"), EType::Y}, Item{QStringLiteral("二班 周三"), EType::R}}};
        return TRuleInspection{TEBrief::eqbOK, {}};
    }

    TRuleManager rules;
    // Declared after rules, so it is destroyed first and the installed manager outlives the
    // registration.
    ScopedRuleManager registry{&rules};
};

// Wraps the panel's static image lookup so tests compare its result with TInspectionImage values.
int imageOf(const QTreeWidgetItem *node) { return TFMStudio监察::ImageOf(node); }

// The colours found on an item's row of the tree's picture.
struct RowColours {
    bool red = false, orange = false, icon = false;
};

// Scans every pixel of the item's row in the grabbed picture. It sets a flag for red ink, orange
// ink, or the exact colour of the item's icon.
RowColours rowColours(const QTreeWidget *tree, const QImage &picture, QTreeWidgetItem *item, const QColor &iconColour)
{
    RowColours c;
    const QRect r = tree->visualItemRect(item);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right() && x < picture.width(); ++x) {
            const QColor p(picture.pixel(x, y));
            // The icon's own colour is left out, so a red hard icon alone does not count as red
            // text.
            c.red = c.red || (p.red() > 200 && p.green() < 60 && p.blue() < 60 && p != iconColour);
            c.orange = c.orange || (p.red() > 220 && p.green() > 100 && p.green() < 150 && p.blue() < 40);
            c.icon = c.icon || p == iconColour;
        }
    return c;
}

TEST_F(InspectionTest, OneNodePerVisibleRuleOrPartInRegistryOrder)
{
    TFMStudio监察 inspection;
    const auto &nodes = inspection.BriefNodes();
    // Rule 2 is hidden and rule 3's part 1 is hidden, which leaves three nodes out of five rule
    // parts.
    ASSERT_EQ(nodes.size(), 3);
    EXPECT_EQ(nodes[0].node->text(0), QStringLiteral("教师同一时间不得多处上课"));
    // A rule with one part gets PartIndex -1; parted rules carry their real index.
    EXPECT_EQ(nodes[0].PartIndex, -1);
    EXPECT_EQ(nodes[1].node->text(0), QStringLiteral("上午部分"));
    EXPECT_EQ(nodes[1].PartIndex, 0);
    EXPECT_EQ(nodes[2].node->text(0), QStringLiteral("下午部分"));
    EXPECT_EQ(nodes[2].PartIndex, 2);

    // Until the evaluation exists every rule shows as not evaluated.
    inspection.RefreshAllEQs();
    // No verdict source is installed in this test, so the refresh has no inspection for any rule.
    for (const auto &n : nodes) {
        EXPECT_EQ(imageOf(n.node), int(TInspectionImage::NotEvaluated));
        EXPECT_EQ(n.node->childCount(), 0);
    }
}

TEST_F(InspectionTest, VerdictsGiveImagesItemsAndColours)
{
    // Installs verdicts as the source for the rest of this test; the panel must be built after it.
    ScopedRuleVerdictSource source(&InspectionTest::verdicts);
    TFMStudio监察 inspection;
    inspection.resize(360, 400);
    inspection.show();
    inspection.RefreshAllEQs();
    // Child rows are drawn only when expanded; without this they would have no visible rect to
    // scan.
    for (const auto &n : inspection.BriefNodes())
        n.node->setExpanded(true);
    // Lets the tree lay out and paint before its viewport is grabbed.
    QApplication::processEvents();

    const auto &nodes = inspection.BriefNodes();
    EXPECT_EQ(imageOf(nodes[0].node), int(TInspectionImage::Hard));
    ASSERT_EQ(nodes[0].ChildNodes.size(), 1);
    EXPECT_EQ(nodes[0].ChildNodes[0]->text(0), QStringLiteral("张老师 周一第1节"));
    EXPECT_EQ(imageOf(nodes[0].ChildNodes[0]), int(TInspectionImage::Hard));
    EXPECT_EQ(imageOf(nodes[1].node), int(TInspectionImage::Both));
    ASSERT_EQ(nodes[1].ChildNodes.size(), 2);
    EXPECT_EQ(imageOf(nodes[1].ChildNodes[0]), int(TInspectionImage::Soft));
    EXPECT_EQ(imageOf(nodes[1].ChildNodes[1]), int(TInspectionImage::Hard));
    EXPECT_EQ(imageOf(nodes[2].node), int(TInspectionImage::Kept));
    EXPECT_EQ(nodes[2].node->childCount(), 0);

    const QTreeWidget *tree = inspection.Tree();
    const QImage picture = tree->viewport()->grab().toImage();
    // Each row is scanned with its own image's colour as the icon colour, so the red test excludes
    // that row's icon.
    const auto colours = [&](QTreeWidgetItem *item) {
        return rowColours(tree, picture, item, InspectionImageColour(imageOf(item)));
    };
    const RowColours hardRule = colours(nodes[0].node), bothRule = colours(nodes[1].node),
                     keptRule = colours(nodes[2].node), softItem = colours(nodes[1].ChildNodes[0]),
                     hardItem = colours(nodes[1].ChildNodes[1]);
    EXPECT_TRUE(hardRule.red);
    EXPECT_TRUE(hardRule.icon);
    // A verdict of both kinds draws the rule's text orange, not red.
    EXPECT_TRUE(bothRule.orange);
    EXPECT_FALSE(bothRule.red);
    EXPECT_TRUE(bothRule.icon);
    EXPECT_FALSE(keptRule.red || keptRule.orange);
    EXPECT_TRUE(keptRule.icon);
    EXPECT_FALSE(softItem.red || softItem.orange);
    EXPECT_TRUE(softItem.icon);
    EXPECT_TRUE(hardItem.red);

    // A refresh replaces the items.
    ScopedRuleVerdictSource allKept([](const TRule &, int) { return TRuleInspection{}; });
    inspection.RefreshAllEQs();
    // nodes is a reference to the panel's list, so it reads the nodes as they are after the
    // refresh.
    for (const auto &n : nodes) {
        EXPECT_EQ(imageOf(n.node), int(TInspectionImage::Kept));
        EXPECT_TRUE(n.ChildNodes.isEmpty());
    }
}

// Names too long for the panel, of nine to twenty characters. 田 has ink
// from top to bottom at its right edge, so a row whose last ink is short
// ends in the ellipsis.
class NarrowInspectionTest : public ::testing::Test {
protected:
    NarrowInspectionTest()
    {
        // Rule classes 9 to 20 stay distinct, and each name's length equals its class.
        for (int n = 9; n <= 20; ++n)
            rules.AddRule(TRule::Create<TestRule>(n, QString(n, QChar(0x7530))));
    }
    TRuleManager rules;
    ScopedRuleManager registry{&rules};
};

// In the panel's width some names are cut: each cut one shows whole as its
// tooltip, the others show none. The selected row, bold, is cut only where
// it is cut unselected, also for names that would not fit at 11 points.
TEST_F(NarrowInspectionTest, CutNamesHaveTooltipsAndTheSelectedRowShowsAsMuch)
{
    TFMStudio监察 inspection;
    // 197 pixels is narrow enough that some names are cut and others fit.
    inspection.resize(197, 400);
    inspection.show();
    QApplication::processEvents();
    QTreeWidget *tree = inspection.Tree();
    // Focus makes the current row paint as the selected, bold row.
    tree->setFocus();
    const QImage plain = tree->viewport()->grab().toImage();
    int cut = 0, tightWhenBold = 0;
    for (const auto &brief : inspection.BriefNodes()) {
        QTreeWidgetItem *item = brief.node;
        const QString name = item->text(0);
        const QRect row = tree->visualItemRect(item);
        // The row must lie wholly inside the viewport, or the grab would miss its end.
        ASSERT_LT(row.bottom(), tree->viewport()->height()) << name.size();
        const bool plainCut = pktest::EndsInEllipsis(plain, row);
        cut += plainCut;

        // Clears any earlier tooltip and waits for it to go, so the check below sees only this
        // event's result.
        QToolTip::hideText();
        ASSERT_TRUE(pktest::waitUntil([] { return !QToolTip::isVisible(); }, 3000));
        // A help event at the row's centre asks the viewport for a tooltip, as a hover would.
        QHelpEvent help(QEvent::ToolTip, row.center(), tree->viewport()->mapToGlobal(row.center()));
        QApplication::sendEvent(tree->viewport(), &help);
        if (plainCut) {
            EXPECT_TRUE(QToolTip::isVisible()) << name.size();
            EXPECT_EQ(QToolTip::text(), name);
        } else {
            EXPECT_FALSE(QToolTip::isVisible()) << name.size();
        }

        // Selecting the row repaints it bold; it must end in an ellipsis exactly when the plain
        // row did.
        tree->setCurrentItem(item);
        QApplication::processEvents();
        const QImage selected = tree->viewport()->grab().toImage();
        EXPECT_EQ(pktest::EndsInEllipsis(selected, tree->visualItemRect(item)), plainCut) << name.size();
        QFont bold = tree->font();
        bold.setBold(true);
        bold.setPointSize(11);
        // Counts names drawn whole that, in bold at 11 points, would need more than the row's
        // width less 24 pixels.
        tightWhenBold += !plainCut && QFontMetrics(bold).horizontalAdvance(name) > row.width() - 24;
    }
    // The names cover the cases: cut, whole, and whole only below 11 points.
    EXPECT_GT(cut, 0);
    // At least one name must be drawn whole, so not every row is cut.
    EXPECT_LT(cut, inspection.BriefNodes().size());
    EXPECT_GT(tightWhenBold, 0);
}

} // namespace
