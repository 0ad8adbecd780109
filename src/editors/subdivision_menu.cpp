/*
 * Builds the menu pieces for per-subdivision course settings: ImportanceChoices makes the choice
 * list that SubdivisionMenu takes, and CourseNameMenu adds to the rename menu the adding and
 * removing of subdivision marks through the callbacks of a TSubdivisionMarks.
 */
#include "editors/subdivision_menu.h"

#include "editors/limit_menu.h"
#include "editors/small_dialogs.h"

namespace pk {

QList<TSubdivisionChoice<DGType>> ImportanceChoices(const QList<TDGKind> &order)
{
    QList<TSubdivisionChoice<DGType>> choices;
    // One fixed entry per kind, in the given order; a kind listed twice gives two entries.
    for (TDGKind k : order) {
        const DGType g = DGType::Create(k);
        choices.append(FixedChoice(g.ToUOS(), g));
    }
    // The dialog starts from the value passed in, so a cancelled ShowDGGet returns false and
    // nothing is set.
    choices.append({QStringLiteral("设置.."), [](TListEditor &editor, const DGType &from, DGType &to) {
                        to = from;
                        return ShowDGGet(&editor, QStringLiteral("设置优先级"), to);
                    }});
    return choices;
}

TListMenu CourseNameMenu(const QString &name, const TSubdivisionMarks &marks)
{
    TListMenu menu = RenameMenu(name);
    TListMenuEntry add;
    add.caption = QStringLiteral("添加分型课程");
    add.act = [marks](TListEditor &editor, TObject *course) {
        // The other marks are gathered when the entry runs, so the check sees the subdivisions as
        // they are then.
        QStringList others;
        for (TObject *sub : marks.subdivisions(course))
            others.append(marks.markOf(sub));
        QString mark;
        const auto check = [others](const QString &s, TError2 &err) { return CheckNewCoursubMark(s, others, err); };
        if (ShowString(&editor, QStringLiteral("请输入科目分型标识"), mark, check))
            marks.add(course, mark);
    };
    add.currentOnly = true;
    menu.entries.append(add);
    menu.entries.append(TListMenuEntry::Separator());
    menu.runtimeEntries = [marks](TObject *course) {
        QList<TListMenuEntry> entries;
        for (TObject *sub : marks.subdivisions(course)) {
            TListMenuEntry e;
            e.caption = QStringLiteral("移除科目分型:") + marks.markOf(sub);
            e.act = [marks, sub](TListEditor &, TObject *target) {
                // The course may have changed since the menu opened, so the subdivision is removed
                // only while it still belongs to the target.
                if (marks.subdivisions(target).contains(sub))
                    marks.remove(target, sub);
            };
            entries.append(e);
        }
        return entries;
    };
    return menu;
}

} // namespace pk
