#include "editors/editor_windows.h"

#include "app/ui/window_hooks.h"
#include "editors/small_dialogs.h"

namespace pk {

void RegisterEditorWindows()
{
    windowHooks().ShowStringForm = [](QWidget *owner, const QString &prompt, QString &text, QChar mask,
                                      bool allowEmpty) {
        return ShowStringForm(owner, prompt, text, allowEmpty, mask);
    };
}

} // namespace pk
