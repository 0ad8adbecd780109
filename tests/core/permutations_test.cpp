/*
 * Checks the permutation tables. BuildPermutations fills a row table for n from 1 to 10,
 * Permutations(n) returns a shared table for n from 2 to 10 that is built once and reused, and
 * TPermutationTable can be built for 1 to 10. Rows are ordered by insertion: the table for n is n
 * blocks, and block i holds the table for n−1 with n−1 inserted at position i. The identity is
 * therefore always the last row.
 */
#include "core/permutations.h"

#include "expect_fault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace pk;

TEST(Permutations, SmallTablesInInsertionOrder)
{
    TAAInts t;
    int count = 0;
    // For 3 there are blocks of 2! rows: i=0 puts 2 first ({2,1,0},{2,0,1}), i=1 puts it in the
    // middle, and i=2 puts it last, ending with {0,1,2}.
    BuildPermutations(2, count, t);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(t, (TAAInts{{1, 0}, {0, 1}}));
    BuildPermutations(3, count, t);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(t, (TAAInts{{2, 1, 0}, {2, 0, 1}, {1, 2, 0}, {0, 2, 1}, {1, 0, 2}, {0, 1, 2}}));
    // The overload without a count still fills the table; n=1 gives the single row {0}.
    BuildPermutations(1, t);
    EXPECT_EQ(t, (TAAInts{{0}}));
    EXPECT_FAULT(BuildPermutations(11, t), "BuildPermutations");
}

TEST(Permutations, EveryRowADistinctPermutationEndingWithIdentity)
{
    for (int n = 2; n <= 8; ++n) {
        const TPermutationTable &t = Permutations(n);
        // n! is computed directly to check the row count. Each row must then sort to 0..n−1, and
        // all rows must be distinct.
        int fact = 1;
        for (int i = 2; i <= n; ++i)
            fact *= i;
        ASSERT_EQ(t.RowCount(), fact);
        std::set<std::vector<int>> seen;
        for (int r = 0; r < t.RowCount(); ++r) {
            std::vector<int> row(t.Row(r).begin(), t.Row(r).end());
            std::vector<int> sorted = row;
            std::sort(sorted.begin(), sorted.end());
            for (int c = 0; c < n; ++c)
                ASSERT_EQ(sorted[c], c) << "n=" << n << " row " << r; // also rules out a leftover -1
            seen.insert(row);
        }
        EXPECT_EQ(int(seen.size()), fact) << n;
        for (int c = 0; c < n; ++c)
            EXPECT_EQ(t.At(t.RowCount() - 1, c), c);
    }
}

TEST(Permutations, SharedTableMatchesRowTable)
{
    TAAInts rows;
    BuildPermutations(6, rows);
    const TPermutationTable &t = Permutations(6);
    ASSERT_EQ(t.RowCount(), int(rows.size()));
    for (int r = 0; r < t.RowCount(); ++r)
        for (int c = 0; c < 6; ++c)
            ASSERT_EQ(t.At(r, c), rows[r][c]);
    // A second call returns the same object rather than building again.
    EXPECT_EQ(&Permutations(6), &t); // built once
}

TEST(Permutations, LargestTable)
{
    const TPermutationTable &t = Permutations(10);
    ASSERT_EQ(t.RowCount(), 3628800);
    // Row i*9! + j is row j of the table for 9 with 9 inserted at i.
    const TPermutationTable &t9 = Permutations(9);
    // Each block holds 9! = 362880 rows, and ten blocks give 3628800. i=9 appends 9 at the end of
    // the row.
    const int m = t9.RowCount();
    for (int i : {0, 4, 9}) {
        for (int j : {0, 1, 12345, m - 1}) {
            const auto row = t.Row(i * m + j);
            const auto prev = t9.Row(j);
            std::vector<int> expect(prev.begin(), prev.end());
            expect.insert(expect.begin() + i, 9);
            EXPECT_EQ(std::vector<int>(row.begin(), row.end()), expect) << i << "," << j;
        }
    }
    // The shared tables start at 2, unlike TPermutationTable, which accepts 1.
    EXPECT_FAULT(Permutations(1), "Permutations");
    EXPECT_FAULT(Permutations(11), "Permutations");
}

TEST(Permutations, SizesOutsideTheTablesRaise)
{
    for (int n : {-1, 0, 11, 13, 40})
        EXPECT_FAULT(TPermutationTable{n}, "TPermutationTable") << n;
    TAAInts t;
    for (int n : {0, 11, 13})
        EXPECT_FAULT(BuildPermutations(n, t), "BuildPermutations") << n;
    EXPECT_EQ(TPermutationTable(1).RowCount(), 1);
}
