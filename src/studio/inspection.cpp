/*
 * Reports rule verdicts and shows them as a tree panel. InspectRule asks a verdict source
 * installed by ScopedRuleVerdictSource if one is set, and otherwise asks the rule for a report
 * from the run-time state. The panel builds one top-level node per visible rule or rule part, and
 * every node starts as not evaluated. RefreshAllEQs asks each node for its verdict again, replaces
 * its children with the breaking items, and sets each node's image. The image index is kept in an
 * item data role, which the delegate reads to colour and size each row's text.
 */
#include "studio/inspection.h"

#include "app/ui/command.h"
#include "app/widgets/item_text.h"
#include "core/rule.h"
#include "engine/tree/hit.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pk {

namespace {

// Item data role that holds a node's TInspectionImage index; setImage writes it, and the delegate
// and ImageOf read it.
constexpr int kImageRole = Qt::UserRole + 1;

// The one shared slot, a function-local static, that ScopedRuleVerdictSource swaps; while it holds
// an empty function, verdicts come from the rule reports.
TRuleVerdictSource &sourceSlot()
{
    static TRuleVerdictSource source;
    return source;
}

// Draws a 16 × 16 icon with a 12-pixel circle: a 2-pixel grey ring for not evaluated and a disc
// filled with the image's colour for every other image.
QIcon imageIcon(int image)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = InspectionImageColour(image);
    if (image == int(TInspectionImage::NotEvaluated)) {
        p.setPen(QPen(colour, 2));
        p.setBrush(Qt::NoBrush);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
    }
    p.drawEllipse(QRectF(2, 2, 12, 12));
    return QIcon(picture);
}

// A brief value outside the four listed cases maps to NotEvaluated.
int imageOfBrief(TEBrief brief)
{
    switch (brief) {
    case TEBrief::eqbOK: return int(TInspectionImage::Kept);
    case TEBrief::eqbOnly矬: return int(TInspectionImage::Soft);
    case TEBrief::eqbOnly错: return int(TInspectionImage::Hard);
    case TEBrief::eqbBoth矬错: return int(TInspectionImage::Both);
    }
    return int(TInspectionImage::NotEvaluated);
}

// The role and the icon are set together, so the delegate's text colour and ImageOf always agree
// with the icon shown.
void setImage(QTreeWidgetItem *node, int image)
{
    node->setData(0, kImageRole, image);
    node->setIcon(0, imageIcon(image));
}

// Selected items white, bold, 11 points; others 9 points, hard violations
// red and rule nodes with both kinds orange. The panel is narrow: a selected
// text that would be cut at 11 points gets the largest size at which it shows
// as much as it does unselected, and a cut text shows whole as a tooltip.
class TInspectionDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Paints a copy of the option, shrunk by fitSelected, so a selected text that is too wide
        // is drawn smaller instead of being cut off.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        fitSelected(opt);
        const QWidget *view = opt.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Tall enough for the selected size as well.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The height is measured with the option marked selected, because the selected font (11
        // points, bold) is the tallest a row can show.
        QStyleOptionViewItem opt = option;
        opt.state |= QStyle::State_Selected;
        initStyleOption(&opt, index);
        return size.expandedTo(QSize(0, QFontMetrics(opt.font).height() + 2));
    }

    // Shows the full text as a tooltip only when the text, at the size it is painted, is wider
    // than its room; otherwise it hides any tooltip. Returns true so the event counts as handled.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip || !view || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem opt = option;
        // Takes the real selection state, so the width is measured with the same font that paint
        // uses.
        if (view->selectionModel() && view->selectionModel()->isSelected(index))
            opt.state |= QStyle::State_Selected;
        initStyleOption(&opt, index);
        fitSelected(opt);
        if (ItemTextRoom(opt) < QFontMetrics(opt.font).horizontalAdvance(opt.text))
            QToolTip::showText(event->globalPos(), opt.text, view->viewport(), option.rect);
        else
            QToolTip::hideText();
        return true;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Rule nodes sit at the top level, so only they turn orange for Both; child items only
        // ever get Hard or Soft.
        const bool topLevel = !index.parent().isValid();
        const int image = index.data(kImageRole).toInt();
        // A selected row keeps its highlight colour and skips the red and orange text colours
        // below.
        if (option->state & QStyle::State_Selected) {
            option->font.setBold(true);
            option->font.setPointSize(11);
            option->palette.setColor(QPalette::HighlightedText, Qt::white);
            return;
        }
        option->font.setBold(false);
        option->font.setPointSize(9);
        QColor colour;
        if (image == int(TInspectionImage::Hard))
            colour = Qt::red;
        else if (topLevel && image == int(TInspectionImage::Both))
            colour = QColor(255, 128, 0);
        if (colour.isValid()) {
            option->palette.setColor(QPalette::Text, colour);
            option->palette.setColor(QPalette::WindowText, colour);
        }
    }

private:
    // A selected text keeps 11 points where it fits; else it shrinks, in half
    // points, until it is no wider than its room or than its unselected self.
    static void fitSelected(QStyleOptionViewItem &opt)
    {
        // Unselected rows already use 9 points, and an empty text has nothing to fit.
        if (!(opt.state & QStyle::State_Selected) || opt.text.isEmpty())
            return;
        QFont plain = opt.font;
        plain.setBold(false);
        plain.setPointSize(9);
        // The text may be as wide as its room or as wide as it is at 9 points, whichever is
        // larger. Example: room 100 and 9-point width 120 give a limit of 120.
        const int limit = qMax(ItemTextRoom(opt), QFontMetrics(plain).horizontalAdvance(opt.text));
        // Tries 11, 10.5 and so on down to 6.5 points. If no size fits the limit, the font stays
        // at 6.5 points.
        for (double points = 11; points > 6; points -= 0.5) {
            opt.font.setPointSizeF(points);
            if (QFontMetrics(opt.font).horizontalAdvance(opt.text) <= limit)
                return;
        }
    }
};

} // namespace

