/*
 * Defines the room editor's columns and menus: the shared name, quick-code and importance ones,
 * plus a capacity-limit column that renders each room's gate through the resource-usage rule and a
 * limit menu that drives the room's three capacity operations.
 */
#include "editors/school/res_editor.h"

#include "editors/limit_menu.h"
#include "model/rules/rules.h"

namespace pk {

QList<TListColumn> TResKind::Columns()
{
    TListColumn capacity;
    capacity.field = QStringLiteral("RG容量上限");
    capacity.title = QStringLiteral("容量上限");
    // The text lambda captures r by reference, so the column relies on the object returned by
    // rule<>() living as long as the column.
    const TRule &r = rule<TRU资源单时用量不超限>();
    capacity.text = [&r](TObject *o) { return E(o)->FRG容量上限.ToUOS(r); };
    capacity.menu = QStringLiteral("pm容量上限");
    // A right click on this column opens the menu named pm容量上限, the same name the limit menu is
    // built under in Menus.
    capacity.contextMenu = true;
    capacity.colouring = TCellColouring::RuleSetting;
    return {NameColumn(*this), KJMColumn(*this), ImportanceColumn(*this, QStringLiteral("pm强度")), capacity};
}

QList<TListMenu> TResKind::Menus()
{
    TLimitGateOps capacity;
    capacity.gate = [](TObject *o) -> const TRuleGate & { return E(o)->FRG容量上限; };
    capacity.setG = [](TObject *o) { E(o)->MNT_资源容量上限G(); };
    capacity.set = [](TObject *o, int n) { E(o)->MNT_资源容量上限Set(n); };
    capacity.setYR = [](TObject *o, EType level) { E(o)->MNT_资源容量上限YR(level); };
    return {RenameMenu(), KJMMenu(), ImportanceMenu(QStringLiteral("pm强度")),
            LimitGateMenu(QStringLiteral("pm容量上限"), QStringLiteral("场地容量上限"),
                          QStringLiteral("场地占用不超限(尽量)"),
                          QStringLiteral("场地占用不超限(必须，哪怕影响整体排课效果)"), capacity)};
}

void ShowReses(QWidget *owner) { ShowListEditor(owner, std::make_unique<TResKind>()); }

} // namespace pk
