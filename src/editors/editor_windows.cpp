/*
 * Connects the editors to the application shell. It first installs the model-backed sources that
 * the pickers and the scheduling desk read. Then it stores each editor's entry point in the shared
 * window hooks. Two hooks get small adapter lambdas, because their parameter order differs from
 * the editors' own functions.
 */
#include "editors/editor_windows.h"

#include "app/ui/window_hooks.h"
#include "editors/pickers.h"
#include "editors/pk_desk.h"
#include "editors/plan/plan_editor.h"
#include "editors/plan/xpatt_overview.h"
#include "editors/school/ban_editor.h"
#include "editors/school/course_editor.h"
#include "editors/school/group_kinds.h"
#include "editors/school/model_sources.h"
#include "editors/school/res_editor.h"
#include "editors/school/teacher_editor.h"
#include "editors/small_dialogs.h"

namespace pk {

void RegisterEditorWindows()
{
    // Both sources are process-wide pointers that the windows read when they open.
    setPickSource(&modelPickSource());
    setPKDeskSource(&modelPKDeskSource());
    TWindowHooks &hooks = windowHooks();
    hooks.ShowTeachers = ShowTeachers;
    hooks.ShowReses = ShowReses;
    hooks.ShowCourses = ShowCourses;
    hooks.ShowBans = ShowBans;
    hooks.ShowTeacherGroups = ShowTeacherGroups;
    hooks.ShowBanGroups = ShowBanGroups;
    hooks.ShowBanCourses = ShowBanCourses;
    hooks.ShowXPatts = ShowXPatts;
    hooks.ShowPKDeskForAutoPK = ShowPKDeskForAutoPK;
    hooks.ShowPKDeskForUndoPK = ShowPKDeskForUndoPK;
    // The single-choice picker takes no preset choice: the user always picks.
    hooks.ShowCBTRSelect1 = [](QWidget *owner, const QString &title, TDim dim, TObject *&chosen, TObject *preselected,
                               TFormKind kind) {
        // Reorders the hook's arguments for the picker: kind goes before the two fixed arguments,
        // and chosen and preselected go last.
        return ShowCBTRSelect1(owner, title, dim, kind, nullptr, {}, chosen, preselected);
    };
    hooks.ShowStringForm = [](QWidget *owner, const QString &prompt, QString &text, QChar mask, bool allowEmpty) {
        // The hook passes mask before allowEmpty, and the form takes them the other way round.
        return ShowStringForm(owner, prompt, text, allowEmpty, mask);
    };
}

} // namespace pk
