// libFuzzer entry: any bytes must give a workbook or an error, never a crash or a hang.
#include "xls/workbook_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    pk::xls::Workbook book;
    pk::xls::Error error;
    if (pk::xls::readWorkbook(bytes, book, error)) {
        using pk::xls::kMaxColumns, pk::xls::kMaxRows;
        for (const pk::xls::Sheet &s : book.sheets) {
            (void)s.usedRange();
            // The walk gives each position within its bounds once.
            bool seen[8][8] = {};
            s.forEachShownCell(8, 8, [&seen](int r, int c, const QString &) {
                if (r < 0 || r >= 8 || c < 0 || c >= 8 || seen[r][c])
                    std::abort();
                seen[r][c] = true;
            });
            // Whatever the bytes, what is read lies inside the format's sheet.
            for (const pk::xls::Cell &c : s.cells)
                if (c.row < 0 || c.row >= kMaxRows || c.col < 0 || c.col >= kMaxColumns)
                    std::abort();
            for (const pk::xls::CellRange &m : s.merged)
                if (m.isEmpty() || m.firstRow < 0 || m.lastRow >= kMaxRows || m.firstCol < 0 || m.lastCol >= kMaxColumns)
                    std::abort();
        }
    }
    return 0;
}