std::optional<TRuleInspection> InspectRule(const TRule &rule, int part)
{
    // An empty std::function tests false, so the installed source is used only when one has been
    // set.
    if (const TRuleVerdictSource &source = sourceSlot())
        return source(rule, part);
    // Without a run-time state there is no evaluation tree to report from.
    if (!THITO::Current())
        return std::nullopt;
    TEReport report;
    // A rule with parts reports on the requested part; a rule without parts ignores part, which is
    // -1 for such rules.
    if (rule.Parted())
        rule.GetEReportParted(part, report);
    else
        rule.GetEReport(report);
    TRuleInspection inspection;
    inspection.Brief = report.Brief;
    // Each entry pairs a breaking item with its level; only the item's title and the level are
    // kept.
    for (const auto &[item, level] : report.NaoHITEMs)
        inspection.NaoItems.append({item->HITITLE(), level});
    return inspection;
}

// Moves the current source aside and installs the new one. The destructor moves the old source
// back, so nested scopes restore in reverse order.
ScopedRuleVerdictSource::ScopedRuleVerdictSource(TRuleVerdictSource source) : m_previous(std::move(sourceSlot()))
{
    sourceSlot() = std::move(source);
}

ScopedRuleVerdictSource::~ScopedRuleVerdictSource() { sourceSlot() = std::move(m_previous); }

// Any index not listed, NotEvaluated included, gets grey.
QColor InspectionImageColour(int image)
{
    switch (TInspectionImage(image)) {
    case TInspectionImage::Kept: return QColor(0, 170, 0);
    case TInspectionImage::Soft: return QColor(240, 200, 0);
    case TInspectionImage::Hard: return QColor(220, 0, 0);
    case TInspectionImage::Both: return QColor(255, 128, 0);
    case TInspectionImage::NotEvaluated: break;
    }
    return QColor(150, 150, 150);
}

TFMStudio监察::TFMStudio监察(QWidget *parent) : QWidget(parent)
{
    tv = new QTreeWidget(this);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    // The delegate is parented to the tree, so it is deleted together with the tree.
    tv->setItemDelegate(new TInspectionDelegate(tv));
    tv->setExpandsOnDoubleClick(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tv);
    // A double click refreshes every verdict; expanding on double click is switched off above so
    // that the click does only this.
    connect(tv, &QTreeWidget::itemDoubleClicked, this, [this] { RunCommand([this] { RefreshAllEQs(); }); });
    // The form's own menu, kept unattached as the tree has none.
    auto *menu = new QMenu(this);
    connect(menu->addAction(QStringLiteral("刷新")), &QAction::triggered, this,
            [this] { RunCommand([this] { RefreshAllEQs(); }); });
    // The nodes are built once here and stay not evaluated until the first RefreshAllEQs.
    buildRuleNodes();
}

void TFMStudio监察::buildRuleNodes()
{
    // The tree and FBriefNodes are cleared together, so no entry is left pointing to a deleted
    // item.
    tv->clear();
    FBriefNodes.clear();
    const TRuleManager &rules = ruleManager();
    const auto add = [this](const TRule &rule, int part, const QString &title) {
        auto *node = new QTreeWidgetItem(tv, {title});
        setImage(node, int(TInspectionImage::NotEvaluated));
        // Stores the rule's address from the registry and starts with no child nodes;
        // RefreshAllEQs fills the children.
        FBriefNodes.append({node, &rule, part, {}});
    };
    for (int i = 0; i < rules.Count(); ++i) {
        const TRule &rule = rules.GetItem(i);
        // A rule without parts gets one node with part -1; a rule with parts gets one node per
        // user-visible part.
        if (!rule.Parted()) {
            if (rule.UserVisible(-1))
                add(rule, -1, rule.TitleNoParted());
            continue;
        }
        for (int part = 0; part < rule.PartCount(); ++part)
            if (rule.UserVisible(part))
                add(rule, part, rule.TitleParted(part));
    }
}

void TFMStudio监察::RefreshAllEQs()
{
    // Drawn once, when every node is up to date.
    tv->setUpdatesEnabled(false);
    // Updates are switched back on when the guard leaves scope, whichever way the loop ends.
    const auto show = qScopeGuard([this] { tv->setUpdatesEnabled(true); });
    for (TNIBrief &brief : FBriefNodes) {
        const std::optional<TRuleInspection> report = InspectRule(*brief.Rule, brief.PartIndex);
        // Deletes the old child items; ChildNodes is cleared next because it would otherwise hold
        // pointers to deleted items.
        qDeleteAll(brief.node->takeChildren());
        brief.ChildNodes.clear();
        // With no verdict, the node goes back to not evaluated and has no children.
        if (!report) {
            setImage(brief.node, int(TInspectionImage::NotEvaluated));
            continue;
        }
        for (const TRuleInspection::Item &item : report->NaoItems) {
            auto *child = new QTreeWidgetItem(brief.node, {item.title});
            // Level R marks a hard violation; every other level is shown as soft.
            setImage(child, item.level == EType::R ? int(TInspectionImage::Hard) : int(TInspectionImage::Soft));
            brief.ChildNodes.append(child);
        }
        setImage(brief.node, imageOfBrief(report->Brief));
    }
}

int TFMStudio监察::ImageOf(const QTreeWidgetItem *node) { return node->data(0, kImageRole).toInt(); }

} // namespace pk
