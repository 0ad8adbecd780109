#pragma once

#include "core/enums.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace pk {

class TBanGroup;
class TInst;
class TObject;
class TParket;
class TMainForm;
class TStudioTabBase;
class TTeacherGroup;

// The windows of the layers above the shell (wizard, editors, constraints,
// reports, studio), as the main window opens them. The main window never
// includes those layers: each layer fills its hooks once at start, before the
// main window is created, in a register function that the program's main
// calls (for example RegisterStudioWindows()). A menu entry whose hook is
// empty is disabled. Every hook runs its window modally with the main window
// as owner, as the named routine of its layer does.
//
// Tests fill hooks with doubles under ScopedWindowHooks.
struct TWindowHooks {
    using Show = std::function<void(QWidget *owner)>;

    // The per-task page of the main window. Without it a task is shown on a
    // plain TStudioTabBase page.
    std::function<TStudioTabBase *(std::unique_ptr<TInst> inst)> CreateStudioTab;

    // New-task wizard: true, the built (and current) task and whether to
    // schedule it at once on OK.
    std::function<bool(QWidget *owner, std::unique_ptr<TInst> &task, bool &scheduleAtOnce)> ShowNewTaskWizard;

    // Element and teaching-plan editors.
    Show ShowCourses, ShowBans, ShowBanGroups, ShowTeachers, ShowTeacherGroups, ShowReses, ShowXPatts;
    std::function<void(QWidget *owner, int banIndex)> ShowBanCourses;
    // Scope dialogs: the chosen lessons (and the mode: whether lessons outside
    // them may be moved aside) on OK.
    std::function<bool(QWidget *owner, QList<TParket *> &parkets, bool &mode)> ShowPKDeskForAutoPK;
    std::function<bool(QWidget *owner, QList<TParket *> &parkets)> ShowPKDeskForUndoPK;
    // Single-choice picker over the classes, teachers or rooms of the task.
    std::function<bool(QWidget *owner, const QString &title, TDim dim, TObject *&chosen, TObject *preselected,
                       TFormKind kind)>
        ShowCBTRSelect1;
    // One-line text dialog; mask is 0 for plain text. Without it the shell
    // asks with a standard input dialog.
    std::function<bool(QWidget *owner, const QString &prompt, QString &text, QChar mask, bool allowEmpty)>
        ShowStringForm;

    // Constraint and rule editors.
    std::function<void(QWidget *owner, TDim dim, TObject *master)> Show不排表;
    std::function<void(QWidget *owner, TObject *banOrGroup)> Show指定时间不排节连;
    std::function<void(QWidget *owner, TDim dim)> ShowPreschedule;
    Show ShowBistsCustom, ShowTistsCustom, ShowBistls, ShowTmxs, ShowCombinedClasses, ShowRuleTuning;

    // Reports, export and statistics.
    std::function<bool(QWidget *owner, const QString &fileName)> ExportTimetablesToXls;
    Show PrintAllClassTimetables, PrintChosenClassTimetables, PrintAllTeacherTimetables,
        PrintChosenTeacherTimetables;
    std::function<void(QWidget *owner, TBanGroup *group)> PrintClassGroupTimetables;
    std::function<void(QWidget *owner, TTeacherGroup *group)> PrintTeacherGroupTimetables;
    std::function<void(QWidget *owner, int busy)> ShowTeacherFreeBusyQuery;
    Show ShowTeacherLessonStats, ShowTeacherDayDistribution, ShowTeacherPeriodDistribution;
};

// The process-wide hooks.
TWindowHooks &windowHooks();

// Puts other hooks in place for one scope (tests).
class ScopedWindowHooks {
public:
    explicit ScopedWindowHooks(TWindowHooks hooks);
    ~ScopedWindowHooks();
    ScopedWindowHooks(const ScopedWindowHooks &) = delete;
    ScopedWindowHooks &operator=(const ScopedWindowHooks &) = delete;

private:
    TWindowHooks m_previous;
};

} // namespace pk
