/*
 * Builds and edits a selection of day-period cells, kept both as the flag grid DAHArray_Checked
 * and as the list CheckedDHs in the order cells were chosen. Every factory starts from an empty
 * grid and marks cells through CheckDH, which passes to DHChange. DHChange is the only routine
 * here that writes both forms, so they change together. Text goes in through ReadGridText and out
 * through GridToText, with one 0/1 mark per cell. Equality compares sizes and the grid but not the
 * list, so two maps filled in different orders compare equal.
 */
#include "core/timap.h"

#include "core/calendar.h"
#include "core/fault.h"
#include "core/text_utils.h"

namespace pk {

TTimapDH TTimapDH::CreateNoAll(int dnum, int hnum)
{
    TTimapDH m;
    m.DNUM = std::uint8_t(dnum);
    m.HNUM = std::uint8_t(hnum);
    // A fresh grid of dnum by hnum flags with an empty chosen list.
    m.DAHArray_Checked = TDArray<THArray<bool>>({dnum, hnum});
    return m;
}

TTimapDH TTimapDH::CreateNoAll()
{
    return CreateNoAll(calenCount(CalAxis::D), calenCount(CalAxis::H));
}

TTimapDH TTimapDH::CreateOfS(int dnum, int hnum, const TSArray<TShortSection> &stages, SType s)
{
    TTimapDH m = CreateNoAll(dnum, hnum);
    // Each day gets the same inclusive period range of stage s; Start 2 and Stop 4 marks periods
    // 2, 3 and 4 of every day.
    for (int d = 0; d < dnum; ++d)
        for (int h = stages[s].Start; h <= stages[s].Stop; ++h)
            m.CheckDH(TDH::Create(d, h));
    return m;
}

TTimapDH TTimapDH::CreateOfQ正补(int dnum, int hnum, const TSArray<TShortSection> &stages, QType q,
                                 const TDAP正补表 &table)
{
    TTimapDH m = CreateNoAll(dnum, hnum);
    // Days past the end of the table stay unmarked; a day whose A and P entries both equal q gets
    // both ranges.
    for (int d = 0; d < dnum && d < table.DArray_APA.Length(); ++d)
        for (SType s : {SType::A, SType::P})
            if (table.DArray_APA[d][s] == q)
                for (int h = stages[s].Start; h <= stages[s].Stop; ++h)
                    m.CheckDH(TDH::Create(d, h));
    return m;
}

TTimapDH TTimapDH::CreateOfQ(int dnum, int hnum, const TSArray<TShortSection> &stages, QType q,
                             const TDAP正补表 &table)
{
    // 早 and 晚 mark stage M or N on every day without consulting the table.
    switch (q) {
    case QType::早: return CreateOfS(dnum, hnum, stages, SType::M);
    case QType::晚: return CreateOfS(dnum, hnum, stages, SType::N);
    default: return CreateOfQ正补(dnum, hnum, stages, q, table);
    }
}

TTimapDH TTimapDH::FNSTo(int dnum, int hnum, const QString &text)
{
    TTimapDH m = CreateNoAll(dnum, hnum);
    ReadGridText(text, dnum, hnum, "TTimapDH.FNSTo", [&m](int d, int h, QChar c) {
        // Only cells read as marked are checked; the rest stay false.
        if (Char01ToBoolean(c))
            m.CheckDH(TDH::Create(d, h));
    });
    return m;
}

TTimapDH TTimapDH::FNSTo(const QString &text)
{
    return FNSTo(calenCount(CalAxis::D), calenCount(CalAxis::H), text);
}

void TTimapDH::DHChange(TDH dh)
{
    if (dh.d < 0 || dh.d >= DNUM || dh.h < 0 || dh.h >= HNUM)
        raise("TTimapDH.DHChange");
    bool &flag = DAHArray_Checked(dh.d, dh.h);
    if (flag) {
        int i = 0;
        // The cell leaves the list before its flag turns off and is appended after it turns on, so
        // a re-chosen cell moves to the end.
        if (CheckedDHs.Find(dh, i))
            CheckedDHs.Delete(i, 1);
    }
    flag = !flag;
    if (flag)
        CheckedDHs.Append(dh);
}

void TTimapDH::CheckDH(TDH dh)
{
    if (dh.d < 0 || dh.d >= DNUM || dh.h < 0 || dh.h >= HNUM)
        raise("TTimapDH.DHChange");
    // Only an unchecked cell is toggled, so checking a cell twice leaves it checked.
    if (!DAHArray_Checked(dh.d, dh.h))
        DHChange(dh);
}

QString TTimapDH::ToFNS() const
{
    return GridToText(DNUM, HNUM, [this](int d, int h) { return BooleanToChar01(DAHArray_Checked(d, h)); });
}

bool TTimapDH::CheckSameTo(const TTimapDH &other) const
{
    return DNUM == other.DNUM && HNUM == other.HNUM && DAHArray_Checked == other.DAHArray_Checked;
}

} // namespace pk
