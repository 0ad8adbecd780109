/*
 * Builds the list-editor menus that set an object-valued property, clear or pick a head teacher,
 * or add and remove members of an object set. Each entry's action copies the property or set into
 * its lambda and acts on whatever entity the editor passes, so a menu holds no entity of its own.
 * Every write of a property goes through SetIfDifferent. ObjectSetMenu also installs a builder
 * that makes the removal entries again from the current entity's members each time the menu opens.
 */
#include "editors/choice_menus.h"

#include "editors/pickers.h"

namespace pk {

namespace {

// Sets the value unless the entity has it already.
void SetIfDifferent(const TObjectProperty &property, TObject *item, TObject *value)
{
    // The current value is read before any change, so picking the value already held makes no
    // change call on the model at all.
    if (property.current(item) != value)
        property.change(item, value);
}

} // namespace

TListMenu ObjectChoiceMenu(const QString &name, const QList<TObject *> &choices,
                           const std::function<QString(TObject *)> &nameOf, const TObjectProperty &property)
{
    // The menu opens with a separator, and the choices follow in the order of the given list.
    TListMenu menu{name, {TListMenuEntry::Separator()}, {}};
    for (TObject *choice : choices) {
        TListMenuEntry e;
        e.caption = nameOf(choice);
        // The lambda copies the property and the choice pointer, so the entry keeps working after
        // the caller's list is gone.
        e.act = [property, choice](TListEditor &, TObject *item) { SetIfDifferent(property, item, choice); };
        menu.entries.append(e);
    }
    return menu;
}

TListMenu HeadTeacherMenu(const QString &name, const TObjectProperty &property)
{
    TListMenuEntry clear;
    clear.caption = QStringLiteral("清除");
    // Passing nullptr clears the property; when it is already empty, SetIfDifferent skips the
    // call.
    clear.act = [property](TListEditor &, TObject *item) { SetIfDifferent(property, item, nullptr); };

    TListMenuEntry set;
    set.caption = QStringLiteral("设置..");
    set.act = [property](TListEditor &editor, TObject *item) {
        TObject *chosen = nullptr;
        // The picker starts at the current head teacher, and the property is written only when the
        // picker returns true; a cancel leaves it untouched.
        if (ShowCBTRSelect1(&editor, QStringLiteral("请选择担任的教师"), TDim::师, TFormKind::fk师个, nullptr, {},
                            chosen, property.current(item)))
            SetIfDifferent(property, item, chosen);
    };
    return TListMenu{name, {clear, TListMenuEntry::Separator(), set}, {}};
}

TListMenu ObjectSetMenu(const QString &name, const QString &addCaption, const QString &topic, TDim dim,
                        TFormKind kind, const TObjectSet &set)
{
    TListMenuEntry add;
    add.caption = addCaption;
    add.act = [set, topic, dim, kind](TListEditor &editor, TObject *item) {
        TObject *chosen = nullptr;
        // A false return from the picker adds nothing; only a confirmed choice reaches set.add.
        if (ShowCBTRSelect1(&editor, topic, dim, kind, nullptr, set.members(item), chosen))
            set.add(item, chosen);
    };
    TListMenu menu{name, {add, TListMenuEntry::Separator()}, {}};
    // Called with the current entity when the menu opens; each removal entry captures its own
    // member pointer rather than its caption.
    menu.runtimeEntries = [set](TObject *item) {
        QList<TListMenuEntry> entries;
        for (TObject *member : set.members(item)) {
            TListMenuEntry e;
            e.caption = QStringLiteral("移除\"") + set.nameOf(member) + u'"';
            e.act = [set, member](TListEditor &, TObject *target) {
                // The membership is checked again when the entry runs, because the entity acted on
                // may not be the one the menu was built for; an entity without that member is left
                // alone.
                if (set.members(target).contains(member))
                    set.remove(target, member);
            };
            entries.append(e);
        }
        return entries;
    };
    return menu;
}

} // namespace pk
