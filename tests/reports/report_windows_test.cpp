/*
 * Drives the report windows and printing end to end: timetables painted to PDF files and read back
 * with pdfinfo and pdftotext, the print hooks and the main window's print menu, the free/busy,
 * statistics and distribution windows, picker sizing, the preview and its PDF save without a
 * printer, and saves that must keep an old file whole when the disk fails. Modal dialogs are
 * handled by timers that inspect QApplication::activeModalWidget and drive or close them, since
 * the calls that open them return only once they close. Each test opens the fixture school first,
 * because layouts and records read the current calendar and instance.
 */
#include "report_fixture.h"

#include "failing_save_file.h"
#include "file_size_limit.h"

#include "app/local_archives.h"
#include "app/soap_client.h"
#include "app/widgets/file_dialogs.h"
#include "app/ui/desktop_open.h"
#include "app/ui/main_window.h"
#include "app/ui/window_hooks.h"
#include "core/notifier.h"
#include "reports/print_timetables.h"
#include "reports/report_windows.h"
#include "reports/stats_grid.h"
#include "reports/teacher_windows.h"

#include <QAction>
#include <QRegularExpression>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QItemSelection>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace pktest {
namespace {

using namespace pk::reports;

class ReportWindows : public ReportSchool {
protected:
    // Waits up to a minute and records a failure on a non-zero exit, but still returns what the
    // program printed, so a later check can show the output.
    static QString run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString() << "(poppler-utils come with scripts/setup)";
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Hidden columns are skipped, so the rows match what the grid shows, joined with '/'.
    static QStringList gridRows(const TStatsGrid *g)
    {
        QStringList rows;
        for (int r = 0; r < g->RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->ColumnCount(); ++c)
                if (!g->isColumnHidden(c))
                    cells << g->Text(r, c);
            rows << cells.join(u'/');
        }
        return rows;
    }
};

TEST_F(ReportWindows, TimetablesPrintTwoToAnA4PageWithNamesDaysAndCourses)
{
    openPlaced(2);
    QTemporaryDir dir;
    struct Case {
        QList<pk::TObject *> items;
        pk::TDim dim;
        int pages;
    };
    // Timetables go two to a page: a1 listed twice is printed twice, making three timetables and
    // two pages, while two teachers or one class make one page.
    const QList<Case> cases{{{a1, b1, a1}, pk::TDim::班, 2}, {{zhang, li}, pk::TDim::师, 1}, {{a1}, pk::TDim::班, 1}};
    for (int i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        const QString pdf = dir.filePath(QStringLiteral("t%1.pdf").arg(i));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        SetupTimetablePage(printer);
        PaintTimetables(printer, BuildReportLayout(*pk::currentCalen()),
                        BuildReportTable(c.dim, c.items, T("一中"), QDateTime(QDate(2026, 12, 14), QTime(8, 30))));
        // pdfinfo reports the page count and size; the pattern needs the exact count at the end of
        // its line.
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\n").arg(c.pages)))) << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts (A4)"))) << info.toStdString();
        // The CJK fonts map some characters to their radicals' code points.
        const QString text =
            run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).normalized(QString::NormalizationForm_KC);
        for (const QString &s : {T("课程表"), pk::currentCalen()->ArrayDays()[0]->Title, T("第1节"), T("语文"),
                                 T("音乐"), T("2026-12-14 08:30:00")})
            EXPECT_TRUE(text.contains(s.normalized(QString::NormalizationForm_KC))) << i << " lacks " << s.toStdString();
        // Compatibility normalisation turns the full-width colon of 班级： into ':', hence the plain
        // colon here.
        EXPECT_TRUE(text.contains(c.dim == pk::TDim::班 ? T("班级:") : T("教师:李"))) << i;
    }
}

