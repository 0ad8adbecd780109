#include "editors/subdivision_menu.h"

#include "editors/small_dialogs.h"

namespace pk {

QList<TSubdivisionChoice<DGType>> ImportanceChoices(const QList<TDGKind> &order)
{
    QList<TSubdivisionChoice<DGType>> choices;
    for (TDGKind k : order) {
        const DGType g = DGType::Create(k);
        choices.append(FixedChoice(g.ToUOS(), g));
    }
    choices.append({QStringLiteral("设置.."), [](TListEditor &editor, const DGType &from, DGType &to) {
                        to = from;
                        return ShowDGGet(&editor, QStringLiteral("设置优先级"), to);
                    }});
    return choices;
}

} // namespace pk
