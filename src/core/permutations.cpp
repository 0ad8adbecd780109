/*
 * Builds every ordering of 0..n-1 by repeated insertion, growing a flat row-major table one size
 * at a time from the single row for 1. BuildPermutations copies that table into rows of 32-bit
 * ints. TPermutationTable keeps it as bytes, and Permutations hands out one shared table per n
 * from 2 to 10, built on the first request.
 */
#include "core/permutations.h"

#include "core/fault.h"

#include <mutex>

namespace pk {

namespace {

constexpr int kMaxN = 10;

// 10! = 3,628,800 still fits an int, and kMaxN keeps n at 10 or below.
int factorial(int n)
{
    int f = 1;
    for (int i = 2; i <= n; ++i)
        f *= i;
    return f;
}

// Fills the flat table for n from the flat table for n-1.
template <typename Cell>
std::vector<Cell> extend(const std::vector<Cell> &prev, int n)
{
    const int m = factorial(n - 1);
    // (n-1)! rows of n-1 become n! rows of n; every cell is overwritten, so the -1 fill never
    // survives.
    std::vector<Cell> next(static_cast<std::size_t>(m) * n * n, Cell(-1));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j) {
            const Cell *src = prev.data() + static_cast<std::size_t>(j) * (n - 1);
            Cell *dst = next.data() + (static_cast<std::size_t>(i) * m + j) * n;
            for (int c = 0; c < i; ++c)
                dst[c] = src[c];
            // Row j of the smaller table with n-1 placed at position i: from (1,0) with n = 3 and
            // i = 1 this gives (1,2,0).
            dst[i] = Cell(n - 1);
            for (int c = i + 1; c < n; ++c)
                dst[c] = src[c - 1];
        }
    }
    return next;
}

template <typename Cell>
std::vector<Cell> buildFlat(int n)
{
    std::vector<Cell> table{Cell(0)};
    for (int k = 2; k <= n; ++k)
        table = extend(table, k);
    return table;
}

} // namespace

void BuildPermutations(int n, int &count, TAAInts &table)
{
    if (n < 1 || n > kMaxN)
        raise("BuildPermutations");
    const std::vector<std::int32_t> flat = buildFlat<std::int32_t>(n);
    count = factorial(n);
    table.assign(static_cast<std::size_t>(count), {});
    for (int r = 0; r < count; ++r)
        table[static_cast<std::size_t>(r)].assign(flat.begin() + static_cast<std::ptrdiff_t>(r) * n,
                                                  flat.begin() + static_cast<std::ptrdiff_t>(r + 1) * n);
}

void BuildPermutations(int n, TAAInts &table)
{
    int count = 0;
    BuildPermutations(n, count, table);
}

TPermutationTable::TPermutationTable(int n) : m_n(n), m_rows(0)
{
    if (n < 1 || n > kMaxN)
        raise("TPermutationTable");
    m_rows = factorial(n);
    m_cells = buildFlat<std::uint8_t>(n);
}

const TPermutationTable &Permutations(int n)
{
    if (n < 2 || n > kMaxN)
        raise("Permutations");
    // Built lazily: the table for 10 alone is 36 MB and many runs never
    // need it.
    static std::once_flag once[kMaxN - 1];
    static const TPermutationTable *tables[kMaxN - 1] = {};
    // call_once for each n means concurrent first calls build that table only once; the table then
    // stays allocated for the life of the program.
    std::call_once(once[n - 2], [n] { tables[n - 2] = new TPermutationTable(n); });
    return *tables[n - 2];
}

} // namespace pk
