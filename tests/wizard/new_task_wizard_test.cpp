// The new-task wizard window offscreen: choosing and importing a workbook,
// the checks before a task is made, and storing it locally or in the cloud.
#include "app/archive_bytes.h"
#include "app/local_archives.h"
#include "app/ui/window_hooks.h"
#include "app/soap_client.h"
#include "core/calendar.h"
#include "core/signin.h"
#include "model/entities/grade.h"
#include "model/ntk/ntk.h"
#include "wizard/new_task_wizard.h"
#include "wizard/settings_panel.h"
#include "wizard/sheet_grid.h"
#include "xls/workbook_reader.h"
#include "xls/workbook_writer.h"

#include "../app/local_service.h"
#include "../editors/editors_test_support.h"
#include "../xls/merged_patch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidgetItem>
#include <QTemporaryDir>

using namespace pk;
using namespace pk::wizard;

namespace {

const pk::TSignInPayload &samplePayload()
{
    static const pk::TSignInPayload payload = pk::readSignInPayloadFile(QStringLiteral(PAIKE_SOURCE_DIR "/data/signin-payload.json"));
    return payload;
}

// The fixture workbook under a name that sets the calendar it needs: seven
// days, one early, four morning and three afternoon periods, weekend at rest.
const QString kPlanName = QStringLiteral("一中高中早1上4下3周六周日双休不分单双周");

class WizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        plan = QDir(dir.path()).filePath(kPlanName + QStringLiteral(".xls"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PAIKE_SOURCE_DIR "/tests/model/ntk/fixtures/xlwt_plan.xls"), plan));
        datas = QDir(dir.path()).filePath(QStringLiteral("datas"));
    }
    void TearDown() override { EXPECT_EQ(currentTask(), nullptr); }

    // A wizard with the fixture imported.
    std::unique_ptr<TfmNewTask> imported()
    {
        auto w = std::make_unique<TfmNewTask>(nullptr);
        w->SelectXlsFile(plan);
        w->Import();
        EXPECT_TRUE(w->Imported());
        return w;
    }

    QTemporaryDir dir;
    QString plan;
    QString datas;
    ScopedSignIn signIn{QStringLiteral("tester"), samplePayload()};
    ScopedLocalDataFolder folder{QDir(dir.path()).filePath(QStringLiteral("datas"))};
    Messages messages;
};

TEST_F(WizardTest, OpensEmptyWithTheAccountsChoices)
{
    TfmNewTask w(nullptr);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("新建排课任务"));
    EXPECT_FALSE(w.BtnOK->isEnabled());
    EXPECT_FALSE(w.BtnClear->isEnabled());
    EXPECT_TRUE(w.BtnImport->isEnabled());
    EXPECT_FALSE(w.Image1->isHidden());
    EXPECT_TRUE(w.pg->isHidden());
    // The sample account lists both places and proposes the local one.
    EXPECT_FALSE(w.rd网络存储->isHidden());
    EXPECT_TRUE(w.rd本地存储->isChecked());
    EXPECT_EQ(w.存储位置(), QChar(u'地'));
    EXPECT_TRUE(w.ckImmedAutoPKAfter->isChecked());
}

TEST_F(WizardTest, ChoosingAWorkbookListsItsSheetsAndNamesTheTask)
{
    TfmNewTask w(nullptr);
    w.SelectXlsFile(plan);
    EXPECT_EQ(w.SelectedXLSFileName(), plan);
    EXPECT_EQ(w.edXlsSheet->count(), 7);
    EXPECT_EQ(w.SelectedXLSSheetName(), QStringLiteral("总体规划"));
    EXPECT_TRUE(w.edXlsSheet->isEnabled());
    EXPECT_EQ(w.edInstNameNative->text(), kPlanName);
    // A name typed by the user is kept when another workbook is chosen.
    TypeInto(w.edInstNameNative, QStringLiteral("高一 (2)"));
    Q_EMIT w.edInstNameNative->editingFinished();
    EXPECT_EQ(w.edInstNameNative->text(), QStringLiteral("高一2"));
    w.SelectXlsFile(QStringLiteral(PAIKE_SOURCE_DIR "/tests/xls/fixtures/lo_formulas.xls"));
    EXPECT_EQ(w.edInstNameNative->text(), QStringLiteral("高一2"));
    EXPECT_EQ(messages.Count(), 0);
}

