/*
 * Pure layout arithmetic for the studio page, chained: day column width gives mini-table width,
 * which gives the automatic table count and the side-area width, which narrows the board columns.
 */
#include "studio/studio_layout.h"

#include "core/array_routines.h"

#include <algorithm>
#include <cmath>

namespace pk {

int Calc公休日显隐dr_auto(int pageWidth, int dayCount)
{
    return dayCount > 0 && pageWidth >= 60 * dayCount ? 1 : -1;
}

int Calc辅助小小列宽(int weekCount) { return weekCount == 2 ? 14 : 10; }

int Calc辅助小表宽度(int 辅助小小列宽, int visibleDayCount) { return (辅助小小列宽 + 1) * (visibleDayCount + 1) + 1; }

int Calc辅助小表显示栏数_auto(int pageWidth, int 辅助小表宽度)
{
    if (辅助小表宽度 <= 0)
        return 0;
    // With 6 visible days in a one-week cycle the tables are (10 + 1) × 7 + 1 = 78 wide; on a
    // 1000-pixel page (280 − 15) / 78 ≈ 3.4 rounds to 3; negative results clamp to 0.
    const double columns = std::nearbyint((pageWidth * 0.28 - 15) / 辅助小表宽度); // ties to even
    return int(std::clamp(columns, 0.0, 5.0));
}

int Calc分表辅助区宽度(int 辅助小表宽度, int 辅助小表显示栏数)
{
    return 辅助小表显示栏数 > 0 ? 辅助小表宽度 * 辅助小表显示栏数 + 15 : 0;
}

std::vector<TLeftWidth> Calc分表DALeftWidths(int W, int 分表辅助区宽度, int visibleDayCount)
{
    return SpreadSlots(W - 分表辅助区宽度 - visibleDayCount - 59, visibleDayCount, 0);
}

std::vector<TTopHeight> Calc分表HATopHeights(int H, int hourCount)
{
    std::vector<TTopHeight> rows;
    for (const TLeftWidth &s : SpreadSlots(H - hourCount - 40, hourCount, 0))
        rows.push_back({s.Left, s.Width});
    return rows;
}

} // namespace pk
