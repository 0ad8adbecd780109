#pragma once

#include "core/generic_records.h"

#include <vector>

namespace pk {

// The layout figures of a studio page and of its per-entity view, as plain
// functions of the sizes they depend on.

// Whether rest days are shown at first: 1 when the page gives every day of
// the calendar at least 60 pixels, else -1.
int Calc公休日显隐dr_auto(int pageWidth, int dayCount);
// Width of one day column of a mini table: 10 in a one-week cycle, 14 in a
// two-week cycle.
int Calc辅助小小列宽(int weekCount);
// Width of one mini table: a column per visible day and one for the periods.
int Calc辅助小表宽度(int 辅助小小列宽, int visibleDayCount);
// Mini tables shown beside the per-entity view at first: 28 % of the page
// less 15 pixels, in whole tables (halves to even), 0 to 5.
int Calc辅助小表显示栏数_auto(int pageWidth, int 辅助小表宽度);
// Width of the side area of the mini tables; 0 when none is shown.
int Calc分表辅助区宽度(int 辅助小表宽度, int 辅助小表显示栏数);

// Per visible day its column in the board area of width W (Left from 0).
std::vector<TLeftWidth> Calc分表DALeftWidths(int W, int 分表辅助区宽度, int visibleDayCount);
// Per period its row in the board area of height H (Top from 0).
std::vector<TTopHeight> Calc分表HATopHeights(int H, int hourCount);

} // namespace pk