// The suggested task name spells out the school and the calendar; the field
// takes the foot bar's free width and shows the name's start, where the
// school stands: the fixture's name whole, a longer one from its first
// character, also after a typed name was stripped of its blanks.
TEST_F(WizardTest, TheTaskNameFieldShowsTheStartOfALongName)
{
    const QString longer = QStringLiteral("二零二五至二零二六学年第一学期") + kPlanName;
    const QString longerFile = QDir(dir.path()).filePath(longer + QStringLiteral(".xls"));
    ASSERT_TRUE(QFile::copy(plan, longerFile));
    TfmNewTask w(nullptr);
    w.show();
    QLineEdit *field = w.edInstNameNative;
    const auto expectStartShown = [field](const QString &name, bool whole) {
        EXPECT_EQ(field->text(), name);
        // Painted first: the field scrolls to its cursor while it paints.
        (void)field->grab();
        const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_EQ(field->cursorPosition(), 0);
        EXPECT_LT(cursor.x(), field->contentsRect().left() + 8) << name.toStdString();
        EXPECT_EQ(field->contentsRect().width() - 8 >= field->fontMetrics().horizontalAdvance(name), whole)
            << name.toStdString() << " in " << field->contentsRect().width();
    };
    for (const QString &file : {plan, longerFile}) {
        w.SelectXlsFile(file);
        QTest::mouseClick(w.BtnImport, Qt::LeftButton);
        ASSERT_TRUE(w.Imported());
        QApplication::processEvents();
        expectStartShown(QFileInfo(file).completeBaseName(), file == plan);
        w.ClearGrids();
    }
    TypeInto(field, longer + QStringLiteral(" (2)"));
    Q_EMIT field->editingFinished();
    expectStartShown(longer + QStringLiteral("2"), false);
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
}

TEST_F(WizardTest, AWorkbookThatCannotBeReadIsRefusedInTheSystemsWords)
{
    TfmNewTask w(nullptr);
    for (const char *file : {"/README.md", "/no-such-file.xls"}) {
        w.SelectXlsFile(QStringLiteral(PAIKE_SOURCE_DIR) + QString::fromUtf8(file));
        EXPECT_TRUE(messages.Last().startsWith(QStringLiteral("无法读取该XLS文件:"))) << messages.Last().toStdString();
        EXPECT_GT(messages.Last().size(), QStringLiteral("无法读取该XLS文件:").size());
    }
    EXPECT_TRUE(w.SelectedXLSFileName().isEmpty());
    w.Import();
    EXPECT_EQ(messages.Last(), QStringLiteral("请选择要导入的XLS文件!"));
    EXPECT_EQ(messages.LastCaption(), QStringLiteral("提示"));
    EXPECT_FALSE(w.Imported());
}

TEST_F(WizardTest, ImportingShowsEverySheetAndGuessesTheCalendar)
{
    auto w = imported();
    EXPECT_TRUE(w->BtnOK->isEnabled());
    EXPECT_FALSE(w->plImportSource->isEnabled());
    EXPECT_FALSE(w->pg->isHidden());
    EXPECT_FALSE(w->pg->tabBar()->isHidden());
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(w->pg->isTabVisible(i)) << i;
    EXPECT_EQ(w->pg->currentIndex(), 0);
    TNTKGrid *grid = w->Grid(TNTKSheetKind::总体规划);
    ASSERT_NE(grid, nullptr);
    // Merged header cells read as their range's text.
    EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("语文(语)"));
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("班级"));
    EXPECT_EQ(grid->item(2, 3)->text(), QStringLiteral("5"));
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("A"));
    const TWizardSettingsPanel &s = *w->Settings;
    EXPECT_EQ(s.ed学校类型->currentText(), QStringLiteral("高中"));
    EXPECT_EQ(s.Cycle(), TCycle::不分单双周);
    EXPECT_EQ(s.Counts(), (std::array<int, 4>{1, 4, 3, 0}));
    EXPECT_EQ(s.ed公休时间->text(), QStringLiteral("六,日"));

    w->ClearGrids();
    EXPECT_FALSE(w->Imported());
    EXPECT_FALSE(w->BtnOK->isEnabled());
    EXPECT_TRUE(w->pg->isHidden());
    // The settings stay.
    EXPECT_EQ(s.ed学校类型->currentText(), QStringLiteral("高中"));
}

TEST_F(WizardTest, AWorkbookWithThePlanAloneShowsNoTabs)
{
    TfmNewTask w(nullptr);
    w.SelectXlsFile(QStringLiteral(PAIKE_SOURCE_DIR "/tests/xls/fixtures/lo_formulas.xls"));
    w.Import();
    EXPECT_TRUE(w.pg->tabBar()->isHidden());
    EXPECT_EQ(w.pg->currentIndex(), 0);
}

TEST_F(WizardTest, GridsGrowToHoldTheWholeSheet)
{
    xls::Sheet sheet;
    sheet.cells.append(xls::Cell{0, 0, xls::CellType::Text, QStringLiteral("班级"), 0});
    sheet.cells.append(xls::Cell{2, 44, xls::CellType::Text, QStringLiteral("远"), 0});
    sheet.merged.append(xls::CellRange{0, 0, 2500, 0});
    TNTKGrid grid(TNTKSheetKind::总体规划, nullptr);
    grid.ImportSheet(sheet);
    EXPECT_EQ(grid.columnCount(), 45);
    EXPECT_EQ(grid.rowCount(), 2501);
    EXPECT_EQ(grid.Cells().Cell(45, 3), QStringLiteral("远"));
    EXPECT_EQ(grid.Cells().Cell(1, 2501), QStringLiteral("班级"));
    EXPECT_EQ(grid.horizontalHeaderItem(44)->text(), QStringLiteral("AS"));
}

