/*
 * Fills the shell's window hooks with the constraint and rule editors' show functions. Each hook
 * is a lambda that passes its arguments unchanged to the matching Show function.
 */
#include "constraints/constraint_windows.h"

#include "app/ui/window_hooks.h"
#include "constraints/combined_classes.h"
#include "constraints/no_runs_editor.h"
#include "constraints/not_scheduled_editor.h"
#include "constraints/preschedule_table.h"
#include "constraints/range_families.h"
#include "constraints/rule_tuning.h"
#include "constraints/tmx_editor.h"

namespace pk {

// Writes into the object windowHooks() returns; a second call only assigns the same lambdas again.
void RegisterConstraintWindows()
{
    TWindowHooks &hooks = windowHooks();
    hooks.Show不排表 = [](QWidget *owner, TDim dim, TObject *master) { Show不排表(owner, dim, master); };
    hooks.Show指定时间不排节连 = [](QWidget *owner, TObject *banOrGroup) { Show指定时间不排节连(owner, banOrGroup); };
    hooks.ShowPreschedule = [](QWidget *owner, TDim dim) { ShowPreschedule(owner, dim); };
    hooks.ShowBistsCustom = [](QWidget *owner) { ShowBistsCustom(owner); };
    hooks.ShowTistsCustom = [](QWidget *owner) { ShowTistsCustom(owner); };
    hooks.ShowBistls = [](QWidget *owner) { ShowBistls(owner); };
    hooks.ShowTmxs = [](QWidget *owner) { ShowTmxs(owner); };
    hooks.ShowCombinedClasses = [](QWidget *owner) { ShowCombinedClasses(owner); };
    hooks.ShowRuleTuning = [](QWidget *owner) { ShowRuleTuning(owner); };
}

} // namespace pk