TEST_F(ReportWindows, PrintEntriesOpenThePreviewAndTheHooksAreFilled)
{
    openPlaced(1);
    // Installs empty hooks for this scope, so the assertion below sees only what
    // RegisterReportWindows fills.
    pk::ScopedWindowHooks scoped{pk::TWindowHooks{}};
    pk::RegisterReportWindows();
    const pk::TWindowHooks &hooks = pk::windowHooks();
    EXPECT_TRUE(hooks.ExportTimetablesToXls && hooks.PrintAllClassTimetables && hooks.PrintChosenClassTimetables &&
                hooks.PrintAllTeacherTimetables && hooks.PrintChosenTeacherTimetables &&
                hooks.PrintClassGroupTimetables && hooks.PrintTeacherGroupTimetables &&
                hooks.ShowTeacherFreeBusyQuery && hooks.ShowTeacherLessonStats && hooks.ShowTeacherDayDistribution &&
                hooks.ShowTeacherPeriodDistribution);
    bool previewed = false;
    // With zero delay this runs inside the preview's modal event loop; closing the dialog lets the
    // call below return.
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        previewed = preview != nullptr;
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    // Blocks while the preview is open.
    hooks.PrintAllTeacherTimetables(nullptr);
    EXPECT_TRUE(previewed);
}

// The print menu hangs on the main window's 报表输出 button, which is shown;
// its 班级课表（所有） entry opens the classes' print preview. The entry is
// triggered as the menu would: a popped-up menu waits for a pointer offscreen.
TEST_F(ReportWindows, ThePrintButtonIsShownAndItsMenuOpensTheClassTimetablesPreview)
{
    openPlaced(1);
    pk::ScopedWindowHooks scoped{pk::TWindowHooks{}};
    pk::RegisterReportWindows();
    QTemporaryDir dir;
    // The main window is built with a temporary data folder, a service address where nothing
    // answers and a signed-in tester.
    pk::ScopedLocalDataFolder data{dir.path() + QStringLiteral("/datas")};
    // No service answers here: the sign-out at the end fails at once.
    pk::ScopedServiceConfig service{pk::ServiceConfig{QStringLiteral("http://127.0.0.1:9"), 5000}};
    pk::ScopedSignIn again{QStringLiteral("tester"), samplePayload()};
    auto window = std::make_unique<pk::TMainForm>();
    // The window takes the instance, leaving inst moved from.
    window->ShowTask(std::move(inst));
    window->show();
    QToolButton *button = window->Button(T("报表输出"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    QMenu *menu = button->menu();
    ASSERT_NE(menu, nullptr);
    // Emitted directly, so the menu prepares its entries without being popped up.
    Q_EMIT menu->aboutToShow();
    QStringList captions;
    QAction *classes = nullptr;
    // Captions are taken from visible actions that are not separators.
    for (QAction *a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        captions << a->text();
        if (a->text() == T("班级课表（所有）"))
            classes = a;
    }
    EXPECT_EQ(captions, (QStringList{T("导出"), T("班级课表（所有）"), T("班级课表（选择..）"), T("教师课表(所有)"),
                                     T("教师课表（选择..）"), T("班级课表（分组）"), T("教师课表（分组）")}));
    ASSERT_NE(classes, nullptr);
    ASSERT_TRUE(classes->isEnabled());

    // Whatever comes up modal is looked at and closed; after a while the
    // watch gives up and closes anything left, so nothing waits forever.
    QString title;
    int pages = -1;
    int ticks = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            if (++ticks > 500)
                watch.stop();
            return;
        }
        // The page count is read from the preview pane before the dialog is closed.
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(modal)) {
            title = preview->windowTitle();
            if (auto *pane = preview->findChild<QPrintPreviewWidget *>())
                pages = pane->pageCount();
        }
        modal->close();
        watch.stop();
    });
    watch.start(10);
    // The entry runs synchronously and returns only once the preview has been closed.
    classes->trigger();
    watch.stop();
    EXPECT_EQ(title, T("班级课表"));
    // Two classes, two timetables to an A4 page.
    EXPECT_EQ(pages, 1);
    // The window is destroyed while the scoped settings above are still in place.
    window.reset();
}