// ---- A damaged workbook ------------------------------------------------------------------

// The plan's last header range K1:L1 (英语) reaching column 700, as a
// damaged file had it; the file keeps its name and so its calendar.
void widenLastHeader(const QString &plan)
{
    QFile f(plan);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray widened = xlstest::withMergedRange(f.readAll(), xls::CellRange{0, 10, 0, 11}, {0, 0, 10, 699});
    f.close();
    ASSERT_FALSE(widened.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(widened), widened.size());
}

TEST_F(WizardTest, AMergedRangePastTheLastColumnIsImportedUpToIt)
{
    widenLastHeader(plan);
    TfmNewTask w(nullptr);
    w.SelectXlsFile(plan);
    QTest::mouseClick(w.BtnImport, Qt::LeftButton);
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
    ASSERT_TRUE(w.Imported());
    EXPECT_FALSE(w.pg->isHidden());
    TNTKGrid *grid = w.Grid(TNTKSheetKind::总体规划);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columnCount(), 256);
    EXPECT_EQ(grid->horizontalHeaderItem(255)->text(), QStringLiteral("IV"));
    EXPECT_EQ(grid->item(0, 255)->text(), QStringLiteral("英语（英）"));
    EXPECT_EQ(grid->item(2, 3)->text(), QStringLiteral("5"));
}

TEST_F(WizardTest, ARangeOutsideTheSheetIsShownAsADamagedWorkbookAndLeavesNoGrid)
{
    // The workbook as it was read before ranges were kept inside the sheet:
    // the grid's column titles end at column 676 (YZ).
    widenLastHeader(plan);
    xls::Workbook wb;
    xls::Error error;
    ASSERT_TRUE(xls::readWorkbookFile(plan, wb, error));
    xls::Sheet &sheet = wb.sheets[0];
    ASSERT_EQ(sheet.merged.first(), (xls::CellRange{0, 10, 0, 255}));
    sheet.merged.first().lastCol = 699;

    TfmNewTask w(nullptr);
    w.SelectXlsFile(plan);
    w.ImportWorkbook(wb);
    EXPECT_EQ(messages.Last(), QStringLiteral("无法读取该XLS文件:工作簿文件已损坏或不完整"));
    EXPECT_EQ(messages.LastCaption(), QStringLiteral("提示"));
    EXPECT_EQ(messages.LastKind(), pk::RecordingNotifier::Kind::Error);
    EXPECT_FALSE(w.Imported());
    EXPECT_TRUE(w.findChildren<TNTKGrid *>().isEmpty());
    EXPECT_TRUE(w.pg->isHidden());
    EXPECT_FALSE(w.Image1->isHidden());
    EXPECT_FALSE(w.BtnOK->isEnabled());

    // The window stays usable: the file itself imports.
    QTest::mouseClick(w.BtnImport, Qt::LeftButton);
    EXPECT_TRUE(w.Imported());
    EXPECT_EQ(messages.Count(), 1);
}

// ---- Sheets far larger than a school's, reader errors and internal faults -------------------

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The test workbook written again by the project's writer, sheet by sheet,
// after `change` has had its say on the sheet of that name.
QByteArray rewritten(const QString &plan, const QString &sheetName, const std::function<void(xls::SheetWriter &)> &change)
{
    xls::Workbook wb;
    xls::Error error;
    EXPECT_TRUE(xls::readWorkbookFile(plan, wb, error)) << error.message.toStdString();
    xls::WorkbookWriter book;
    for (const xls::Sheet &sheet : wb.sheets) {
        xls::SheetWriter &s = book.addSheet(sheet.name);
        for (const xls::Cell &c : sheet.cells)
            s.setText(c.row, c.col, c.text);
        for (const xls::CellRange &m : sheet.merged)
            s.merge(m);
        if (sheet.name == sheetName)
            change(s);
    }
    QByteArray bytes;
    EXPECT_TRUE(book.toBytes(bytes, error)) << error.message.toStdString();
    return bytes;
}

QString tooLarge(const QString &sheet, int row, const QString &column)
{
    return QStringLiteral("工作表“") + sheet + QStringLiteral("”的内容延伸到第") + QString::number(row)
           + QStringLiteral("行、第") + column
           + QStringLiteral("列，远超排课所需，无法导入！请在Excel中删除多余的内容或取消过大的合并单元格后重新导入。");
}

// Nothing imported, the import bar ready for another file.
void expectNothingImported(TfmNewTask &w)
{
    EXPECT_FALSE(w.Imported());
    EXPECT_TRUE(w.findChildren<TNTKGrid *>().isEmpty());
    EXPECT_TRUE(w.pg->isHidden());
    EXPECT_FALSE(w.Image1->isHidden());
    EXPECT_TRUE(w.plImportSource->isEnabled());
    EXPECT_TRUE(w.BtnImport->isEnabled());
    EXPECT_FALSE(w.BtnOK->isEnabled());
}

