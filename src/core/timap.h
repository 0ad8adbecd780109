#pragma once

// A chosen set of day-periods of the week grid, kept both as a grid of flags
// and as the list of chosen cells in the order they were chosen.

#include "core/arrayex.h"
#include "core/calen_arrays.h"
#include "core/timaking.h"

#include <QString>

namespace pk {

enum class TTimapDHTYP : std::uint8_t { timapdhtyp正GH1, timapdhtyp正GH2, timapdhtyp补GH1, timapdhtyp补GH2, timapdhtypNon };

struct TTimapDH {
    std::uint8_t DNUM = 0;
    std::uint8_t HNUM = 0;
    TArrayEx<TDH> CheckedDHs;
    TDArray<THArray<bool>> DAHArray_Checked;

    static TTimapDH Create(int dnum, int hnum) { return CreateNoAll(dnum, hnum); }
    static TTimapDH CreateNoAll(int dnum, int hnum);
    // Sized to the current calendar.
    static TTimapDH CreateNoAll();
    static TTimapDH CreateOfCopy(const TTimapDH &source) { return source; }
    static TTimapDH CreateOfS(int dnum, int hnum, const TSArray<TShortSection> &stages, SType s);
    static TTimapDH CreateOfQ正补(int dnum, int hnum, const TSArray<TShortSection> &stages, QType q,
                                 const TDAP正补表 &table);
    static TTimapDH CreateOfQ(int dnum, int hnum, const TSArray<TShortSection> &stages, QType q,
                             const TDAP正补表 &table);
    // Raises "TTimapDH.FNSTo" for a wrong number of day strings and
    // "Char01ToBoolean" for a bad mark.
    static TTimapDH FNSTo(int dnum, int hnum, const QString &text);
    static TTimapDH FNSTo(const QString &text);

    // Raises "TTimapDH.DHChange" for a cell outside the grid.
    void DHChange(TDH dh);
    void CheckDH(TDH dh);
    bool Checked(TDH dh) const { return DAHArray_Checked(dh.d, dh.h); }

    QString ToFNS() const;
    bool CheckSameTo(const TTimapDH &other) const;
};

} // namespace pk