TEST_F(ReportWindows, FreeBusyWindowAnswersAfterEveryChange)
{
    openPlaced(2);
    // true gives the busy query, as the topic shows.
    Tfm空课有课教师查询 w(nullptr, true);
    EXPECT_EQ(w.Topic()->text(), T("指定时间有课教师查询"));
    // One list entry per subdivision of the instance.
    EXPECT_EQ(w.Coursubs()->count(), int(AllCoursubs(*inst).size()));
    w.show();
    TWeekHalvesPicker *picker = w.Picker();
    EXPECT_TRUE(w.ResultNames().isEmpty());
    // A click marks the cell; 张 teaches at day 0, period 1 in both weeks.
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->CellRect(0, 1).center());
    EXPECT_EQ(w.ResultNames(), QStringList({T("张")}));
    // The even week only at the odd/even slot: 李.
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->CellRect(0, 1).center());
    w.MenuCommand(3, 3, 2);
    EXPECT_EQ(w.ResultNames(), QStringList({T("李")}));
    // The left half of the cell is painted white (odd unmarked), the right navy.
    const QRect r = picker->CellRect(3, 3);
    const QImage img = picker->grab().toImage();
    // Pixels 2 in from each side sample the two week halves of the cell.
    EXPECT_EQ(img.pixelColor(r.left() + 2, r.center().y()), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(r.right() - 2, r.center().y()), QColor(0, 0, 0x80));
    // A ticked subdivision 李 does not teach empties the result.
    w.Coursubs()->item(0)->setCheckState(Qt::Checked); // 语文
    EXPECT_TRUE(w.ResultNames().isEmpty());
    const QList<QAction *> items = w.Menu()->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[1]->isVisible() && items[2]->isVisible()) << "week items in an odd/even cycle";
}

