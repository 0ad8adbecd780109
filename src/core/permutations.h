#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pk {

// Rows of 32-bit integers.
using TAAInts = std::vector<std::vector<std::int32_t>>;

// All n! orderings of 0 .. n-1 (1 <= n <= 10), in insertion order: for each
// position i of the new element n-1 (outer) and each row j of the table for
// n-1 (inner), row i*(n-1)! + j is row j with n-1 inserted at i. The table for
// 3 is (2,1,0), (2,0,1), (1,2,0), (0,2,1), (1,0,2), (0,1,2).
void BuildPermutations(int n, int &count, TAAInts &table);
void BuildPermutations(int n, TAAInts &table);

// One process-wide table, held as one flat block of bytes (n! rows of n).
class TPermutationTable {
public:
    explicit TPermutationTable(int n);

    int N() const { return m_n; }
    int RowCount() const { return m_rows; }
    std::span<const std::uint8_t> Row(int row) const
    {
        return {m_cells.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(m_n),
                static_cast<std::size_t>(m_n)};
    }
    int At(int row, int column) const
    {
        return m_cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_n) + static_cast<std::size_t>(column)];
    }

private:
    int m_n;
    int m_rows;
    std::vector<std::uint8_t> m_cells;
};

// The table for n (2 <= n <= 10), built on first use and kept until the
// program ends. Raises "Permutations" for another n.
const TPermutationTable &Permutations(int n);

} // namespace pk
