#pragma once

#include "core/enums.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QTreeWidget;
class QTreeWidgetItem;

namespace pk {

class TRule;

// A rule's verdict as the inspection shows it: the brief and the items that
// break the rule, each with its title and level (Y soft, R hard).
struct TRuleInspection {
    struct Item {
        QString title;
        EType level = EType::Y;
    };
    TEBrief Brief = TEBrief::eqbOK;
    QList<Item> NaoItems;
};

// The verdict of a rule (part -1 for a rule without parts) on the current
// task's timetable, or nullopt while it cannot be evaluated. This is the one
// place the inspection reads verdicts: TRule.GetEReport / GetEReportParted
// over the current task's evaluation tree, titles from the items' HITITLE;
// without a run-time state every rule shows as not evaluated.
std::optional<TRuleInspection> InspectRule(const TRule &rule, int part);

// Tests put a source of verdicts in place for one scope.
using TRuleVerdictSource = std::function<std::optional<TRuleInspection>(const TRule &rule, int part)>;
class ScopedRuleVerdictSource {
public:
    explicit ScopedRuleVerdictSource(TRuleVerdictSource source);
    ~ScopedRuleVerdictSource();
    ScopedRuleVerdictSource(const ScopedRuleVerdictSource &) = delete;
    ScopedRuleVerdictSource &operator=(const ScopedRuleVerdictSource &) = delete;

private:
    TRuleVerdictSource m_previous;
};

// The images of the tree: 0 kept, 1 only soft violations, 2 only hard, 3
// both; 4 not evaluated.
enum class TInspectionImage : int { Kept = 0, Soft = 1, Hard = 2, Both = 3, NotEvaluated = 4 };
QColor InspectionImageColour(int image);

// The rule inspection of a studio page: one node per visible rule or rule
// part, in the registry's order, with the items that break it below.
class TFMStudio监察 : public QWidget {
public:
    struct TNIBrief {
        QTreeWidgetItem *node = nullptr;
        const TRule *Rule = nullptr;
        int PartIndex = -1;
        QList<QTreeWidgetItem *> ChildNodes;
    };

    explicit TFMStudio监察(QWidget *parent = nullptr);

    // Asks every rule node's rule for its verdict again.
    void RefreshAllEQs();

    QTreeWidget *Tree() const { return tv; }
    const QList<TNIBrief> &BriefNodes() const { return FBriefNodes; }
    // The image index a node shows.
    static int ImageOf(const QTreeWidgetItem *node);

private:
    void buildRuleNodes();

    QTreeWidget *tv;
    QList<TNIBrief> FBriefNodes;
};

} // namespace pk
