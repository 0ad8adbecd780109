// The new-task wizard's "导入总体规划" (offscreen): reading the chosen
// workbook and filling the grid of each sheet it knows. Cases: a realistic
// 18-class school; the wizard's test workbook with its merged range A1:A2
// (班级) widened to the whole sheet, to its first 10,000 rows, and to 4,096
// rows (the largest grid the wizard imports, every cell showing a text); and
// the test workbook with a lone cell at the sheet's last cell; the 18-class
// school with each of its plan's 16 merged ranges rewritten as one and the
// same 16,384 x 64 range from A1. Counters:
// whether the workbook was imported (1) or refused (0), the cells its grids
// hold, and the process's peak memory; run one case per process
// (--benchmark_filter) to read its own peak.

#include "school_gen.h"

#include "core/notifier.h"
#include "wizard/new_task_wizard.h"
#include "wizard/sheet_grid.h"
#include "xls/byte_order.h"
#include "xls/compound_file.h"
#include "xls/workbook_reader.h"
#include "xls/workbook_writer.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace pk;

namespace {

struct Env {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<ScopedSignIn> signIn;
    QTemporaryDir dir;
};

Env &env()
{
    static Env e;
    if (!e.app) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "wizard_import_bench";
        static char *argv[] = {name, nullptr};
        e.app = std::make_unique<QApplication>(argc, argv);
        e.signIn = std::make_unique<ScopedSignIn>(QStringLiteral("bench"), pkgen::samplePayload());
    }
    return e;
}

