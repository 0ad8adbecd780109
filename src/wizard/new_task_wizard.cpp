/*
 * Implements the new-task dialog, which has two states. Before an import (CSP0) the workbook and
 * sheet can be picked and OK is disabled. After an import (CSP1) the source is locked, the sheet
 * tabs show and OK is enabled; ClearGrids is the only way back. A workbook is read once to list
 * its sheets and again on import, where every sheet is vetted before any grid is built. CreateTask
 * builds a fresh TNTKO, lets ValidateNewTask fill and check it, makes the task, stores it, and
 * keeps it in FNewInst until ShowNewTaskWizard takes it.
 */
#include "wizard/new_task_wizard.h"

#include "app/ui/command.h"
#include "app/ui/window_hooks.h"
#include "app/widgets/file_dialogs.h"
#include "core/calendar.h"
#include "core/course_books.h"
#include "core/fault.h"
#include "core/notifier.h"
#include "core/signin.h"
#include "core/text_utils.h"
#include "model/ntk/ntk.h"
#include "wizard/new_task_store.h"
#include "wizard/settings_panel.h"
#include "wizard/sheet_grid.h"
#include "xls/workbook_reader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pk::wizard {

namespace {

// Title shared by most of the dialog's messages.
const QString k提示 = QStringLiteral("提示");

// Moving focus to the field in question lets the user correct it at once. A null focus leaves
// focus where it is.
void inform(QWidget *focus, const QString &text)
{
    notifier().information(k提示, text);
    if (focus)
        focus->setFocus();
}

void sayCannotRead(const QString &reason) { notifier().error(k提示, QStringLiteral("无法读取该XLS文件:") + reason); }

// A workbook, or false with the reason shown in the system's words.
bool readWorkbookOrSay(const QString &fileName, xls::Workbook &wb)
{
    xls::Error error;
    QString reason;
    // Two failures share one path: the reader's own error, or a workbook with no sheets. A true
    // result therefore always comes with at least one sheet, which SelectXlsFile relies on when it
    // selects index 0.
    if (!xls::readWorkbookFile(fileName, wb, error))
        reason = error.message;
    else if (wb.sheets.isEmpty())
        reason = QStringLiteral("工作簿中没有工作表");
    if (reason.isEmpty())
        return true;
    sayCannotRead(reason);
    return false;
}

} // namespace

