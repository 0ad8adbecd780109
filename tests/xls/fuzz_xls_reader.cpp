// libFuzzer entry: any bytes must give a workbook or an error, never a crash or a hang.
#include "xls/workbook_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    pk::xls::Workbook book;
    pk::xls::Error error;
    if (pk::xls::readWorkbook(bytes, book, error)) {
        for (const pk::xls::Sheet &s : book.sheets) {
            (void)s.usedRange();
            (void)s.textGrid(8, 8);
        }
    }
    return 0;
}
