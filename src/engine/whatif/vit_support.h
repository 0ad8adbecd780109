#pragma once
#include "engine/above_model.h"

// Helpers the what-if stations share: waves kept as flat weeks × days
// arrays in the move's arena.

#include "core/arena.h"
#include "core/evaluation.h"
#include "engine/tree/hit.h"
#include "engine/tree/hit_support.h"

namespace pk {

// The wave change of per-day value changes: each changed day adds its unit
// wave times the change, as the tree adds its days.
inline void vitWaveOfDays(const THITO &root, const float *dayChange, float *waveChange)
{
    const int W = root.NW, D = root.ND;
    for (int i = 0; i < W * D; ++i)
        waveChange[i] = 0;
    for (int w = 0; w < W; ++w)
        for (int d = 0; d < D; ++d) {
            const float c = dayChange[w * D + d];
            if (c == 0)
                continue;
            const T周期影响波 &u = unitWave(root, w, d);
            for (int w2 = 0; w2 < W; ++w2)
                for (int d2 = 0; d2 < D; ++d2)
                    waveChange[w2 * D + d2] += c * u.at(w2, d2);
        }
}

// The tree's wave plus a change, in a scratch wave reused by every call.
inline const T周期影响波 &vitWaveAfter(const T周期影响波 &hit, const float *change)
{
    thread_local T周期影响波 scratch;
    scratch = hit;
    const int W = hit.WeekCount(), D = hit.DayCount();
    for (int w = 0; w < W; ++w)
        for (int d = 0; d < D; ++d)
            scratch.at(w, d) += change[w * D + d];
    return scratch;
}

inline void vitWavePlus(T周期影响波 &hit, const float *change)
{
    const int W = hit.WeekCount(), D = hit.DayCount();
    for (int w = 0; w < W; ++w)
        for (int d = 0; d < D; ++d)
            hit.at(w, d) += change[w * D + d];
}

} // namespace pk
