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

// Every menu command of the main window that opens a window, as the user
// finds it (an administrator: 课表输出是否包含教师 is theirs), with a name for
// the tests' tables.
struct TWindowCommand {
    const char *name;
    const char *caption;
};
inline constexpr TWindowCommand kWindowCommands[] = {
    {"task_info", "任务基本信息"},
    {"days", "日次设置"},
    {"courses", "科目"},
    {"classes", "班级"},
    {"class_groups", "班级组"},
    {"teachers", "教师"},
    {"teacher_groups", "教师组"},
    {"rooms", "场地"},
    {"teaching_plan", "各班教学计划"},
    {"combined_classes", "合班课"},
    {"exclusive_teachers", "互斥教师"},
    {"class_preschedule", "班级指定时间预排"},
    {"teacher_preschedule", "教师指定时间预排"},
    {"class_not_scheduled", "班级指定时间不排课"},
    {"course_not_scheduled", "科目指定时间不排课"},
    {"teacher_not_scheduled", "教师指定时间不排课"},
    {"room_not_scheduled", "场地指定时间不排课"},
    {"no_runs", "指定时间不排节连课"},
    {"class_lesson_spread", "班级任意时间课数分布"},
    {"teacher_lesson_spread", "教师任意时间课数分布"},
    {"run_spread", "任意时间节连次数分布"},
    {"bound_groups", "捆绑组合联排"},
    {"rule_tuning", "排课优化调节"},
    {"free_teachers", "空课教师查询"},
    {"busy_teachers", "有课教师查询"},
    {"teacher_lesson_stats", "教师课时综合统计"},
    {"teacher_day_spread", "教师各日课时分布"},
    {"teacher_period_spread", "教师各时课时分布"},
    {"change_password", "修改密码"},
    {"archives", "排课存档管理"},
    {"about", "关于"},
    {"message", "留言"},
    {"open_task", "打开任务"},
    {"new_task", "新建排课(Excel一键导入)"},
    {"schedule_custom", "自动排课（任意班级,自定义方式）"},
    {"unschedule_custom", "撤销排课（任意班级,自定义方式）"},
    {"class_tables", "班级分课表.."},
    {"teacher_tables", "教师分课表.."},
    {"room_tables", "场地分课表.."},
    {"print_all_classes", "班级课表（所有）"},
    {"print_chosen_classes", "班级课表（选择..）"},
    {"print_chosen_teachers", "教师课表（选择..）"},
    {"with_teachers", "课表输出是否包含教师"},
    {"export", "导出结果"},
};