TfmNewTask::TfmNewTask(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("新建排课任务"));
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    auto *layout = new QVBoxLayout(this);

    // 1. The import bar.
    auto *bar = new QHBoxLayout();
    // The file and sheet pickers share one panel so that CSP0 and CSP1 can enable or disable them
    // together.
    plImportSource = new QWidget(this);
    auto *source = new QHBoxLayout(plImportSource);
    source->setContentsMargins(0, 0, 0, 0);
    source->addWidget(new QLabel(QStringLiteral("选择XLS文件"), plImportSource));
    edXLSFile = new TButtonEdit(plImportSource);
    edXLSFile->Edit()->setToolTip(QStringLiteral("①选择排课设置所在的XLS文件(Excel97-2003格式)"));
    // TButtonEdit calls OnOpen both from its button and from a double click on its read-only text.
    edXLSFile->OnOpen = [this] { ChooseXlsFile(); };
    source->addWidget(edXLSFile, 2);
    source->addWidget(new QLabel(QStringLiteral("选择工作表"), plImportSource));
    edXlsSheet = new QComboBox(plImportSource);
    edXlsSheet->setToolTip(QStringLiteral("②选择排课总体规划所在的具体工作表Sheet"));
    // Stays disabled until a workbook is read. SelectXlsFile enables it only when there is more
    // than one sheet to choose from.
    edXlsSheet->setEnabled(false);
    source->addWidget(edXlsSheet, 1);
    bar->addWidget(plImportSource, 1);
    BtnImport = new QPushButton(QStringLiteral("导入总体规划"), this);
    BtnClear = new QPushButton(QStringLiteral("清空"), this);
    bar->addWidget(BtnImport);
    bar->addWidget(BtnClear);
    layout->addLayout(bar);

    // 2. The grid area: a picture until a workbook is imported.
    Image1 = new QLabel(this);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setText(QStringLiteral("请选择排课设置所在的XLS文件及其总体规划工作表，然后导入"));
    Image1->setMinimumHeight(180);
    layout->addWidget(Image1, 1);
    pg = new QTabWidget(this);
    // One tab per sheet kind, in NTKSheetInfos order. Later code indexes FTabs and the tab widget
    // by int(kind), so this order has to match the kinds' values.
    for (const TNTKSheetInfo &info : NTKSheetInfos()) {
        auto *tab = new QWidget(pg);
        auto *tabLayout = new QVBoxLayout(tab);
        tabLayout->setContentsMargins(0, 0, 0, 0);
        if (info.Kind == TNTKSheetKind::班级指定时间预排课)
            tabLayout->addWidget(new QLabel(QStringLiteral("本表仅作检查，其中的预排课不会写入新任务。"), tab));
        pg->addTab(tab, info.TabCaption);
        FTabs.append(tab);
    }
    layout->addWidget(pg, 1);

    // 3. The settings.
    Settings = new TWizardSettingsPanel(this);
    layout->addWidget(Settings);

    // 4. The foot bar.
    auto *foot = new QHBoxLayout();
    foot->addWidget(new QLabel(QStringLiteral("任务命名"), this));
    edInstNameNative = new QLineEdit(this);
    // The name takes the foot bar's free width: a suggested name spells out
    // the school and the whole calendar.
    foot->addWidget(edInstNameNative, 1);
    rd网络存储 = new QRadioButton(QStringLiteral("云存储"), this);
    rd本地存储 = new QRadioButton(QStringLiteral("本地存储"), this);
    foot->addWidget(rd网络存储);
    foot->addWidget(rd本地存储);
    ckImmedAutoPKAfter = new QCheckBox(QStringLiteral("立即尝试自动排课"), this);
    // Overwritten below by the account's own preference.
    ckImmedAutoPKAfter->setChecked(true);
    foot->addWidget(ckImmedAutoPKAfter);
    BtnOK = new QPushButton(QStringLiteral("创建排课任务"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    foot->addWidget(BtnOK);
    foot->addWidget(btnCancel);
    layout->addLayout(foot);

    // Import and ClearGrids run inside RunCommand, which receives whatever ImportWorkbook
    // rethrows. CreateTask reports its own failures.
    connect(BtnImport, &QPushButton::clicked, this, [this] { RunCommand([this] { Import(); }); });
    connect(BtnClear, &QPushButton::clicked, this, [this] { RunCommand([this] { ClearGrids(); }); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { CreateTask(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Any typed edit ends automatic naming for good. Leaving the field strips the characters a
    // name may not hold.
    connect(edInstNameNative, &QLineEdit::textEdited, this, [this] { FAutoInstNameNative = false; });
    connect(edInstNameNative, &QLineEdit::editingFinished, this, [this] { StripTaskName(); });

    // The account's choices.
    const TClientUser &user = signInState().ClientUser;
    ckImmedAutoPKAfter->setChecked(user.ImmedAutoPKAfterNewTask);
    // '☉' lets the account store in either place, and only then are the radio buttons shown and
    // consulted; otherwise 存储位置() returns the account's own place. A default that matches neither
    // button leaves both unchecked.
    const bool both = user.存储位置 == u'☉';
    rd网络存储->setVisible(both);
    rd本地存储->setVisible(both);
    if (both) {
        rd网络存储->setChecked(user.默认存储位置 == u'网');
        rd本地存储->setChecked(user.默认存储位置 == u'地');
    } else {
        edInstNameNative->setMinimumWidth(332);
    }

    // A fixed border: the grids scroll within the window.
    setFixedSize(774, 487);
    // Start in the before-import state.
    CSP0();
}

TfmNewTask::~TfmNewTask()
{
    // A task that was made but not handed out goes while it is current.
    if (FNewInst) {
        ScopedCurrentTask current(FNewInst.get());
        FNewInst.reset();
    }
}

// Before-import state: the source and Import are enabled, Clear and OK are disabled, and the
// picture is shown in place of the tabs.
void TfmNewTask::CSP0()
{
    plImportSource->setEnabled(true);
    BtnImport->setEnabled(true);
    BtnClear->setEnabled(false);
    BtnOK->setEnabled(false);
    btnCancel->setEnabled(true);
    Image1->show();
    pg->hide();
}

// After-import state: the source is locked so that the grids stay tied to the imported file, and
// only Clear reopens it.
void TfmNewTask::CSP1()
{
    plImportSource->setEnabled(false);
    BtnImport->setEnabled(false);
    BtnClear->setEnabled(true);
    BtnOK->setEnabled(true);
    btnCancel->setEnabled(true);
    Image1->hide();
    pg->show();
}

QString TfmNewTask::SelectedXLSFileName() const { return edXLSFile->text(); }

QString TfmNewTask::SelectedXLSSheetName() const { return edXlsSheet->currentText(); }

QChar TfmNewTask::存储位置() const
{
    const QChar place = signInState().ClientUser.存储位置;
    if (place != u'☉')
        return place;
    if (rd网络存储->isChecked())
        return u'网';
    if (rd本地存储->isChecked())
        return u'地';
    // Reached only by a dual-place account with neither button checked. CreateTask calls this
    // inside its try block.
    pk::raise("TfmNewTask.get存储位置");
}

void TfmNewTask::ChooseXlsFile()
{
    QString fileName;
    // The dialog opens in the application's folder. Cancelling it changes nothing.
    if (SelectOpenFile(this, QStringLiteral("请选择Excel名单文件(97-2003格式)"), QStringLiteral("Excel97-2003(*.xls)|*.xls;*.XLS"),
                       fileName, QCoreApplication::applicationDirPath()))
        SelectXlsFile(fileName);
}

void TfmNewTask::SelectXlsFile(const QString &fileName)
{
    // Picking the same file again keeps the current sheet choice. A file that cannot be read
    // leaves the previous file, sheet list and name in place.
    if (fileName == FXlsFile)
        return;
    xls::Workbook wb;
    if (!readWorkbookOrSay(fileName, wb))
        return;
    FXlsFile = fileName;
    edXLSFile->setText(fileName);
    edXlsSheet->clear();
    edXlsSheet->addItems(wb.sheetNames());
    edXlsSheet->setEnabled(wb.sheets.size() > 1);
    edXlsSheet->setCurrentIndex(0);
    // Suggests a name from the file unless the user has typed one.
    AutoTaskName();
}

void TfmNewTask::AutoTaskName()
{
    if (!FAutoInstNameNative)
        return;
    // The suggestion is the file name without its last extension, reduced to the characters a task
    // name may hold.
    ShowTaskName(FXlsFile.isEmpty() ? QString() : StripToNameChars(QFileInfo(FXlsFile).completeBaseName()));
}

void TfmNewTask::StripTaskName()
{
    const QString stripped = StripToNameChars(edInstNameNative->text());
    if (stripped != edInstNameNative->text())
        ShowTaskName(stripped);
}

void TfmNewTask::ShowTaskName(const QString &name)
{
    edInstNameNative->setText(name);
    // A long name shows its start, where the school and the year stand.
    edInstNameNative->setCursorPosition(0);
}

void TfmNewTask::Import()
{
    // The file and sheet are checked before the reread, so an empty choice never reaches the
    // reader.
    if (FXlsFile.isEmpty()) {
        inform(nullptr, QStringLiteral("请选择要导入的XLS文件!"));
        return;
    }
    const QString chosen = SelectedXLSSheetName();
    if (chosen.isEmpty()) {
        inform(nullptr, QStringLiteral("请选择具体工作表格"));
        return;
    }
    // The file is read again: it may have been edited since it was chosen.
    xls::Workbook wb;
    if (!readWorkbookOrSay(FXlsFile, wb))
        return;
    ImportWorkbook(wb);
}

void TfmNewTask::ImportWorkbook(const xls::Workbook &wb)
{
    const QString chosen = SelectedXLSSheetName();
    // The chosen name is looked up again in this fresh reading, so a sheet renamed or deleted
    // since it was listed is reported by name.
    const xls::Sheet *plan = wb.sheet(chosen);
    if (!plan) {
        sayCannotRead(QStringLiteral("工作簿中没有工作表“") + chosen + QStringLiteral("”"));
        return;
    }
    // ClearGrids also returns the dialog to CSP0, so any early return below leaves it in the
    // before-import state.
    ClearGrids();
    // Every sheet is looked at before any grid is made, so that a refused
    // workbook leaves none behind.
    QList<std::pair<TNTKSheetKind, const xls::Sheet *>> sheets;
    for (const TNTKSheetInfo &info : NTKSheetInfos()) {
        // Kinds without a workbook name take the chosen sheet. The others are found by their fixed
        // names; a missing one is skipped, which leaves its tab hidden.
        const xls::Sheet *sheet = info.WorkbookName.isEmpty() ? plan : wb.sheet(info.WorkbookName);
        if (!sheet)
            continue;
        // The reader keeps everything inside the format's sheet; anything
        // else is a damaged workbook.
        if (!sheet->insideFormat()) {
            sayCannotRead(xls::Error::make(xls::ErrorKind::Corrupt).message);
            return;
        }
        if (!TNTKGrid::Fits(info.Kind, *sheet)) {
            const xls::CellRange shown = sheet->shownRange();
            notifier().error(k提示, QStringLiteral("工作表“%1”的内容延伸到第%2行、第%3列，远超排课所需，无法导入！"
                                                   "请在Excel中删除多余的内容或取消过大的合并单元格后重新导入。")
                                        .arg(sheet->name, QString::number(shown.lastRow + 1),
                                             SSGColToXLSColTitle(shown.lastCol + 1)));
            return;
        }
        sheets.append({info.Kind, sheet});
    }
    try {
        for (const auto &[kind, sheet] : sheets) {
            QWidget *tab = FTabs[int(kind)];
            auto *grid = new TNTKGrid(kind, tab);
            FGrids.insert(kind, grid); // from here on ClearGrids removes it
            tab->layout()->addWidget(grid);
            grid->ImportSheet(*sheet);
            // Called after each filled grid, inside the try, so a fault raised there by a derived
            // class also clears every grid.
            SheetImported(kind);
        }
    } catch (...) {
        // An internal fault or a lack of memory is not the workbook's: no
        // grid stays half-built, and the fault goes on to the command's
        // handling, which names it.
        ClearGrids();
        throw;
    }
    const bool several = FGrids.size() > 1;
    // Tab 0 always stays visible; any other tab shows only when its sheet was found. With a single
    // grid the tab bar is hidden.
    for (int i = 0; i < FTabs.size(); ++i)
        pg->setTabVisible(i, i == 0 || FGrids.contains(TNTKSheetKind(i)));
    pg->tabBar()->setVisible(several);
    pg->setCurrentIndex(0);
    CSP1();
    // Settings are guessed only after a successful import, and the panel changes only the fields
    // the user has not set by hand.
    Settings->GuessSettingsFromFileName(QFileInfo(FXlsFile).completeBaseName());
}

// Hides every tab, deletes the grids (which also takes them out of their tabs' layouts) and
// returns to CSP0. With no grids it only resets the state.
void TfmNewTask::ClearGrids()
{
    for (int i = 0; i < FTabs.size(); ++i)
        pg->setTabVisible(i, false);
    qDeleteAll(FGrids);
    FGrids.clear();
    CSP0();
}

// A missing grid gets the kind's MissingText. Otherwise a passing check restores the tab that was
// shown, while a failing one leaves its own sheet in front and focuses the grid again after the
// message.
bool TfmNewTask::CheckTheGrid(TNTKSheetKind kind, TNTKO &model)
{
    TNTKGrid *grid = Grid(kind);
    if (!grid) {
        notifier().information(QStringLiteral("错误"), NTKSheetInfoOf(kind).MissingText);
        return false;
    }
    // The sheet is shown while it is checked, so that a refusal's message
    // stands over the sheet it names, with the offending cell focused.
    QWidget *shown = pg->currentWidget();
    pg->setCurrentWidget(FTabs[int(kind)]);
    grid->setFocus();
    if (grid->CheckNTK(model)) {
        pg->setCurrentWidget(shown);
        return true;
    }
    grid->setFocus();
    return false;
}

// The steps run in order and stop at the first failure, leaving the model partly filled.
// CreateTask then drops it, since every attempt builds a new one.
bool TfmNewTask::ValidateNewTask(TNTKO &model)
{
    TWizardSettingsPanel &s = *Settings;
    TTimaking &t = model.Timaking;

    // 1. School kind.
    const std::optional<TSchoolKind> kind = s.SchoolKind();
    if (!kind) {
        inform(s.ed学校类型, QStringLiteral("请在本窗口下方设定本次排课所针对的学校类型"));
        return false;
    }
    model.SchoolKind = *kind;

    // 2. Periods of the day parts.
    const std::array<int, 4> counts = s.Counts();
    int total = 0;
    for (int part = 0; part < 4; ++part) {
        const TDayPart &dp = DayParts()[size_t(part)];
        // Each part has its own range and the whole day has kMaxDayHours. Both are checked before
        // any count is written to the model.
        if (counts[size_t(part)] < dp.BoundMin || counts[size_t(part)] > dp.BoundMax) {
            notifier().error(QString(), dp.Title + QStringLiteral("节数过多或过少!"));
            return false;
        }
        total += counts[size_t(part)];
    }
    if (total > kMaxDayHours) {
        notifier().error(QString(), QStringLiteral("一天节数过多!"));
        return false;
    }
    // Parts 1 and 2 are the morning and afternoon counts that the good-period checks below use;
    // part 0 comes before the first morning period.
    t.Decide一天节数MAPN(counts[0], counts[1], counts[2], counts[3]);
    const TStageCounts stages = s.Stages();

    // 3. Make-up half-days.
    t.DecideDAP正补表By补课日次(MakeUpDaysFromText(s.ed补课日次->text(), s.DayIDs()));

    // 4. Rest time.
    const QString rest = s.ed公休时间->text();
    // k待定 is the field's initial text, so a rest time that was never set is refused.
    if (rest.isEmpty() || rest == k待定) {
        inform(s.ed公休时间, QStringLiteral("请正确设定全校公休时间!"));
        return false;
    }
    // The rest cells come from the panel's table, not from the overview text shown in the field.
    t.DecideDH作息表By公休时间(s.RestTable().Get息时DHArray());

    // 5. Long breaks.
    TArrayEx<std::int8_t> gaps;
    for (const QString &item : FieldItems(s.ed大课间->text())) {
        int gap = -1;
        // Each item becomes one gap index against the current stages, and the first bad item stops
        // the check.
        if (!LongBreakGap(item, stages, gap)) {
            inform(s.ed大课间->Edit(), QStringLiteral("请正确设置大课间!"));
            return false;
        }
        gaps.Append(std::int8_t(gap));
    }
    t.Decide大间(gaps);

    // 6. Good and best periods, counted from the first morning period.
    TArrayEx<std::int8_t> good, best;
    for (const QString &item : FieldItems(s.ed好及最好节次->text())) {
        int n = 0, grade = 0;
        if (!ParseGoodPeriod(item, counts[1], counts[2], n, grade)) {
            inform(s.ed好及最好节次->Edit(), QStringLiteral("请正确设置教学效果好(最好)的节次!"));
            return false;
        }
        // A good period n becomes an index from the start of the day. For example, with counts[0]
        // = 1 and n = 3, the index is 1 + 3 - 1 = 3. Best periods are also listed as good.
        good.Append(std::int8_t(counts[0] + n - 1));
        if (grade == 2)
            best.Append(std::int8_t(counts[0] + n - 1));
    }
    t.Decide好节次(good);
    t.Decide最好节次(best);

    // 7. Periods all teachers dislike.
    TArrayEx<std::int8_t> disliked;
    for (const QString &item : FieldItems(s.ed同嫌节次->text())) {
        int h = -1;
        // An item must parse against the stages and fall inside the day, from 0 to total - 1.
        if (!THour::CheckUIString节序(stages, item, h) || h < 0 || h >= total) {
            notifier().error(k提示, QStringLiteral("请正确填写教师都嫌弃的节次"));
            s.ed同嫌节次->Edit()->setFocus();
            return false;
        }
        disliked.Append(std::int8_t(h));
    }
    t.FHIndexs师同嫌 = disliked;

    // 8. The school kind's defaults; its course-name book must be there
    // before any course is read.
    const TSchoolKindAbout &about = signInState().ClientUser.SchoolKindAbout(*kind);
    if (!UcBookOfSchoolKind(*kind)) {
        notifier().error(k提示, QStringLiteral("当前账户缺少学校类型“") + TSchoolKindHelper::ToName(*kind)
                                    + QStringLiteral("”所用的科目名称库“") + about.UcBook
                                    + QStringLiteral("”，无法识别科目，请联系服务提供方！"));
        return false;
    }
    model.Decide常规节连模式(about.常规节连模式);
    model.班维权重 = about.班维权重;
    model.师维权重 = about.师维权重;
    model.资维权重 = about.资维权重;
    model.补QECSetting = about.补QECSetting;
    model.早QECSetting = about.早QECSetting;
    model.晚QECSetting = about.晚QECSetting;

    // 9. The sheets, the overall plan first.
    for (const TNTKSheetInfo &info : NTKSheetInfos())
        if ((info.Kind == TNTKSheetKind::总体规划 || Grid(info.Kind)) && !CheckTheGrid(info.Kind, model))
            return false;

    // 10. The task's name.
    if (edInstNameNative->text().isEmpty()) {
        inform(edInstNameNative, QStringLiteral("请正确填写本次任务名称!"));
        return false;
    }
    return true;
}

bool TfmNewTask::CreateTask()
{
    // Strip first so that the name validated and stored is the one shown in the field.
    StripTaskName();
    // Remembered so that the current task can be restored whenever the made task is dropped.
    TInstBase *previous = currentTask();
    try {
        // A fresh model for each attempt means a failed validation leaves nothing to undo.
        auto model = std::make_unique<TNTKO>(Settings->WeekCode(), Settings->Days(), Settings->DayIDs(),
                                             Settings->DayTitles());
        if (!ValidateNewTask(*model))
            return false;
        std::unique_ptr<TInst> inst;
        try {
            // The new task becomes current while it is built and kept. A throw here restores the
            // old one before the outer handler reports it.
            inst = TInst::CreateNTK(存储位置(), *model);
        } catch (...) {
            // The half-built task is gone; the task that was current is again.
            setCurrentTask(previous);
            throw;
        }
        const QString name = edInstNameNative->text();
        TStoredTask stored;
        bool ok = false;
        if (inst->F存储位置 == u'网') {
            ok = SaveNewTaskCloud(*inst, name, stored);
        } else {
            QString reason;
            ok = SaveNewTaskLocal(*inst, name, stored, reason);
            // Only the local save needs its reason shown here; the cloud save shows its own
            // messages.
            if (!ok)
                notifier().error(k提示, QStringLiteral("新任务未能保存到本地:") + reason);
        }
        if (!ok) {
            // Made current while it is destroyed, as in the destructor, and then the earlier task
            // returns.
            setCurrentTask(inst.get());
            inst.reset();
            setCurrentTask(previous);
            return false;
        }
        // The stored identifier and name replace whatever the task had, so the kept task matches
        // what was saved.
        inst->FCTID = stored.CTID;
        inst->FName = stored.Name;
        // Kept, and still current, until ShowNewTaskWizard takes it; otherwise the destructor
        // discards it.
        FNewInst = std::move(inst);
    } catch (const std::exception &e) {
        // Restore only if a made task changed the current one and none was kept.
        if (currentTask() != previous && !FNewInst)
            setCurrentTask(previous);
        notifier().error(QString(), QString::fromUtf8(e.what()));
        return false;
    }
    // Reached only after storing, so an Accepted result always means FNewInst is set.
    accept();
    return true;
}

bool ShowNewTaskWizard(QWidget *owner, std::unique_ptr<TInst> &newInst, bool &immedAutoPK)
{
    // The dialog lives on the stack, so the auto-scheduling box is read before the dialog is
    // destroyed.
    TfmNewTask wizard(owner);
    if (wizard.exec() != QDialog::Accepted)
        return false;
    newInst = wizard.TakeNewInst();
    immedAutoPK = wizard.ckImmedAutoPKAfter->isChecked();
    // Cancelling or closing the window gives false and leaves newInst untouched.
    return newInst != nullptr;
}

void RegisterWizardWindows() { windowHooks().ShowNewTaskWizard = ShowNewTaskWizard; }

} // namespace pk::wizard
