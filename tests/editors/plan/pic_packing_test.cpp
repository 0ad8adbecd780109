#include "editors/plan/pic_packing.h"

#include <gtest/gtest.h>

using namespace pk;

namespace {

struct Placed {
    int br, bc, w, h;
};

void ExpectAt(const TPicPacking &p, int agent, const Placed &want)
{
    const TPicPacking::TPicAgent &a = p.Agent(agent);
    EXPECT_EQ(a.Br1, want.br) << agent;
    EXPECT_EQ(a.Bc1, want.bc) << agent;
    EXPECT_EQ(a.Bc2 - a.Bc1 + 1, want.w) << agent;
    EXPECT_EQ(a.Br2 - a.Br1 + 1, want.h) << agent;
}

// 5 × classes + 1 columns by 3 × positions + 3 rows.
int W(int classes) { return 5 * classes + 1; }
int H(int positions) { return 3 * positions + 3; }

TEST(PicPacking, ColumnsReachTheBoxWidth)
{
    const struct {
        int width, cols;
    } cases[] = {{787, 79}, {9, 1}, {10, 2}, {19, 2}, {20, 3}, {0, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(TPicPacking(c.width).ColCount(), c.cols) << c.width;
}

TEST(PicPacking, TwoClassesOverTwoPositionsSitSideBySide)
{
    TPicPacking p(787);
    const int first = p.Place(W(2), H(2));
    const int second = p.Place(W(2), H(2));
    ExpectAt(p, first, {0, 0, 11, 9});
    ExpectAt(p, second, {0, 11, 11, 9});
    EXPECT_EQ(p.Agent(first).Width(), 110);
    EXPECT_EQ(p.Agent(first).Height(), 90);
    EXPECT_EQ(p.Agent(second).X1(), 110);
    EXPECT_EQ(p.RowCount(), 9);
    EXPECT_EQ(p.ScrollHeight(), 100);
}

TEST(PicPacking, FirstFitFillsRowsTopToBottom)
{
    // 30 columns: two 11-wide pictures fit in a row, a third goes below them.
    TPicPacking p(299);
    ASSERT_EQ(p.ColCount(), 30);
    const int a = p.Place(11, 9);
    const int b = p.Place(11, 9);
    const int c = p.Place(11, 9);
    // A low picture fits in the 8 free columns at the right of the first rows.
    const int d = p.Place(6, 6);
    ExpectAt(p, a, {0, 0, 11, 9});
    ExpectAt(p, b, {0, 11, 11, 9});
    ExpectAt(p, c, {9, 0, 11, 9});
    ExpectAt(p, d, {0, 22, 6, 6});
    // The next taller one finds the first rows with room for all its height.
    ExpectAt(p, p.Place(6, 6), {6, 22, 6, 6});
    // Below the second one the free run of 16 first opens under the sixth.
    ExpectAt(p, p.Place(16, 3), {12, 11, 16, 3});
}

TEST(PicPacking, RemovedPictureLeavesAHoleForTheNextThatFits)
{
    TPicPacking p(787);
    std::vector<int> agents;
    for (int i = 0; i < 8; ++i)
        agents.push_back(p.Place(W(2), H(2)));
    ExpectAt(p, agents[7], {9, 0, 11, 9}); // seven to a row
    p.Remove(agents[1]);
    EXPECT_EQ(p.AgentAt(0, 11), -1);
    EXPECT_EQ(p.AgentAt(0, 22), agents[2]);
    // Too wide for the hole: goes to the first place it fits.
    ExpectAt(p, p.Place(W(3), H(2)), {9, 11, 16, 9});
    // Fits the hole exactly.
    ExpectAt(p, p.Place(W(2), H(2)), {0, 11, 11, 9});
    EXPECT_ANY_THROW(p.Remove(agents[1])) << "freed once only";
}

TEST(PicPacking, PictureWiderThanTheGridWidensItFirst)
{
    TPicPacking p(787);
    const int small = p.Place(W(2), H(1));
    // 16 classes: 81 squares, the box has 79.
    const int wide = p.Place(W(16), H(2));
    EXPECT_EQ(p.ColCount(), 81);
    ExpectAt(p, wide, {6, 0, 81, 9});
    EXPECT_LE(p.Agent(wide).Bc2, p.ColCount() - 1);
    ExpectAt(p, small, {0, 0, 11, 6});
    // As wide as the grid: only an entirely free row takes it.
    ExpectAt(p, p.Place(81, 1), {15, 0, 81, 1});
    // The widened grid serves the rest as before.
    ExpectAt(p, p.Place(W(2), H(1)), {0, 11, 11, 6});
}

TEST(PicPacking, AgentsInAVisibleArea)
{
    TPicPacking p(787);
    std::vector<int> agents;
    for (int i = 0; i < 14; ++i)
        agents.push_back(p.Place(W(2), H(2)));
    // 100 pixels high from the top: the first two rows of pictures touch it
    // (rows 0 to 10).
    EXPECT_EQ(p.AgentsIn(0, 0, 787, 100).size(), 14u);
    EXPECT_EQ(p.AgentsIn(0, 0, 787, 80).size(), 7u);
    EXPECT_EQ(p.AgentsIn(0, 0, 110, 80), std::vector<int>{agents[0]});
    EXPECT_EQ(p.AgentsIn(0, 95, 110, 10), std::vector<int>{agents[7]});
    p.Remove(agents[0]);
    EXPECT_TRUE(p.AgentsIn(0, 0, 110, 80).empty());
}

} // namespace
