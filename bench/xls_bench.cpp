// Writing and reading a workbook of 1000 rows x 30 columns, the size of a
// large school's class overview.
#include "xls/workbook_reader.h"
#include "xls/workbook_writer.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 1000;
constexpr int kCols = 30;

void fill(pk::xls::WorkbookWriter &book)
{
    using namespace pk::xls;
    static const char16_t *courses[] = {u"语文", u"数学", u"英语", u"物理", u"化学", u"生物", u"历史", u"地理"};
    SheetWriter &s = book.addSheet(QStringLiteral("班级总课表"));
    CellFormat centred = book.defaultFormat();
    centred.centre();
    centred.wrap = true;
    for (int c = 1; c < kCols; ++c) {
        s.setColumnFormat(c, centred);
        s.setColumnWidth(c, 7);
    }
    for (int r = 0; r < kRows; ++r) {
        s.setText(r, 0, QStringLiteral("班级%1").arg(r));
        for (int c = 1; c < kCols; ++c) {
            if (c % 10 == 0)
                s.setNumber(r, c, r * 0.5 + c);
            else
                s.setText(r, c, QString::fromUtf16(courses[(r + c) % 8]) + QStringLiteral("\r\n(教师%1)").arg((r * 7 + c) % 300));
        }
    }
    for (int r = 0; r < kRows; r += 10)
        s.outline({r, 0, r + 9, kCols - 1}, Border::Thin);
}

QByteArray workbookBytes()
{
    pk::xls::WorkbookWriter book;
    fill(book);
    QByteArray bytes;
    pk::xls::Error error;
    book.toBytes(bytes, error);
    return bytes;
}

void BM_XlsWrite1000x30(benchmark::State &state)
{
    for (auto _ : state) {
        pk::xls::WorkbookWriter book;
        fill(book);
        QByteArray bytes;
        pk::xls::Error error;
        benchmark::DoNotOptimize(book.toBytes(bytes, error));
        state.counters["bytes"] = double(bytes.size());
    }
}
BENCHMARK(BM_XlsWrite1000x30)->Unit(benchmark::kMillisecond);

// Encoding alone, from a writer already filled.
void BM_XlsEncode1000x30(benchmark::State &state)
{
    pk::xls::WorkbookWriter book;
    fill(book);
    for (auto _ : state) {
        QByteArray bytes;
        pk::xls::Error error;
        benchmark::DoNotOptimize(book.toBytes(bytes, error));
    }
}
BENCHMARK(BM_XlsEncode1000x30)->Unit(benchmark::kMillisecond);

void BM_XlsRead1000x30(benchmark::State &state)
{
    const QByteArray bytes = workbookBytes();
    for (auto _ : state) {
        pk::xls::Workbook book;
        pk::xls::Error error;
        benchmark::DoNotOptimize(pk::xls::readWorkbook(bytes, book, error));
        if (book.sheets.isEmpty() || book.sheets.first().cells.size() != kRows * kCols)
            state.SkipWithError("workbook did not read back");
    }
}
BENCHMARK(BM_XlsRead1000x30)->Unit(benchmark::kMillisecond);

} // namespace
