// The layout figures of a studio page, from worked numbers.
#include "studio/studio_layout.h"

#include <gtest/gtest.h>

using namespace pk;

namespace {

TEST(StudioLayout, RestDaysShowWhenEveryDayGetsSixtyPixels)
{
    const struct {
        int width, days, dr;
    } cases[] = {{400, 7, -1}, {420, 7, 1}, {419, 7, -1}, {300, 5, 1}, {299, 5, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(Calc公休日显隐dr_auto(c.width, c.days), c.dr) << c.width << " / " << c.days;
}

TEST(StudioLayout, MiniTableWidthsAndColumns)
{
    // One-week cycle, five visible days: 11 × 6 + 1.
    EXPECT_EQ(Calc辅助小小列宽(1), 10);
    EXPECT_EQ(Calc辅助小小列宽(2), 14);
    EXPECT_EQ(Calc辅助小表宽度(10, 5), 67);
    EXPECT_EQ(Calc辅助小表宽度(14, 7), 121);

    const struct {
        int page, table, columns;
    } cases[] = {
        {1000, 67, 4}, // 265 / 67 = 3.96
        {800, 67, 3},  // 209 / 67 = 3.12
        {400, 67, 1},  // 97 / 67 = 1.45
        {100, 67, 0},  // 13 / 67
        {40, 67, 0},   // below zero: none
        {3000, 67, 5}, // 825 / 67 = 12.3: at most five
    };
    for (const auto &c : cases)
        EXPECT_EQ(Calc辅助小表显示栏数_auto(c.page, c.table), c.columns) << c.page;

    EXPECT_EQ(Calc分表辅助区宽度(67, 0), 0);
    EXPECT_EQ(Calc分表辅助区宽度(67, 3), 216);
}

TEST(StudioLayout, DaysAndPeriodsShareTheBoardLeftoverToTheFirst)
{
    // (803 - 216 - 5 - 59) / 5 = 104, three pixels over.
    const std::vector<TLeftWidth> days = Calc分表DALeftWidths(803, 216, 5);
    const std::vector<TLeftWidth> expected{{0, 105}, {106, 105}, {212, 105}, {318, 104}, {423, 104}};
    EXPECT_EQ(days, expected);
    EXPECT_EQ(Calc分表DALeftWidths(800, 216, 5)[1], (TLeftWidth{105, 104}));

    // (400 - 7 - 40) / 7 = 50, three pixels over.
    const std::vector<TTopHeight> hours = Calc分表HATopHeights(400, 7);
    ASSERT_EQ(hours.size(), 7u);
    EXPECT_EQ(hours[0], (TTopHeight{0, 51}));
    EXPECT_EQ(hours[2], (TTopHeight{104, 51}));
    EXPECT_EQ(hours[3], (TTopHeight{156, 50}));
    EXPECT_EQ(hours[6], (TTopHeight{309, 50}));

    // A board too small for its days gets empty columns, never negative ones.
    for (const TLeftWidth &d : Calc分表DALeftWidths(50, 0, 7))
        EXPECT_EQ(d.Width, 0);
    EXPECT_TRUE(Calc分表DALeftWidths(800, 0, 0).empty());
}

} // namespace