TEST_F(ReportWindows, StatisticsWindowCountsOnlyWhenAButtonIsPressed)
{
    openPlaced(2);
    Tfm教师课时统计 w(nullptr);
    w.show();
    // The grid stays empty until a count button is pressed.
    EXPECT_EQ(w.Grid()->RowCount(), 0);
    w.Button(T("总体统计"))->click();
    // Titles of grouped columns read as group|column.
    EXPECT_EQ(w.Grid()->VisibleTitles(),
              QStringList({T("教师"), T("年级数"), T("科数"), T("班数"), T("课数|正"), T("课数|补"), T("课数|早"), T("课数|晚")}));
    EXPECT_EQ(gridRows(w.Grid()), QStringList({T("张/2个年级/1门科/2个班/2.5/0/1/0"), T("李/2个年级/2门科/2个班/2.5/0/0/1")}));
    // Unmark the first day by its head; nothing changes until the next count.
    pk::TDayPeriodPicker *picker = w.Picker();
    QTest::mouseDClick(picker, Qt::LeftButton, {}, picker->DayHeadRect(0).center());
    // The old rows stay until the next count.
    EXPECT_EQ(w.Grid()->RowCount(), 2);
    w.Button(T("分科目分班级统计"))->click();
    EXPECT_EQ(w.Grid()->VisibleTitles(), QStringList({T("教师"), T("科目"), T("班级"), T("课数|正"), T("课数|补"),
                                                       T("课数|早"), T("课数|晚")}));
    // Worked: without day 0, 张 keeps D2H2 (1) and the early D1H0 (1) for A1, while 李 loses D0H2,
    // so his 数学 A1 row is gone.
    EXPECT_EQ(gridRows(w.Grid()), QStringList({T("张/语文/A1/1/0/1/0"), T("张/语文/B1/0.5/0/0/0"),
                                               T("李/音乐/A1,B1/1/0/0/0"), T("李/数学/B1/0.5/0/0/1")}));
    // Copy and find over the shown cells.
    w.Grid()->setCurrentIndex(w.Grid()->model()->index(1, 0));
    // Rows 1 and 2 are selected; the copied text joins cells with tabs and rows with newlines.
    w.Grid()->selectionModel()->select(QItemSelection(w.Grid()->model()->index(1, 0), w.Grid()->model()->index(2, 7)),
                                       QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(w.Grid()->SelectionText(), T("张\t语文\tB1\t0.5\n李\t音乐\tA1,B1\t1"));
    // FindNext searches on from the current row, row 1, and moves the current index to the match.
    ASSERT_TRUE(w.Grid()->FindNext(T("数学")));
    EXPECT_EQ(w.Grid()->currentIndex().row(), 3);
    ASSERT_TRUE(w.Grid()->FindNext(T("张"))) << "wraps round";
    EXPECT_EQ(w.Grid()->currentIndex().row(), 0);
    EXPECT_FALSE(w.Grid()->FindNext(T("王")));
    // Once the marks are cleared a grouped count has no rows, and selecting all of an empty grid
    // copies nothing.
    w.Button(T("清除选择"))->click();
    w.Button(T("分年级统计"))->click();
    EXPECT_EQ(w.Grid()->RowCount(), 0);
    w.Grid()->selectAll();
    EXPECT_EQ(w.Grid()->SelectionText(), QString());
}

TEST_F(ReportWindows, DistributionsRebindTheKindWithoutRecounting)
{
    openPlaced(2);
    // false gives the per-day window, true the per-period one.
    TDistributionWindow days(nullptr, false);
    EXPECT_EQ(days.Grid()->Title(2), pk::currentCalen()->ArrayDays()[0]->Title);
    // Columns: teacher, total, then the five days; 正 is shown first.
    EXPECT_EQ(gridRows(days.Grid()), QStringList({T("张/2.5/1/0/1/0.5/0"), T("李/2.5/1/1/0/0.5/0")}));
    days.KindButton(pk::QType::补)->click();
    // 补 has no periods in this school, so every value is 0.
    EXPECT_EQ(gridRows(days.Grid()), QStringList({T("张/0/0/0/0/0/0"), T("李/0/0/0/0/0/0")}));
    days.KindButton(pk::QType::晚)->click();
    EXPECT_EQ(gridRows(days.Grid())[1], T("李/1/0/0/0/1/0"));

    TDistributionWindow periods(nullptr, true);
    // Column 7 heads the early period, the first of eight period columns after the teacher and six
    // summary columns.
    EXPECT_EQ(periods.Grid()->Title(7), T("节次|早"));
    EXPECT_EQ(periods.Grid()->Title(1), T("总课数"));
    // 张: total, morning, afternoon, good, best, disliked, then per period.
    EXPECT_EQ(gridRows(periods.Grid())[0], T("张/2.5/2.5/0/2/1/0.5/0/1/1/0.5/0/0/0/0"));
    periods.KindButton(pk::QType::早)->click();
    // For the early kind, 张's one lesson at D1H0 lands in column 7 and in none of the morning,
    // afternoon or good-period sums.
    EXPECT_EQ(gridRows(periods.Grid())[0], T("张/1/0/0/0/0/0/1/0/0/0/0/0/0/0"));
}

TEST_F(ReportWindows, PickerSizesFollowThePanel)
{
    struct Case {
        int w, h, days, hours;
        int div2, xw, yh; // free/busy
        int sxw, syh;     // statistics
    };
    // In each case the free/busy width is twice its half, as in 80 = 2 * 40, so both week halves
    // are equally wide.
    const QList<Case> cases{
        {420, 180, 5, 8, 40, 80, 20, 81, 20},
        {70, 100, 5, 8, 6, 12, 15, 12, 15},  // too small: the least sizes
        {137, 143, 5, 8, 12, 24, 15, 24, 15}, // (137-12)/5 = 25: (25-1)/2 = 12
    };
    for (const Case &c : cases) {
        // The free/busy and statistics pickers size themselves differently from the same panel.
        const TPickerSizes f = FreeBusyPickerSizes(c.w, c.h, c.days, c.hours);
        EXPECT_EQ(f.XDayWidthDiv2, c.div2) << c.w;
        EXPECT_EQ(f.XDayWidth, c.xw) << c.w;
        EXPECT_EQ(f.YHourHeight, c.yh) << c.h;
        const TPickerSizes s = StatsPickerSizes(c.w, c.h, c.days, c.hours);
        EXPECT_EQ(s.XDayWidth, c.sxw) << c.w;
        EXPECT_EQ(s.YHourHeight, c.syh) << c.h;
    }
}

// The preview paints on the printer as it is; its print, when the printer
// prints to a PDF file, saves the whole file or nothing.
TEST_F(ReportWindows, PrintingToAPdfFileSavesItWholeAndThePreviewWritesNothing)
{
    openPlaced(1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("课表.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    SetupTimetablePage(printer);
    const TPrintLayout layout = BuildReportLayout(*pk::currentCalen());
    const QList<TPrintRecord> records =
        BuildReportTable(pk::TDim::班, {a1, b1, a1}, T("一中"), QDateTime(QDate(2026, 12, 14), QTime(8, 30)));

    // The preview paints through PrintTimetablesTo on the printer it was given.
    QPrintPreviewDialog preview(&printer);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter *target) { PrintTimetablesTo(*target, layout, records); });
    preview.show();
    QApplication::processEvents();
    auto *widget = preview.findChild<QPrintPreviewWidget *>();
    ASSERT_NE(widget, nullptr);
    // Three records, two to a page.
    EXPECT_EQ(widget->pageCount(), 2);
    // Painting for the preview writes no file.
    EXPECT_FALSE(QFileInfo::exists(pdf));

    {
        // An old file stands at the output path before printing.
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Printing from the preview replaces the old file with the whole two-page PDF.
    widget->print();
    preview.close();
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts (A4)"))) << info.toStdString();
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(text.contains(T("2026-12-14 08:30:00"))) << text.toStdString();
    // No temporary or partial file is left beside the PDF.
    EXPECT_EQ(pktest::folderEntries(dir.path()), QStringList{QStringLiteral("课表.pdf")});
}

// Without a printer the preview offers what works: its page setup is a dialog
// of our own, whose paper and orientation the preview takes, and its print
// saves the pages as a PDF file on that paper through the program's save
// dialog, then opens it.
TEST_F(ReportWindows, WithoutAPrinterThePreviewSetsThePageAndSavesAPdf)
{
    // The dialogs below appear only on a machine without printers.
    if (HasPrinter())
        GTEST_SKIP() << "a printer is installed here";
    openPlaced(1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("课表.pdf"));
    // Messages and URL opens are recorded instead of shown, so the test can check that no error
    // came up and that the PDF was opened.
    pk::RecordingNotifier notes;
    pk::ScopedNotifier notifier(&notes);
    QList<QUrl> opened;
    pk::ScopedUrlOpener opener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });

    // Each step acts on the window that is up and queues what opens the next
    // one, so that the watch goes on ticking in the nested dialogs.
    enum Step { Preview, PageSetup, Turned, Save, Saved };
    Step step = Preview;
    QPrintPreviewDialog *preview = nullptr;
    QPrintPreviewWidget *pane = nullptr;
    QString printTip, saveTitle, proposed;
    bool setupEnabled = false;
    int ticks = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // About ten seconds at 5 ms a tick, after which the watch gives up and closes what is
        // open.
        if (++ticks > 2000) {
            watch.stop();
            if (modal)
                modal->close();
            return;
        }
        if (step == Preview && (preview = qobject_cast<QPrintPreviewDialog *>(modal))) {
            pane = preview->findChild<QPrintPreviewWidget *>();
            // The preview's actions are found by their object names.
            QAction *print = preview->findChild<QAction *>(T("打印"));
            QAction *setup = preview->findChild<QAction *>(T("页面设置"));
            if (!pane || !print || !setup) {
                modal->close();
                return;
            }
            printTip = print->toolTip();
            setupEnabled = setup->isEnabled();
            step = PageSetup;
            QMetaObject::invokeMethod(setup, &QAction::trigger, Qt::QueuedConnection);
        } else if (step == PageSetup) {
            if (auto *dialog = dynamic_cast<TPdfPageSetup *>(modal)) {
                auto *paper = dialog->findChild<QComboBox *>(T("纸张"));
                // A3 is chosen by the page-size id stored as item data.
                paper->setCurrentIndex(paper->findData(int(QPageSize::A3)));
                dialog->findChild<QRadioButton *>(T("横向"))->click();
                step = Turned;
                // The step is set before the click, since the preview comes back only on a later
                // tick.
                dialog->findChild<QPushButton *>(T("确定"))->click();
            }
        } else if (step == Turned && modal == preview) {
            // Waits until the preview has taken the new orientation before printing.
            if (pane->orientation() != QPageLayout::Landscape)
                return;
            step = Save;
            QMetaObject::invokeMethod(preview->findChild<QAction *>(T("打印")), &QAction::trigger,
                                      Qt::QueuedConnection);
        } else if (step == Save) {
            if (auto *dialog = dynamic_cast<pk::TSaveFileDialog *>(modal)) {
                saveTitle = dialog->windowTitle();
                // The name the dialog proposes is kept so its ending can be checked.
                proposed = dialog->selectedFiles().value(0);
                // The file is redirected into the temporary folder.
                dialog->selectFile(pdf);
                step = Saved;
                static_cast<QDialog *>(dialog)->accept();
            }
        }
    });
    watch.start(5);
    // Returns once the preview is closed.
    pk::PrintTimetables(nullptr, pk::TDim::班, {a1, b1});
    watch.stop();

    EXPECT_EQ(step, Saved);
    EXPECT_EQ(printTip, T("存为PDF文件（未安装打印机）"));
    EXPECT_TRUE(setupEnabled);
    EXPECT_EQ(saveTitle, T("存为PDF文件"));
    EXPECT_TRUE(proposed.endsWith(T("_班级课表.pdf"))) << proposed.toStdString();
    EXPECT_TRUE(notes.messages.empty());
    // The saved PDF is opened once, through the recording opener.
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(pdf)});
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\n")))) << info.toStdString();
    // A3 landscape, 420 × 297 mm, is 1191 × 842 points, and the two timetables still fit on one
    // page.
    EXPECT_TRUE(info.contains(QStringLiteral("1191 x 842 pts (A3)"))) << info.toStdString();
}