// A sheet whose texts reach far past anything a school writes would need a
// grid of millions of cells: it is refused at once by its name, before any
// grid is made, and another file can be imported.
TEST_F(WizardTest, ASheetFarLargerThanASchoolsIsRefusedByName)
{
    const QString plan总体规划 = QStringLiteral("总体规划");
    struct Case {
        const char *what;
        QByteArray bytes;
        QString sheet;
        int row;
        QString column;
    };
    const Case cases[] = {
        // The merged range A1:A2 (班级) widened to the whole sheet, as a
        // slipped drag in Excel leaves it.
        {"whole-sheet merge", xlstest::withMergedRange(fileBytes(plan), xls::CellRange{0, 0, 1, 0}, {0, 65535, 0, 254}),
         plan总体规划, 65536, QStringLiteral("IU")},
        {"a lone cell at the sheet's last cell",
         rewritten(plan, plan总体规划, [](xls::SheetWriter &s) { s.setText(65535, 255, QStringLiteral("x")); }),
         plan总体规划, 65536, QStringLiteral("IV")},
        {"a lone cell at an optional sheet's last cell",
         rewritten(plan, QStringLiteral("教师设置"), [](xls::SheetWriter &s) { s.setText(65535, 255, QStringLiteral("x")); }),
         QStringLiteral("教师设置"), 65536, QStringLiteral("IV")},
        // The plan's 29 set-up columns hold 36,157 rows within the bound;
        // the position named is the far corner of what the sheet shows.
        {"one row past the bound",
         rewritten(plan, plan总体规划, [](xls::SheetWriter &s) { s.setText(36157, 0, QStringLiteral("x")); }),
         plan总体规划, 36158, QStringLiteral("L")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = QDir(dir.path()).filePath(QString::fromUtf8(c.what) + QStringLiteral(".xls"));
        writeBytes(file, c.bytes);
        Messages seen;
        TfmNewTask w(nullptr);
        w.SelectXlsFile(file);
        ASSERT_EQ(w.SelectedXLSFileName(), file) << seen.Last().toStdString();
        QTest::mouseClick(w.BtnImport, Qt::LeftButton);
        ASSERT_EQ(seen.Count(), 1);
        EXPECT_EQ(seen.Last(), tooLarge(c.sheet, c.row, c.column));
        EXPECT_EQ(seen.LastCaption(), QStringLiteral("提示"));
        EXPECT_EQ(seen.LastKind(), pk::RecordingNotifier::Kind::Error);
        expectNothingImported(w);

        w.SelectXlsFile(plan);
        QTest::mouseClick(w.BtnImport, Qt::LeftButton);
        EXPECT_TRUE(w.Imported());
        EXPECT_EQ(seen.Count(), 1) << seen.Last().toStdString();
    }
}

// Cells that show no text cost nothing: an empty merged range over the rest
// of the sheet leaves the grid at its set-up size, and a text on the last row
// within the bound is imported.
TEST_F(WizardTest, ASheetWithinTheBoundImportsAndEmptyCellsAddNoRows)
{
    struct Case {
        const char *what;
        std::function<void(xls::SheetWriter &)> change;
        int rows;
        QString lastText;
    };
    const Case cases[] = {
        {"an empty merged range to the sheet's end", [](xls::SheetWriter &s) { s.merge({100, 0, 65535, 255}); }, 1999,
         QString()},
        {"a text on the last row within the bound", [](xls::SheetWriter &s) { s.setText(36156, 0, QStringLiteral("远")); },
         36157, QStringLiteral("远")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = QDir(dir.path()).filePath(QString::fromUtf8(c.what) + QStringLiteral(".xls"));
        writeBytes(file, rewritten(plan, QStringLiteral("总体规划"), c.change));
        Messages seen;
        TfmNewTask w(nullptr);
        w.SelectXlsFile(file);
        QTest::mouseClick(w.BtnImport, Qt::LeftButton);
        EXPECT_EQ(seen.Count(), 0) << seen.Last().toStdString();
        ASSERT_TRUE(w.Imported());
        TNTKGrid *grid = w.Grid(TNTKSheetKind::总体规划);
        EXPECT_EQ(grid->columnCount(), 29);
        EXPECT_EQ(grid->rowCount(), c.rows);
        const QTableWidgetItem *last = grid->item(c.rows - 1, 0);
        EXPECT_EQ(last ? last->text() : QString(), c.lastText);
        EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("班级"));
        w.ClearGrids();
    }
}

// A damaged workbook: the 18-class school with each of its plan's 16 merged
// ranges rewritten as A1:BL16384 (班级). Each alone fills the largest grid
// imported; together they reach the reader's bound on the ranges' area. The
// grid gets one item per cell, not one for every range over it, and the
// wizard goes on as with any workbook.
TEST_F(WizardTest, OverlappingMergedRangesMakeOneItemPerCell)
{
    constexpr int rows = 16384, cols = 64;
    // Named as the fixture is, for the calendar: the plan's own check runs.
    QDir(dir.path()).mkdir(QStringLiteral("overlapping"));
    const QString file = QDir(dir.path()).filePath(QStringLiteral("overlapping/") + kPlanName + QStringLiteral(".xls"));
    writeBytes(file, xlstest::withEveryMergedRange(
                         fileBytes(QStringLiteral(PAIKE_SOURCE_DIR "/tests/model/ntk/fixtures/school_18.xls")),
                         {0, rows - 1, 0, cols - 1}));
    xls::Workbook wb;
    xls::Error error;
    ASSERT_TRUE(xls::readWorkbookFile(file, wb, error)) << error.message.toStdString();
    const xls::Sheet &sheet = *wb.sheet(QStringLiteral("总体规划"));
    ASSERT_EQ(sheet.merged.size(), 16);
    {
        TNTKGrid grid(TNTKSheetKind::总体规划, nullptr);
        qsizetype itemsSet = 0;
        QObject::connect(grid.model(), &QAbstractItemModel::dataChanged,
                         [&itemsSet](const QModelIndex &a, const QModelIndex &b) { itemsSet += a == b ? 1 : 0; });
        grid.ImportSheet(sheet);
        EXPECT_EQ(grid.columnCount(), cols);
        EXPECT_EQ(grid.rowCount(), rows);
        EXPECT_EQ(itemsSet, qsizetype(rows) * cols);
    }

    TfmNewTask w(nullptr);
    w.SelectXlsFile(file);
    QTest::mouseClick(w.BtnImport, Qt::LeftButton);
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
    ASSERT_TRUE(w.Imported());
    TNTKGrid *grid = w.Grid(TNTKSheetKind::总体规划);
    ASSERT_EQ(grid->rowCount(), rows);
    ASSERT_EQ(grid->columnCount(), cols);
    // The ranges hide the plan's own texts, as a merged range does.
    for (const auto &[r, c] : {std::pair(0, 0), std::pair(2, 4), std::pair(rows - 1, cols - 1)})
        EXPECT_EQ(grid->item(r, c)->text(), QStringLiteral("班级")) << r << "," << c;
    EXPECT_NE(w.Grid(TNTKSheetKind::班级设置), nullptr);

    // The plan is refused by its own check, and another workbook imports.
    QTest::mouseClick(w.BtnOK, Qt::LeftButton);
    EXPECT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last(), QStringLiteral("班级列重复！"));
    EXPECT_EQ(currentTask(), nullptr);
    QTest::mouseClick(w.BtnClear, Qt::LeftButton);
    expectNothingImported(w);
    w.SelectXlsFile(plan);
    QTest::mouseClick(w.BtnImport, Qt::LeftButton);
    EXPECT_TRUE(w.Imported());
    EXPECT_EQ(messages.Count(), 1) << messages.Last().toStdString();
}

