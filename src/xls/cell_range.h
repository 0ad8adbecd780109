#pragma once

namespace pk::xls {

// The sheet size of the format: the reader keeps every cell and merged range
// inside it, the writer refuses anything past it.
constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;

// A rectangle of cells, 0-based and inclusive.
struct CellRange {
    int firstRow = 0;
    int firstCol = 0;
    int lastRow = -1;
    int lastCol = -1;

    bool isEmpty() const { return lastRow < firstRow || lastCol < firstCol; }
    bool contains(int row, int col) const
    {
        return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol;
    }
    bool intersects(const CellRange &o) const
    {
        return !isEmpty() && !o.isEmpty() && firstRow <= o.lastRow && o.firstRow <= lastRow && firstCol <= o.lastCol
            && o.firstCol <= lastCol;
    }
    bool operator==(const CellRange &) const = default;
};

} // namespace pk::xls
