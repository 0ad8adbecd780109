#pragma once

#include "core/enums.h"

namespace pk {

class TCalen;

// How many runs of lll consecutive working periods of kind q one week holds
// side by side, cut as the lessons' positions are: within one segment part of
// a day, rest periods excluded. lll 1 counts the working periods of the kind.
int CalcWeekRuns(const TCalen &calen, QType q, int lll);

} // namespace pk