// What the reader refuses when the file changed after it was chosen is
// shown as a damaged workbook, in the reader's words.
TEST_F(WizardTest, AReaderErrorAtImportIsShownAsADamagedWorkbook)
{
    const QByteArray good = fileBytes(plan);
    for (const QByteArray &bytes : {good.left(good.size() / 2), QByteArray("not a workbook at all")}) {
        writeBytes(plan, good);
        TfmNewTask w(nullptr);
        w.SelectXlsFile(plan);
        writeBytes(plan, bytes);
        xls::Workbook wb;
        xls::Error error;
        ASSERT_FALSE(xls::readWorkbook(bytes, wb, error));
        Messages seen;
        QTest::mouseClick(w.BtnImport, Qt::LeftButton);
        ASSERT_EQ(seen.Count(), 1);
        EXPECT_EQ(seen.Last(), QStringLiteral("无法读取该XLS文件:") + error.message);
        EXPECT_EQ(seen.LastCaption(), QStringLiteral("提示"));
        expectNothingImported(w);
    }
}

// The wizard with a fault put where each sheet has landed in its grid.
class FaultyWizard : public TfmNewTask {
public:
    FaultyWizard() : TfmNewTask(nullptr) {}
    std::function<void(TNTKSheetKind)> fault;

protected:
    void SheetImported(TNTKSheetKind kind) override
    {
        if (fault)
            fault(kind);
    }
};