QString fixture(const char *name) { return QStringLiteral(PAIKE_SOURCE_DIR "/tests/model/ntk/fixtures/") + QLatin1String(name); }

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString saved(const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(env().dir.path()).filePath(name + QStringLiteral(".xls"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

// The test workbook with its merged range A1:A2 rewritten in place as
// rows 0..lastRow x columns 0..254, as the file the wizard froze on had it.
QByteArray widenedPlan(unsigned lastRow)
{
    xls::CompoundFileReader cf;
    xls::Error error;
    QByteArray stream;
    if (!cf.open(readAll(fixture("xlwt_plan.xls")), error) || !cf.readStream(QStringLiteral("Workbook"), stream, error))
        return {};
    for (qsizetype pos = 0; pos + 4 <= stream.size(); pos += 4 + xls::le16(stream.constData() + pos + 2)) {
        if (xls::le16(stream.constData() + pos) != 0x00E5) // MERGEDCELLS
            continue;
        const qsizetype count = xls::le16(stream.constData() + pos + 4);
        for (qsizetype i = 0; i < count; ++i) {
            const qsizetype at = pos + 6 + 8 * i; // rows, then columns
            auto field = [&](int k) { return xls::le16(stream.constData() + at + 2 * k); };
            if (field(0) != 0 || field(1) != 1 || field(2) != 0 || field(3) != 0)
                continue;
            xls::set16(stream, at + 2, lastRow);
            xls::set16(stream, at + 6, 254);
            return xls::buildCompoundFile(QStringLiteral("Workbook"), stream);
        }
    }
    return {};
}

// The 18-class school with every merged range of its plan rewritten in place
// as A1:BL16384: each alone fills the largest grid imported, and together
// they reach the reader's bound on the ranges' summed area.
QByteArray overlappingPlan()
{
    xls::CompoundFileReader cf;
    xls::Error error;
    QByteArray stream;
    if (!cf.open(readAll(fixture("school_18.xls")), error) || !cf.readStream(QStringLiteral("Workbook"), stream, error))
        return {};
    int rewritten = 0;
    for (qsizetype pos = 0; pos + 4 <= stream.size(); pos += 4 + xls::le16(stream.constData() + pos + 2)) {
        if (xls::le16(stream.constData() + pos) != 0x00E5) // MERGEDCELLS
            continue;
        const qsizetype count = xls::le16(stream.constData() + pos + 4);
        for (qsizetype i = 0; i < count; ++i, ++rewritten) {
            const qsizetype at = pos + 6 + 8 * i; // rows, then columns
            xls::set16(stream, at, 0);
            xls::set16(stream, at + 2, 16383);
            xls::set16(stream, at + 4, 0);
            xls::set16(stream, at + 6, 63);
        }
    }
    return rewritten == 16 ? xls::buildCompoundFile(QStringLiteral("Workbook"), stream) : QByteArray();
}

// The test workbook's sheets written again with one more cell at IV65536 of
// the overall plan.
QByteArray planWithLastCell()
{
    xls::Workbook wb;
    xls::Error error;
    if (!xls::readWorkbookFile(fixture("xlwt_plan.xls"), wb, error))
        return {};
    xls::WorkbookWriter book;
    for (const xls::Sheet &sheet : wb.sheets) {
        xls::SheetWriter &s = book.addSheet(sheet.name);
        for (const xls::Cell &c : sheet.cells)
            s.setText(c.row, c.col, c.text);
        for (const xls::CellRange &m : sheet.merged)
            s.merge(m);
    }
    book.sheet(0).setText(xls::kMaxRows - 1, xls::kMaxColumns - 1, QStringLiteral("x"));
    QByteArray bytes;
    book.toBytes(bytes, error);
    return bytes;
}

void importCase(benchmark::State &state, const QString &path, const QString &sheet)
{
    env();
    if (path.isEmpty()) {
        state.SkipWithError("the workbook could not be made");
        return;
    }
    RecordingNotifier messages;
    ScopedNotifier scoped(&messages);
    double imported = 0, cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<wizard::TfmNewTask>(nullptr);
        w->SelectXlsFile(path);
        w->edXlsSheet->setCurrentText(sheet);
        state.ResumeTiming();
        w->Import();
        state.PauseTiming();
        imported = w->Imported() ? 1 : 0;
        cells = 0;
        for (const TNTKSheetInfo &info : NTKSheetInfos())
            if (const wizard::TNTKGrid *g = w->Grid(info.Kind))
                cells += double(g->rowCount()) * g->columnCount();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["imported"] = imported;
    state.counters["grid_cells"] = cells;
    state.counters["peak_MB"] = pkgen::peakRssKiB() / 1024.0;
}

void BM_WizardImportSchool18(benchmark::State &state)
{
    importCase(state, fixture("school_18.xls"), QStringLiteral("总体规划"));
}
BENCHMARK(BM_WizardImportSchool18)->Unit(benchmark::kMillisecond);

void BM_WizardImportWholeSheetMerge(benchmark::State &state)
{
    importCase(state, saved(QStringLiteral("whole"), widenedPlan(65535)), QStringLiteral("总体规划"));
}
BENCHMARK(BM_WizardImportWholeSheetMerge)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WizardImportTenThousandRowMerge(benchmark::State &state)
{
    importCase(state, saved(QStringLiteral("rows"), widenedPlan(9999)), QStringLiteral("总体规划"));
}
BENCHMARK(BM_WizardImportTenThousandRowMerge)->Unit(benchmark::kMillisecond)->Iterations(1);

// The largest grid imported: A1:A2 widened to 4,096 rows x 255 columns,
// every cell of the grid showing 班级.
void BM_WizardImportLargestGrid(benchmark::State &state)
{
    importCase(state, saved(QStringLiteral("largest"), widenedPlan(4095)), QStringLiteral("总体规划"));
}
BENCHMARK(BM_WizardImportLargestGrid)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WizardImportLastCell(benchmark::State &state)
{
    importCase(state, saved(QStringLiteral("last"), planWithLastCell()), QStringLiteral("总体规划"));
}
BENCHMARK(BM_WizardImportLastCell)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WizardImportOverlappingMerges(benchmark::State &state)
{
    importCase(state, saved(QStringLiteral("overlapping"), overlappingPlan()), QStringLiteral("总体规划"));
}
BENCHMARK(BM_WizardImportOverlappingMerges)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
