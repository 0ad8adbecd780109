#pragma once
// Every layer's windows, registered as the program's start-up does, for the
// tests and tools that open the whole program's windows.
#include "app/ui/scheduling_engine.h"
#include "app/ui/window_hooks.h"
#include "constraints/constraint_windows.h"
#include "editors/editor_windows.h"
#include "reports/report_windows.h"
#include "studio/boards/engine_move_port.h"
#include "studio/studio_tab.h"
#include "wizard/new_task_wizard.h"

inline void RegisterProgramWindows()
{
    pk::setEnginePort(&pk::schedulingEngine());
    pk::RegisterStudioWindows();
    pk::boards::setManualMovePort(&pk::boards::engineMovePort());
    pk::RegisterEditorWindows();
    pk::RegisterConstraintWindows();
    pk::RegisterReportWindows();
    pk::wizard::RegisterWizardWindows();
}
