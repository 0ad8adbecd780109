/*
 * Helpers shared by the entity editors: finding the edited task and its studio tab, refusing empty
 * names, and building sized text columns.
 */
#include "editors/school/entity_kind.h"

namespace pk {

TInst &EditedTask(const char *where)
{
    TInst *inst = currentInst();
    // With no current task, raise receives the caller's tag, such as TBanKind.Columns.
    if (!inst)
        raise(where);
    return *inst;
}

bool NameRefusal(bool ok, const QString &name, const QString &word, TError2 &err)
{
    // The message is set only for an empty name when no earlier error was recorded; ok is returned
    // unchanged.
    if (!ok && name.isEmpty() && err.IsEmpty())
        err.SetKeynote(word + QStringLiteral("名称不得为空！"));
    return ok;
}

TListColumn EntityColumn(const QString &field, const QString &title, int width,
                         std::function<QString(TObject *)> text, const QString &menu, TCellColouring colouring)
{
    TListColumn c = TextColumn(field, title, std::move(text), menu);
    c.width = width;
    c.colouring = colouring;
    return c;
}

TStudioTabBase *EditedTaskTab()
{
    TInst *inst = currentInst();
    // With no current task nothing matches, and nullptr is returned.
    for (TStudioTabBase *tab : studioTabs())
        if (inst && tab->Inst() == inst)
            return tab;
    return nullptr;
}

} // namespace pk
