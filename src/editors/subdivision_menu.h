#pragma once

#include "editors/list_editor.h"

#include <functional>

namespace pk {

class TObject;

// A setting that a course holds per subdivision (importance, main subject,
// the good- and best-period rights): an undivided course holds it in its one
// void subdivision.
template <typename V>
struct TSubdivisionSetting {
    // Every subdivision of the course, in the course's order.
    std::function<QList<TObject *>(TObject *course)> subdivisions;
    std::function<bool(TObject *course)> subdivided;
    std::function<QString(TObject *sub)> nameOf;
    std::function<V(TObject *sub)> get;
    std::function<void(TObject *course, TObject *sub, const V &value)> set;
    std::function<bool(const V &a, const V &b)> same;
};

// One entry: the value it sets, given the value it starts from (a dialog
// starts there); false sets nothing.
template <typename V>
struct TSubdivisionChoice {
    QString caption;
    std::function<bool(TListEditor &editor, const V &from, V &to)> pick;
};

// The fixed entries set every subdivision whose value differs, one model call
// each, starting from the first subdivision's value. When the course is
// subdivided, each opening adds per subdivision a sub-menu
// 针对科目分型"name"单独设置 whose entries set that one subdivision.
template <typename V>
TListMenu SubdivisionMenu(const QString &name, const QList<TSubdivisionChoice<V>> &whole,
                          const QList<TSubdivisionChoice<V>> &single, const TSubdivisionSetting<V> &s)
{
    TListMenu menu{name, {}, {}};
    for (const TSubdivisionChoice<V> &c : whole) {
        TListMenuEntry e;
        e.caption = c.caption;
        e.act = [s, c](TListEditor &editor, TObject *course) {
            const QList<TObject *> subs = s.subdivisions(course);
            V to{};
            if (subs.isEmpty() || !c.pick(editor, s.get(subs.first()), to))
                return;
            for (TObject *sub : subs)
                if (!s.same(s.get(sub), to))
                    s.set(course, sub, to);
        };
        menu.entries.append(e);
    }
    menu.entries.append(TListMenuEntry::Separator());
    menu.runtimeEntries = [s, single](TObject *course) {
        QList<TListMenuEntry> entries;
        if (!s.subdivided(course))
            return entries;
        for (TObject *sub : s.subdivisions(course)) {
            TListMenuEntry holder;
            holder.caption = QStringLiteral("针对科目分型\"") + s.nameOf(sub) + QStringLiteral("\"单独设置");
            holder.subMenu = true;
            for (const TSubdivisionChoice<V> &c : single) {
                TListMenuEntry e;
                e.caption = c.caption;
                e.act = [s, c, sub](TListEditor &editor, TObject *target) {
                    V to{};
                    if (c.pick(editor, s.get(sub), to) && !s.same(s.get(sub), to))
                        s.set(target, sub, to);
                };
                holder.children.append(e);
            }
            entries.append(holder);
        }
        return entries;
    };
    return menu;
}

// Entries that set a fixed value.
template <typename V>
TSubdivisionChoice<V> FixedChoice(const QString &caption, const V &value)
{
    return {caption, [value](TListEditor &, const V &, V &to) {
                to = value;
                return true;
            }};
}

// A course's subdivision marks as its name menu changes them.
struct TSubdivisionMarks {
    // The real subdivisions, in the course's order; none for an undivided course.
    std::function<QList<TObject *>(TObject *course)> subdivisions;
    std::function<QString(TObject *sub)> markOf;
    std::function<void(TObject *course, const QString &mark)> add;
    std::function<void(TObject *course, TObject *sub)> remove;
};

// The course editor's name menu: "重命名", "添加分型课程" (a checked text
// dialog: the mark rule, then no other subdivision's mark, case ignored),
// "-", then, built when the menu opens, "移除科目分型:" and the mark per real
// subdivision.
TListMenu CourseNameMenu(const QString &name, const TSubdivisionMarks &marks);

// The importance entries: the three grades in the given order, then "设置..",
// the grade dialog from the value the entry starts at.
QList<TSubdivisionChoice<DGType>> ImportanceChoices(const QList<TDGKind> &order);

} // namespace pk
