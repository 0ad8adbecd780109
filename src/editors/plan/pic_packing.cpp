/*
 * Keeps a first-fit packing of rectangles on a grid of squares that grows as needed. FGes holds
 * the agent number on each square in row-major order, and FRowVacant counts the free squares of
 * each row so that full rows are skipped. Place searches rows from the top and columns from the
 * left, adding columns for a wide picture and rows below as needed. Agents are numbered in order
 * of placement. Remove frees an agent's squares but keeps its slot, so numbers are never reused.
 */
#include "editors/plan/pic_packing.h"

#include "core/fault.h"

namespace pk {

TPicPacking::TPicPacking(int clientWidth)
{
    // At least one column is always made. Columns are added until the last one's right pixel
    // reaches clientWidth. For example, width 25 gives 3 columns: the right edges are 9, 19 and
    // 29, and the loop stops at 29.
    do
        AddColumn();
    while (Square * (FCols - 1) + Square - 1 < clientWidth);
}

void TPicPacking::AddRow()
{
    FGes.resize(FGes.size() + std::size_t(FCols), -1);
    FRowVacant.push_back(FCols);
    ++FRows;
}

void TPicPacking::AddColumn()
{
    // The row stride changes with the column count, so the whole grid is copied square by square
    // into the wider layout. The new last column of each row starts free.
    std::vector<int> wider(std::size_t(FRows) * std::size_t(FCols + 1), -1);
    for (int r = 0; r < FRows; ++r)
        for (int c = 0; c < FCols; ++c)
            wider[std::size_t(r) * std::size_t(FCols + 1) + std::size_t(c)] = At(r, c);
    FGes.swap(wider);
    ++FCols;
    // Each row gains one free square from the new column.
    for (int &v : FRowVacant)
        ++v;
}

bool TPicPacking::Fits(int r, int c, int w, int h) const
{
    for (int i = r; i < r + h; ++i)
        for (int j = c; j < c + w; ++j)
            if (At(i, j) >= 0)
                return false;
    return true;
}

int TPicPacking::Place(int w, int h)
{
    if (w < 1 || h < 1)
        pk::raise("TPicPacking.Place");
    while (FCols < w)
        AddColumn();
    int top = -1, left = -1;
    // Rows already full are skipped. A row at or past the bottom is always checked, and AddRow
    // first makes enough rows below it for the picture's height. Since w ≤ FCols, a new empty row
    // always fits, so the loop ends.
    for (int r = 0; top < 0; ++r) {
        if (r < FRows && FRowVacant[std::size_t(r)] == 0)
            continue;
        while (FRows < r + h)
            AddRow();
        // Free squares of the row in column order; past C − w nothing fits.
        for (int c = 0; c + w <= FCols; ++c)
            if (At(r, c) < 0 && Fits(r, c, w, h)) {
                top = r;
                left = c;
                break;
            }
    }
    // The new agent's number is its index in FAgents, which counts removed agents too.
    const int id = int(FAgents.size());
    TPicAgent a;
    a.Br1 = top;
    a.Br2 = top + h - 1;
    a.Bc1 = left;
    a.Bc2 = left + w - 1;
    a.Live = true;
    FAgents.push_back(a);
    for (int r = a.Br1; r <= a.Br2; ++r) {
        for (int c = a.Bc1; c <= a.Bc2; ++c)
            At(r, c) = id;
        // Each covered row loses w free squares, keeping FRowVacant equal to the free squares
        // actually in the row.
        FRowVacant[std::size_t(r)] -= w;
    }
    return id;
}

void TPicPacking::Remove(int agent)
{
    // at() throws for an unknown number. Removing an agent twice raises instead of restoring the
    // free counts a second time.
    TPicAgent &a = FAgents.at(std::size_t(agent));
    if (!a.Live)
        pk::raise("TPicPacking.Remove");
    a.Live = false;
    for (int r = a.Br1; r <= a.Br2; ++r) {
        for (int c = a.Bc1; c <= a.Bc2; ++c)
            At(r, c) = -1;
        // The grid does not shrink, so RowCount keeps any rows that become empty.
        FRowVacant[std::size_t(r)] += a.Bc2 - a.Bc1 + 1;
    }
}

int TPicPacking::AgentAt(int br, int bc) const
{
    if (br < 0 || bc < 0 || br >= FRows || bc >= FCols)
        return -1;
    return At(br, bc);
}

std::vector<int> TPicPacking::AgentsIn(int x, int y, int width, int height) const
{
    std::vector<int> r;
    // An agent covering several squares in the area is listed only once. Squares outside the grid
    // give -1 through AgentAt and are skipped.
    std::vector<bool> seen(FAgents.size(), false);
    const int r1 = y / Square, r2 = (y + height) / Square;
    const int c1 = x / Square, c2 = (x + width) / Square - 1;
    for (int i = r1; i <= r2; ++i)
        for (int j = c1; j <= c2; ++j) {
            const int a = AgentAt(i, j);
            if (a >= 0 && !seen[std::size_t(a)]) {
                seen[std::size_t(a)] = true;
                r.push_back(a);
            }
        }
    return r;
}

} // namespace pk
