#pragma once

// The new-task wizard: pick the workbook and the overall-plan sheet, import
// it (every sheet the wizard knows lands in a grid on its tab), set the
// school kind and the week, name the task and create it. The task is built
// from a fresh new-task model on every attempt and stored locally or in the
// cloud before the window closes.

#include "model/inst.h"
#include "model/ntk/ntk_sheets.h"

#include <QDialog>
#include <QMap>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace pk {
class TNTKO;
namespace xls {
class Workbook;
}
} // namespace pk

namespace pk::wizard {

class TButtonEdit;
class TNTKGrid;
class TWizardSettingsPanel;

class TfmNewTask : public QDialog {
public:
    explicit TfmNewTask(QWidget *owner);
    ~TfmNewTask() override;

    // --- the user's commands
    // A workbook picked in the open dialog.
    void SelectXlsFile(const QString &fileName);
    // "导入总体规划": reads the chosen workbook again and imports it.
    void Import();
    // Imports a workbook already read, the chosen sheet as the overall plan.
    // A sheet outside the format is shown as a damaged workbook, one too
    // large for a grid is refused by name; either leaves no grid. An
    // internal fault removes the grids made so far and goes on to the caller.
    void ImportWorkbook(const xls::Workbook &wb);
    // "清空".
    void ClearGrids();
    // "创建排课任务": true when a task was made and stored (the window then
    // closes with OK).
    bool CreateTask();

    // The checks before the task is built, each filling the model.
    bool ValidateNewTask(TNTKO &model);

    QString SelectedXLSFileName() const;
    QString SelectedXLSSheetName() const;
    // '地' or '网': the account's place, or the one the user chose.
    QChar 存储位置() const;
    TNTKGrid *Grid(TNTKSheetKind kind) const { return FGrids.value(kind); }
    std::unique_ptr<TInst> TakeNewInst() { return std::move(FNewInst); }
    bool Imported() const { return !FGrids.isEmpty(); }

    QWidget *plImportSource;
    TButtonEdit *edXLSFile;
    QComboBox *edXlsSheet;
    QPushButton *BtnImport;
    QPushButton *BtnClear;
    QLabel *Image1;
    QTabWidget *pg;
    QList<QWidget *> FTabs; // in the sheets' order
    TWizardSettingsPanel *Settings;
    QLineEdit *edInstNameNative;
    QRadioButton *rd网络存储;
    QRadioButton *rd本地存储;
    QCheckBox *ckImmedAutoPKAfter;
    QPushButton *BtnOK;
    QPushButton *btnCancel;

    // The task name follows the workbook's name until the user types one.
    bool FAutoInstNameNative = true;

protected:
    // Each sheet as it lands in its grid; a fault here goes as one met while
    // filling the grid.
    virtual void SheetImported(TNTKSheetKind) {}

private:
    void CSP0();
    void CSP1();
    void ChooseXlsFile();
    void AutoTaskName();
    void StripTaskName();
    void ShowTaskName(const QString &name);
    bool CheckTheGrid(TNTKSheetKind kind, TNTKO &model);

    std::unique_ptr<TInst> FNewInst;
    QMap<TNTKSheetKind, TNTKGrid *> FGrids;
    QString FXlsFile;
};

// Shows the wizard modally. True when a task was made and stored: the new
// task (current now) and whether to schedule it at once come back.
bool ShowNewTaskWizard(QWidget *owner, std::unique_ptr<TInst> &newInst, bool &immedAutoPK);

// Puts the wizard in the main window's hooks (its "新建任务" command and the
// welcome page's link).
void RegisterWizardWindows();

} // namespace pk::wizard