// One paper and orientation of the page setups (ours and a printer's).
struct Paper {
    const char *name;
    QPageSize::PageSizeId id;
};

// Seven papers, each in both orientations, make fourteen instances.
const Paper kPapers[] = {{"A3", QPageSize::A3}, {"A4", QPageSize::A4},         {"A5", QPageSize::A5},
                         {"B4", QPageSize::B4}, {"B5", QPageSize::B5},         {"Letter", QPageSize::Letter},
                         {"Legal", QPageSize::Legal}};

class PrintedPaper : public ReportWindows,
                     public testing::WithParamInterface<std::tuple<Paper, QPageLayout::Orientation>> {
protected:
    // A word of pdftotext's -bbox output, with its box in points.
    struct Word {
        QString text;
        QRectF box;
    };
    // The page size and the words of a one-page PDF, in points.
    static QSizeF pageWords(const QString &pdf, QList<Word> &words)
    {
        // -bbox gives HTML with a page element and one word element per word, with coordinates in
        // points.
        const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
        const QRegularExpression word(QStringLiteral(
            "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
        for (auto it = word.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            // Word text is normalised like the searches, so radical code points compare equal.
            words.append({m.captured(5).normalized(QString::NormalizationForm_KC),
                          QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                 QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
        }
        const auto m = page.match(html);
        EXPECT_TRUE(m.hasMatch()) << html.toStdString();
        // The check expects a one-page PDF; more pages fail here.
        EXPECT_EQ(html.count(QStringLiteral("<page ")), 1);
        return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
};

// Two timetables on one sheet of every paper, upright and turned, through
// the painter the preview and a printer use (on the whole sheet and inside a
// printer's margins) and through the PDF save without a printer: both are
// whole, their last day's and last period's captions and their footers
// inside the sheet (or the margins), the A4 page centred on it.
TEST_P(PrintedPaper, BothTimetablesOfAPageAreWhole)
{
    const auto &[paper, orientation] = GetParam();
    openPlaced(1);
    const pk::TCalen &calen = *pk::currentCalen();
    const TPrintLayout layout = BuildReportLayout(calen);
    const QList<TPrintRecord> records =
        BuildReportTable(pk::TDim::班, {a1, b1}, T("一中"), QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
    const QString lastDay = calen.ArrayDays()[layout.Days.last()]->Title.normalized(QString::NormalizationForm_KC);
    const QString lastPeriod = calen.ArrayHours()[calen.NUM_H() - 1]->IDRich().normalized(QString::NormalizationForm_KC);
    // The sheet in points; landscape swaps its sides.
    QSizeF sheet = QPageSize(paper.id).size(QPageSize::Point);
    if (orientation == QPageLayout::Landscape)
        sheet.transpose();
    const QMarginsF margins(15, 10, 15, 10); // millimetres
    // Points per millimetre, to turn the margins into the PDF's units: 15 mm is about 42.5 pt.
    const double pt = 72 / 25.4;

    QTemporaryDir dir;
    // Three outputs: a printer on the whole sheet, a printer with margins, and the save without a
    // printer.
    enum Path { Printer, PrinterMargins, SavedPdf };
    for (const Path path : {Printer, PrinterMargins, SavedPdf}) {
        SCOPED_TRACE(path == Printer ? "printer" : path == PrinterMargins ? "printer with margins" : "saved PDF");
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(int(path)));
        QPrinter printer(QPrinter::HighResolution);
        SetupTimetablePage(printer);
        // Paper and orientation are set after SetupTimetablePage, so they replace the A4 page it
        // sets.
        printer.setPageSize(QPageSize(paper.id));
        printer.setPageOrientation(orientation);
        QRectF inside(QPointF(0, 0), sheet);
        if (path == PrinterMargins) {
            // With full page off the printer keeps the margins, and every word must fall inside
            // them.
            printer.setFullPage(false);
            ASSERT_TRUE(printer.setPageMargins(margins, QPageLayout::Millimeter));
            inside = inside.adjusted(margins.left() * pt, margins.top() * pt, -margins.right() * pt,
                                     -margins.bottom() * pt);
        }
        if (path == SavedPdf) {
            QString error;
            // The save without a printer writes the file itself and reports any error in the
            // string.
            ASSERT_TRUE(SaveTimetablesPdf(pdf, printer, layout, records, error)) << error.toStdString();
        } else {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            PaintTimetables(printer, layout, records);
        }

        QList<Word> words;
        const QSizeF size = pageWords(pdf, words);
        EXPECT_NEAR(size.width(), sheet.width(), 1);
        EXPECT_NEAR(size.height(), sheet.height(), 1);
        // Half a point of slack around the allowed area, for rounding in the word boxes.
        const QRectF page = inside.adjusted(-0.5, -0.5, 0.5, 0.5);
        const auto found = [&words](const QString &text) {
            QList<QRectF> r;
            for (const Word &w : words)
                if (w.text.startsWith(text.normalized(QString::NormalizationForm_KC)))
                    r.append(w.box);
            return r;
        };
        for (const QString &text : {T("课程表"), T("班级："), lastDay, lastPeriod, T("打印时间："), T("08:30:00")}) {
            const QList<QRectF> boxes = found(text);
            // Each text appears once in each of the two timetables.
            EXPECT_EQ(boxes.size(), 2) << text.toStdString();
            for (const QRectF &box : boxes)
                EXPECT_TRUE(page.contains(box)) << text.toStdString() << " at " << box.x() << "," << box.y() << " "
                                                << box.width() << "x" << box.height();
        }
        EXPECT_EQ(found(T("班级：A")).size(), 1);
        EXPECT_EQ(found(T("班级：B")).size(), 1);
        // Two whole timetables, one above the other, each centred across.
        const QList<QRectF> titles = found(T("课程表")), footers = found(T("08:30:00"));
        if (titles.size() == 2 && footers.size() == 2) {
            // The first timetable ends before the second begins.
            EXPECT_LT(footers[0].bottom(), titles[1].top());
            for (const QRectF &title : titles)
                EXPECT_NEAR(title.center().x(), inside.center().x(), 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, PrintedPaper,
                         testing::Combine(testing::ValuesIn(kPapers),
                                          testing::Values(QPageLayout::Portrait, QPageLayout::Landscape)),
                         [](const testing::TestParamInfo<PrintedPaper::ParamType> &info) {
                             // Names instances such as A3_Portrait.
                             return std::string(std::get<0>(info.param).name)
                                  + (std::get<1>(info.param) == QPageLayout::Portrait ? "_Portrait" : "_Landscape");
                         });

// A save the user starts from the reports: its file, a way to make a first
// good one, and the words that tell a failure.
struct ReportSave {
    const char *name;
    const char *suffix;
    // Saves the report to the given file and returns whether it succeeded.
    bool (*save)(const QString &file);
    const char *message; // before the file's name
};

bool exportWorkbook(const QString &file)
{
    // Hooks are installed only for this call, so every save starts from freshly registered
    // windows.
    pk::ScopedWindowHooks scoped{pk::TWindowHooks{}};
    pk::RegisterReportWindows();
    return pk::windowHooks().ExportTimetablesToXls(nullptr, file);
}

bool printToPdf(const QString &file)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    SetupTimetablePage(printer);
    QList<pk::TObject *> bans;
    // All classes of the current instance, printed with the current time.
    for (pk::TBan *b : pk::currentInst()->FBans)
        bans.append(b);
    return PrintTimetablesTo(printer, BuildReportLayout(*pk::currentCalen()),
                             BuildReportTable(pk::TDim::班, bans, T("一中"), QDateTime::currentDateTime()));
}

// The messages are the expected prefixes; the file's path follows them.
const ReportSave kReportSaves[] = {
    {"Workbook", "xls", exportWorkbook, "课表未能导出：文件读写失败:"},
    {"Pdf", "pdf", printToPdf, "无法写入文件："},
};

// Every save kind against every disk failure in kSaveFailures.
class ReportSaveFailure : public ReportSchool,
                          public testing::WithParamInterface<std::tuple<ReportSave, pktest::SaveFailure>> {};

// However the disk fails, the file saved before stays whole, nothing is left
// beside it, and the user is told which file was not written.
TEST_P(ReportSaveFailure, KeepsTheOldFileAndNamesIt)
{
    const auto &[kind, failure] = GetParam();
    openPlaced(2);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("课表.") + QLatin1String(kind.suffix));
    pk::RecordingNotifier notes;
    pk::ScopedNotifier notifier(&notes);
    // A first good save; the failing one must leave these bytes as they are.
    ASSERT_TRUE(kind.save(file));
    const QByteArray before = pktest::fileBytes(file);
    // Large enough to be a real report, not an empty file.
    ASSERT_GT(before.size(), 1000);
    const QStringList entries = pktest::folderEntries(dir.path());
    {
        // Failures are injected only inside this block.
        pktest::ScopedFailingSaves failing(failure);
        EXPECT_FALSE(kind.save(file));
    }
    EXPECT_EQ(pktest::fileBytes(file), before);
    EXPECT_EQ(pktest::folderEntries(dir.path()), entries);
    // Exactly one error, captioned 错误.
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].kind, pk::RecordingNotifier::Kind::Error);
    EXPECT_EQ(notes.messages[0].caption, T("错误"));
    // isRefusal checks the text against the prefix followed by the file's path.
    EXPECT_TRUE(pktest::isRefusal(notes.messages[0].text, QString::fromUtf8(kind.message) + file))
        << notes.messages[0].text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Points, ReportSaveFailure,
                         testing::Combine(testing::ValuesIn(kReportSaves), testing::ValuesIn(pktest::kSaveFailures)),
                         [](const testing::TestParamInfo<ReportSaveFailure::ParamType> &info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    pktest::saveFailureName({std::get<1>(info.param), info.index});
                         });

} // namespace
// The same save kinds, but under a real limit on the size of written files.
class ReportSaveUnderFileSizeLimit : public ReportSchool, public testing::WithParamInterface<ReportSave> {};

// A real disk that fills up halfway through the new file: the one saved
// before stays whole and the user is told.
TEST_P(ReportSaveUnderFileSizeLimit, KeepsTheOldFileAndNamesIt)
{
    const ReportSave &kind = GetParam();
    openPlaced(2);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("课表.") + QLatin1String(kind.suffix));
    // A sample save measures how large the real file gets.
    const QString sample = dir.filePath(QStringLiteral("样本.") + QLatin1String(kind.suffix));
    pk::RecordingNotifier notes;
    pk::ScopedNotifier notifier(&notes);
    ASSERT_TRUE(kind.save(sample));
    const qint64 size = QFileInfo(sample).size();
    // The sample is removed, so the folder holds only the old file.
    ASSERT_TRUE(QFile::remove(sample));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const QStringList entries = pktest::folderEntries(dir.path());
    const auto refused = [&] {
        // A refusal is a failed save with one message that adds the size-limit note to the usual
        // prefix and path.
        return !kind.save(file) && notes.messages.size() == 1
            && notes.messages[0].text == QString::fromUtf8(kind.message) + file + T("（超出文件大小限制）");
    };
    // The limit is half the sample's size, so the new file fails midway; rlim_t is the POSIX
    // resource-limit type.
    EXPECT_EQ(pktest::saveUnderFileSizeLimit(rlim_t(size / 2), refused), pktest::ChildSave::Refused);
    // The three-byte old file survives.
    EXPECT_EQ(pktest::fileBytes(file), QByteArray("old"));
    EXPECT_EQ(pktest::folderEntries(dir.path()), entries);
}

// One instance per save kind, named Workbook and Pdf.
INSTANTIATE_TEST_SUITE_P(Kinds, ReportSaveUnderFileSizeLimit, testing::ValuesIn(kReportSaves),
                         [](const testing::TestParamInfo<ReportSave> &info) { return std::string(info.param.name); });

} // namespace pktest
