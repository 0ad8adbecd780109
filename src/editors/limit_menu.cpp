/*
 * Builds the menu for a number-limit setting and checks a new subdivision mark of a course. Each
 * menu entry copies the operations and calls them on whatever entity the list editor passes. The
 * level entries refuse to act while the gate is disabled.
 */
#include "editors/limit_menu.h"

#include "core/notifier.h"
#include "core/text_utils.h"
#include "editors/small_dialogs.h"

#include <algorithm>

namespace pk {

TListMenu LimitGateMenu(const QString &name, const QString &topic, const QString &softCaption,
                        const QString &hardCaption, const TLimitGateOps &ops)
{
    TListMenuEntry none;
    none.caption = QStringLiteral("无所谓");
    none.act = [ops](TListEditor &, TObject *o) { ops.setG(o); };

    TListMenuEntry set;
    set.caption = QStringLiteral("设置上限..");
    set.act = [ops, topic](TListEditor &editor, TObject *o) {
        const TRuleGate &g = ops.gate(o);
        // The starting value is the limit clamped to 1..65535 while the gate is enabled, else 1;
        // for example, a limit of 0 opens at 1 and a limit of 70000 opens at 65535.
        int value = g.Enabled() ? std::clamp(g.NWantAsInteger(), 1, 65535) : 1;
        // A limit is set only when the dialog is confirmed.
        if (ShowNumGet(&editor, topic, 1, 65535, value))
            ops.set(o, value);
    };

    const auto level = [ops](const QString &caption, EType l) {
        TListMenuEntry e;
        e.caption = caption;
        // Image 2 marks the hard level and image 1 the soft level, and LevelIcon draws them as a
        // red and a yellow dot.
        e.image = l == EType::R ? 2 : 1;
        e.act = [ops, l](TListEditor &, TObject *o) {
            // The gate is checked on the entity acted on, so in a batch each disabled entity
            // brings up its own notice.
            if (!ops.gate(o).Enabled()) {
                notifier().information(QStringLiteral("提示"), QStringLiteral("请先设置上限！"));
                return;
            }
            ops.setYR(o, l);
        };
        return e;
    };
    return TListMenu{name, {none, set, level(softCaption, EType::Y), level(hardCaption, EType::R)}, {}};
}

bool CheckNewCoursubMark(const QString &mark, const QStringList &otherMarks, TError2 &err)
{
    // When the mark's own rule fails, its error stays in err and is returned as it is.
    if (!CheckCoursubMark(mark, err))
        return false;
    for (const QString &other : otherMarks) {
        // The comparison ignores case, so "a" clashes with "A".
        if (QString::compare(mark, other, Qt::CaseInsensitive) == 0) {
            err.SetKeynote(QStringLiteral("与该科目其它分型标识重复！"));
            return false;
        }
    }
    return true;
}

} // namespace pk
