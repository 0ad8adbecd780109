// paike: the timetabling program. Every layer registers its windows in the
// shell's hooks before the start-up runs.
#include "app/ui/command.h"
#include "app/ui/startup.h"
#include "constraints/constraint_windows.h"
#include "editors/editor_windows.h"
#include "model/rules/rules.h"
#include "reports/report_windows.h"
#include "studio/boards/engine_move_port.h"
#include "studio/studio_tab.h"
#include "wizard/new_task_wizard.h"

int main(int argc, char **argv)
{
    pk::TApplication app(argc, argv);
    pk::InitRules();
    pk::RegisterStudioWindows();
    pk::boards::setManualMovePort(&pk::boards::engineMovePort());
    pk::RegisterEditorWindows();
    pk::RegisterConstraintWindows();
    pk::RegisterReportWindows();
    pk::wizard::RegisterWizardWindows();
    return pk::ProgramMain(app);
}
