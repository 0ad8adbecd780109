#pragma once

#include "app/ui/studio_tab_base.h"
#include "engine/drive/sow_schedule.h"

#include <QJsonObject>
#include <QList>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QTabWidget;
class QTextBrowser;
class QTimer;
class QToolButton;

namespace pk {

class TInst;
class TParket;
class TWindowProgressSink;

// The program's only main window: one page per open task, a welcome page
// while none is open, and every user command. Commands run through
// RunCommand, messages go through the notifier, and the windows of the
// layers above the shell are reached through windowHooks(). Its header and
// menus are built in main_window_menus.cpp, its task commands live in
// main_window_tasks.cpp.
class TMainForm : public QMainWindow {
public:
    explicit TMainForm(QWidget *parent = nullptr);
    // Signs the user out of the service when one is signed in.
    ~TMainForm() override;

    // ---- guards: each shows its message and answers false on a refusal
    bool CheckInstPresent();
    bool CheckInstNotLSTZ();
    bool CheckInstLiving();
    // Builds the run-time state after validation when it is missing.
    bool EnsureInstScened();
    // The editor guard: present and living; masks the page and tears the
    // run-time state down.
    bool PrepareInstForEditing();

    // ---- commands
    // The automatic run on the current task, the window disabled while it
    // lasts; a warning when lessons are left waiting.
    bool TryDoPK(const TScheduleRequest &request);
    // Withdraws the called lessons. With askWhenAll, a withdrawal that would
    // leave the timetable empty asks first (否 preset).
    bool TryUnPK(const QList<TParket *> &called, bool askWhenAll = false);
    bool TryNewTask();
    void OpenTask();
    void AdjustTask();
    bool SaveTask();
    void CopyTask();
    // Closes the active page, offering to save unsaved changes first; false
    // when the page stays (its save failed or the user chose 取消).
    bool CloseCurrentTask();
    void ChangePassword();
    void LeaveWord();
    void ExportResults();
    void TuneRules();
    void TryGoView(T表式 style, TDim dim);
    void DimButtonClicked(TDim dim);
    void OpenRawTask();
    void SaveRawTask();
    void ShowAbout();
    void OpenQQChat();
    // `班` when 班级课表 is down, `师` for 教师课表, `资` for 场地课表, else `时`.
    TDim DIM() const;
    // Presses the timetable button of a dimension (the others go up).
    void PressDimButton(TDim dim);

    // ---- pages
    // Shows a task on a new, active page (the studio's when registered).
    TStudioTabBase *ShowTask(std::unique_ptr<TInst> inst);
    // Builds a task read from an archive (an adjustment over it when asked),
    // validates it and shows it: a task that fails validation opens masked.
    void OpenArchivedTask(const QJsonObject &json, QChar place, bool living, const QString &name,
                          const QString &CTID, bool adjust);
    bool CloseTab(TStudioTabBase *tab);
    // Closes every page; false when one stays.
    bool CloseAllTasks();

    // ---- sign-in
    void DoAfterUserLogin();
    void DoBeforeUserLogout();
    // Brand labels and buttons, administrator items, partner branding.
    void ApplyBrand();

    // ---- parts, for the program and its tests
    QTabWidget *Pages() const { return m_pages; }
    QTextBrowser *Browser() const { return m_browser; }
    // A tool button or a menu item by its caption.
    QToolButton *Button(const QString &caption) const;
    QAction *Action(const QString &caption) const;
    QLabel *Label(const QString &name) const;
    // Enables and disables the commands after their hooks and the state.
    void UpdateCommands();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Whether the called lessons hold every placed lesson of the task (and
    // one is placed at all).
    static bool takesEveryPlacedLesson(const TInst &inst, const QList<TParket *> &called);
    void buildHeader();
    struct MenuEntry;
    void buildMenus();
    QAction *entry(QMenu *menu, const MenuEntry &e);
    QMenu *menuOf(const std::vector<MenuEntry> &entries);
    QMenu *buildTaskMenu();
    QMenu *buildSettingsMenu();
    QMenu *buildSchedulingMenu();
    QMenu *buildViewMenu();
    QMenu *buildQueryMenu();
    QMenu *buildSystemMenu();
    QMenu *buildPrintMenu();
    void fillGroupReportMenu(TDim dim);
    void buildServiceLabels();
    void buildFooter();
    void loadWelcomePage();
    // Widens the window, not past the screen, until the header shows whole.
    void fitHeader();
    QAction *command(QMenu *menu, const QString &caption, const std::function<void()> &run,
                     const std::function<bool()> &available = {});
    QToolButton *toolButton(const QString &caption, QAction *action = nullptr, QMenu *menu = nullptr);
    void onPageChanged(int index);
    void syncCurrentToPage();
    void CSPInstNone();
    void CSPInstCertain();
    bool askText(const QString &prompt, QString &text, QChar mask, bool allowEmpty);
    bool pickMaster(const QString &title, TDim dim, TObject *&chosen, TObject *preselected);
    void warnWhenLessonsWait();

    TStudioTabBase *currentTab() const;
    TInst *currentTask() const;

    QTabWidget *m_pages = nullptr;
    QTextBrowser *m_browser = nullptr;
    QHBoxLayout *m_headerRow = nullptr;
    QList<QToolButton *> m_buttons;
    QList<QAction *> m_actions;
    std::vector<std::pair<QAction *, std::function<bool()>>> m_availability;
    QList<QAction *> m_adminActions;
    QToolButton *m_dimButtons[3] = {};
    QToolButton *m_autoButton = nullptr;
    QToolButton *m_fenbanButton = nullptr;
    QMenu *m_classGroupMenu = nullptr;
    QMenu *m_teacherGroupMenu = nullptr;
    QMenu *m_qqMenu = nullptr;
    QTimer *m_blink = nullptr;
    bool m_keepMaximized = false;
    std::unique_ptr<TWindowProgressSink> m_progress;
};

// The main window while one exists.
TMainForm *mainForm();

} // namespace pk
