/*
 * Counts how many whole blocks of lll consecutive working periods fit into each day's segment
 * parts of kind q. Rest periods and the edges of each part cut the stretches.
 */
#include "core/calendar_runs.h"

#include "core/calendar.h"

namespace pk {

int CalcWeekRuns(const TCalen &calen, QType q, int lll)
{
    if (lll < 1)
        return 0;
    int n = 0;
    for (int d = 0; d < calen.NUM_D(); ++d)
        for (int s = 0; s < calen.NUM_SEGA(); ++s) {
            const TDSegmenta *ds = calen.ArrayDSegmentas()(d, s);
            if (!ds || !ds->Qob || ds->Qob->Q != q)
                continue;
            const TShortSection sec = ds->Segmenta->HSection;
            int run = 0;
            // The loop runs one step past Stop so the last stretch is always counted: with Start
            // 1, Stop 4, all working and lll 2, that extra step adds 4 / 2 = 2.
            for (int h = sec.Start; h <= sec.Stop + 1; ++h) {
                if (h <= sec.Stop && calen.CheckWork_DH(d, h)) {
                    ++run;
                    continue;
                }
                n += run / lll;
                run = 0;
            }
        }
    return n;
}

} // namespace pk
