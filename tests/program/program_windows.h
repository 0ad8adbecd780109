#pragma once
// Every layer's windows, registered as the program's start-up does, for the
// tests and tools that open the whole program's windows.
#include "app/ui/scheduling_engine.h"
#include "app/ui/window_hooks.h"
#include "constraints/constraint_windows.h"
#include "editors/editor_windows.h"
#include "model/inst.h"
#include "reports/report_windows.h"
#include "school_gen.h"
#include "studio/boards/engine_move_port.h"
#include "studio/studio_tab.h"
#include "wizard/new_task_wizard.h"

#include <memory>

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

// The school these tools open: six classes in two grades, named 一中, taken
// up for work as one opened from the archive is (the editors refuse a
// dormant one).
inline std::unique_ptr<pk::TInst> SmallWorkingSchool()
{
    pkgen::TSchoolSpec spec;
    spec.Bans = 6;
    spec.Grades = 2;
    std::unique_ptr<pk::TInst> school = pkgen::makeSchool(spec);
    school->FName = QStringLiteral("一中");
    school->FLiving = true;
    return school;
}