// A fault of the program (or a lack of memory) met while the grids are
// filled is no damaged workbook: it reaches the command's own handling,
// which names it, and the grids made so far are gone.
TEST_F(WizardTest, AnInternalFaultDuringImportReachesTheProgramsHandlingAndLeavesNoGrid)
{
    struct Case {
        const char *what;
        std::function<void()> fault;
        QString text;
    };
    const Case cases[] = {
        {"fault", [] { pk::raise("TNTKGrid.ImportSheet"); }, QStringLiteral("程序内部错误：TNTKGrid.ImportSheet")},
        {"memory", [] { throw std::bad_alloc(); }, QStringLiteral("内存不足，操作未能完成！")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FaultyWizard w;
        w.SelectXlsFile(plan);
        // The third sheet fails, after two grids were made.
        int grids = 0;
        w.fault = [&](TNTKSheetKind kind) {
            grids = int(w.findChildren<TNTKGrid *>().size());
            if (kind == TNTKSheetKind::教师设置)
                c.fault();
        };
        Messages seen;
        QTest::mouseClick(w.BtnImport, Qt::LeftButton);
        EXPECT_EQ(grids, 3);
        ASSERT_EQ(seen.Count(), 1);
        EXPECT_EQ(seen.Last(), c.text);
        EXPECT_EQ(seen.LastCaption(), QStringLiteral("错误"));
        EXPECT_EQ(seen.LastKind(), pk::RecordingNotifier::Kind::Error);
        expectNothingImported(w);

        w.fault = nullptr;
        QTest::mouseClick(w.BtnImport, Qt::LeftButton);
        EXPECT_TRUE(w.Imported());
        EXPECT_EQ(seen.Count(), 1) << seen.Last().toStdString();
    }
}

// ---- The checks before a task is made -----------------------------------------------------

struct ValidationCase {
    const char *what;
    std::function<void(TfmNewTask &)> change;
    QString text;
    QString caption;
    pk::RecordingNotifier::Kind kind;
};

class Validation : public WizardTest, public ::testing::WithParamInterface<ValidationCase> {};

TEST_P(Validation, RefusesWithItsMessageAndMakesNoTask)
{
    auto w = imported();
    GetParam().change(*w);
    EXPECT_FALSE(w->CreateTask());
    ASSERT_GE(messages.Count(), 1);
    EXPECT_EQ(messages.Last(), GetParam().text);
    EXPECT_EQ(messages.LastCaption(), GetParam().caption);
    EXPECT_EQ(messages.LastKind(), GetParam().kind);
    EXPECT_FALSE(w->TakeNewInst());
    EXPECT_FALSE(QDir(datas).exists());
    EXPECT_EQ(CurrentNTKO(), nullptr);
}

void setCount(TfmNewTask &w, int part, int n)
{
    QComboBox *box = w.Settings->ed一天节数[size_t(part)];
    box->setCurrentIndex(box->findText(QString::number(n)));
}

using Kind = pk::RecordingNotifier::Kind;

INSTANTIATE_TEST_SUITE_P(
    Wizard, Validation,
    ::testing::Values(
        ValidationCase{"kind", [](TfmNewTask &w) { w.Settings->ed学校类型->setCurrentIndex(-1); },
                       "请在本窗口下方设定本次排课所针对的学校类型", "提示", Kind::Information},
        ValidationCase{"hours",
                       [](TfmNewTask &w) {
                           setCount(w, 0, 2);
                           setCount(w, 1, 9);
                           setCount(w, 2, 9);
                       },
                       "一天节数过多!", "", Kind::Error},
        ValidationCase{"rest", [](TfmNewTask &w) { w.Settings->ed公休时间->setText(QStringLiteral("--待定--")); },
                       "请正确设定全校公休时间!", "提示", Kind::Information},
        ValidationCase{"long break", [](TfmNewTask &w) { w.Settings->ed大课间->setText(QStringLiteral("4-5")); },
                       "请正确设置大课间!", "提示", Kind::Information},
        ValidationCase{"good", [](TfmNewTask &w) { w.Settings->ed好及最好节次->setText(QStringLiteral("1,8")); },
                       "请正确设置教学效果好(最好)的节次!", "提示", Kind::Information},
        ValidationCase{"disliked", [](TfmNewTask &w) { w.Settings->ed同嫌节次->setText(QStringLiteral("4,第九节")); },
                       "请正确填写教师都嫌弃的节次", "提示", Kind::Error},
        ValidationCase{"sheet", [](TfmNewTask &w) { w.Grid(TNTKSheetKind::总体规划)->item(3, 3)->setText("2.5"); },
                       "语文一周节数(\"正课\")填写不正确!", "", Kind::Error},
        ValidationCase{"optional sheet",
                       [](TfmNewTask &w) { w.Grid(TNTKSheetKind::班级设置)->item(1, 0)->setText("高三1"); },
                       "总体规划表中未发现该班级:高三1", "", Kind::Error},
        ValidationCase{"name", [](TfmNewTask &w) { w.edInstNameNative->setText(QStringLiteral("( )")); },
                       "请正确填写本次任务名称!", "提示", Kind::Information},
        ValidationCase{"book",
                       [](TfmNewTask &) {
                           TSignInState s = signInState();
                           s.UcBooks.reset();
                           setSignInState(s);
                       },
                       "当前账户缺少学校类型“高中”所用的科目名称库“中小学”，无法识别科目，请联系服务提供方！", "提示",
                       Kind::Error}),
    [](const ::testing::TestParamInfo<ValidationCase> &info) {
        QString n = QString::fromUtf8(info.param.what);
        n.replace(u' ', u'_');
        return n.toStdString();
    });

// Notes what the wizard shows at the moment a message comes up.
class ShowingNotifier : public RecordingNotifier {
public:
    std::function<void()> onMessage;
    void error(const QString &caption, const QString &text) override
    {
        onMessage();
        RecordingNotifier::error(caption, text);
    }
    void information(const QString &caption, const QString &text) override
    {
        onMessage();
        RecordingNotifier::information(caption, text);
    }
};

TEST_F(WizardTest, ASheetRefusalShowsItsTabAndFocusesTheCell)
{
    auto w = imported();
    w->show();
    w->Grid(TNTKSheetKind::班级设置)->item(2, 1)->setText(QStringLiteral("中高"));
    // The message stands over the sheet it names, its cell already focused.
    int tabAtMessage = -1;
    QPoint cellAtMessage;
    ShowingNotifier showing;
    showing.onMessage = [&] {
        tabAtMessage = w->pg->currentIndex();
        TNTKGrid *g = w->Grid(TNTKSheetKind::班级设置);
        cellAtMessage = QPoint(g->currentColumn(), g->currentRow());
    };
    {
        ScopedNotifier scope(&showing);
        EXPECT_FALSE(w->CreateTask());
    }
    ASSERT_EQ(showing.messages.size(), 1u);
    messages.recorder.messages = showing.messages;
    EXPECT_EQ(tabAtMessage, int(TNTKSheetKind::班级设置));
    EXPECT_EQ(cellAtMessage, QPoint(1, 2));
    EXPECT_EQ(messages.Last(), QStringLiteral("\"优先级\"栏目填写不正确:[B,3]"));
    EXPECT_EQ(messages.LastCaption(), QStringLiteral("班级"));
    EXPECT_EQ(w->pg->currentIndex(), int(TNTKSheetKind::班级设置));
    TNTKGrid *grid = w->Grid(TNTKSheetKind::班级设置);
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(grid->currentColumn(), 1);
    EXPECT_EQ(w->focusWidget(), grid);
}

// ---- Storing --------------------------------------------------------------------------------

void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST_F(WizardTest, ALocalTaskTakesTheFirstFreeNumberedName)
{
    ASSERT_TRUE(QDir().mkpath(datas));
    touch(QDir(datas).filePath(QStringLiteral("高一.jsz")));
    touch(QDir(datas).filePath(QStringLiteral("高一(3).jsz")));
    auto w = imported();
    TypeInto(w->edInstNameNative, QStringLiteral("高一"));
    ASSERT_TRUE(w->CreateTask()) << messages.Last().toStdString();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    std::unique_ptr<TInst> inst = w->TakeNewInst();
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(currentInst(), inst.get());
    EXPECT_EQ(inst->FName, QStringLiteral("高一(2)"));
    EXPECT_EQ(inst->F存储位置, QChar(u'地'));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{14}$")).match(inst->FCTID).hasMatch()) << inst->FCTID.toStdString();
    EXPECT_EQ(CurrentNTKO(), nullptr);

    // The archive reads back as the task: the calendar and grades it was given.
    const std::optional<QJsonObject> jo = JsonFromAttachment(readArchiveFile(QDir(datas).filePath("高一(2).jsz")));
    ASSERT_TRUE(jo.has_value());
    EXPECT_EQ(jo->value("SchoolKind").toString(), QStringLiteral("高中"));
    EXPECT_EQ(jo->value("Grades").toString(), QStringLiteral("高一,高二"));
    EXPECT_EQ(jo->value("常规节连模式").toString(), QStringLiteral("22"));
    EXPECT_EQ(inst->FCalen->NUM_D(), 7);
    EXPECT_EQ(inst->FCalen->NUM_H(), 8);
    EXPECT_FLOAT_EQ(inst->F师维权重, 1.2f);
    inst.reset();
}

TEST_F(WizardTest, AFailedStoreSaysWhyAndRestoresThePreviousTask)
{
    std::unique_ptr<TInst> previous(new TInst);
    touch(datas); // a file where the folder should be
    auto w = imported();
    EXPECT_FALSE(w->CreateTask());
    EXPECT_TRUE(messages.Last().startsWith(QStringLiteral("新任务未能保存到本地:"))) << messages.Last().toStdString();
    EXPECT_EQ(currentTask(), previous.get());
    EXPECT_FALSE(w->TakeNewInst());
    EXPECT_NE(w->result(), QDialog::Accepted);
    // The window stays usable: the next attempt builds a fresh model.
    EXPECT_FALSE(w->CreateTask());
    EXPECT_EQ(currentTask(), previous.get());
    previous.reset();
}

TEST_F(WizardTest, ATaskThatCannotBeBuiltLeavesThePreviousTaskCurrent)
{
    std::unique_ptr<TInst> previous(new TInst);
    auto w = imported();
    // Without a signed-in user the task builder finds no conversion settings.
    TSignInState s = signInState();
    s.UserCode.clear();
    setSignInState(s);
    EXPECT_FALSE(w->CreateTask());
    EXPECT_EQ(messages.LastKind(), Kind::Error);
    EXPECT_EQ(currentTask(), previous.get());
    EXPECT_EQ(CurrentNTKO(), nullptr);
    EXPECT_FALSE(QDir(datas).exists());
    previous.reset();
}

TEST_F(WizardTest, TheEntryRoutineHandsBackTheTaskAndTheSchedulingChoice)
{
    onModal<TfmNewTask>([this](TfmNewTask *w) {
        w->SelectXlsFile(plan);
        w->Import();
        w->ckImmedAutoPKAfter->setChecked(false);
        w->BtnOK->click();
    });
    std::unique_ptr<TInst> inst;
    bool immed = true;
    ASSERT_TRUE(ShowNewTaskWizard(nullptr, inst, immed)) << messages.Last().toStdString();
    ASSERT_NE(inst, nullptr);
    EXPECT_FALSE(immed);
    EXPECT_EQ(inst->FName, kPlanName);
    EXPECT_TRUE(QFile::exists(QDir(datas).filePath(kPlanName + ".jsz")));
    inst.reset();

    onModal<TfmNewTask>([](TfmNewTask *w) { w->btnCancel->click(); });
    EXPECT_FALSE(ShowNewTaskWizard(nullptr, inst, immed));
    EXPECT_EQ(inst, nullptr);
}

TEST_F(WizardTest, TheMainWindowReachesTheWizardThroughItsHook)
{
    ScopedWindowHooks hooks{TWindowHooks()};
    ASSERT_FALSE(windowHooks().ShowNewTaskWizard);
    RegisterWizardWindows();
    ASSERT_TRUE(windowHooks().ShowNewTaskWizard);
    onModal<TfmNewTask>([](TfmNewTask *w) { w->btnCancel->click(); });
    std::unique_ptr<TInst> inst;
    bool immed = false;
    EXPECT_FALSE(windowHooks().ShowNewTaskWizard(nullptr, inst, immed));
}

// ---- The cloud --------------------------------------------------------------------------------

class CloudWizard : public WizardTest {
protected:
    static void SetUpTestSuite()
    {
        service = new LocalService();
        ASSERT_NE(service->port(), 0) << "service did not start";
        ASSERT_TRUE(service->addUser(QStringLiteral("cloud01"), QStringLiteral("pw-云")));
    }
    static void TearDownTestSuite()
    {
        delete service;
        service = nullptr;
    }

    void SetUp() override
    {
        WizardTest::SetUp();
        TSignInState s = signInState();
        s.UserCode = QStringLiteral("cloud01");
        s.Password = QStringLiteral("pw-云");
        s.ClientIPCity = QStringLiteral("127.0.0.1 本机");
        setSignInState(s);
    }

    static LocalService *service;
    ScopedServiceConfig config{ServiceConfig{service ? service->baseAddress() : QString(), 20000}};
};

LocalService *CloudWizard::service = nullptr;

TEST_F(CloudWizard, ACloudTaskTakesTheNameAndIdentifierTheServiceGives)
{
    QString first;
    for (int round = 0; round < 2; ++round) {
        auto w = imported();
        w->rd网络存储->setChecked(true);
        TypeInto(w->edInstNameNative, QStringLiteral("云端课表"));
        ASSERT_TRUE(w->CreateTask()) << messages.Last().toStdString();
        std::unique_ptr<TInst> inst = w->TakeNewInst();
        EXPECT_EQ(inst->F存储位置, QChar(u'网'));
        EXPECT_FALSE(inst->FCTID.isEmpty());
        EXPECT_EQ(inst->FName, round == 0 ? QStringLiteral("云端课表") : QStringLiteral("云端课表(2)"));
        inst.reset();
    }
    EXPECT_FALSE(QDir(datas).exists());
    const auto sr = CreateSrClient();
    int listed = 0;
    for (const TInstInfo &info : sr->QueryInstInfos(QStringLiteral("cloud01"), QStringLiteral("pw-云"), QString()))
        listed += info.Name_.startsWith(QStringLiteral("云端课表")) ? 1 : 0;
    EXPECT_EQ(listed, 2);
}

TEST_F(CloudWizard, ARefusalShowsTheServicesReplyAndAFailingCallItsOwnWords)
{
    auto w = imported();
    w->rd网络存储->setChecked(true);
    w->edInstNameNative->setText(QString(201, u'名'));
    EXPECT_FALSE(w->CreateTask());
    EXPECT_EQ(messages.Last(), QStringLiteral("任务名称无效！"));
    EXPECT_EQ(messages.LastCaption(), QStringLiteral("提示"));
    EXPECT_EQ(messages.LastKind(), Kind::Error);

    TSignInState s = signInState();
    s.Password = QStringLiteral("wrong");
    setSignInState(s);
    w->edInstNameNative->setText(QStringLiteral("云端课表"));
    EXPECT_FALSE(w->CreateTask());
    EXPECT_EQ(messages.Last(), QStringLiteral("创建任务遇到异常,请重新尝试！"));
    EXPECT_EQ(messages.LastKind(), Kind::Information);
    EXPECT_EQ(currentTask(), nullptr);
}

} // namespace
