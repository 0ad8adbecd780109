/*
 * Builds the calendar layout from a few choices and derives every table that depends on them. The
 * pieces are work/rest marks, each day's regular/make-up halves (TDAP正补表), the days × periods
 * work/rest grid (TDH作息表), and TTimaking, which owns one of each. Create fixes the day count, and
 * Decide一天节数MAPN then sizes the per-period arrays that the later Decide… calls write into.
 * DecideDAP正补表By补课日次 fills the per-period kinds, and DecideDH作息表… counts work days per kind from
 * those kinds. Deciding the regular/make-up table again afterwards leaves FQArray_WorkDayCount
 * unchanged.
 */
#include "core/timaking.h"

#include "core/fault.h"
#include "core/text_utils.h"
#include "core/timap.h"

namespace pk {

namespace {

// Loop order for stages and kinds; the stage order M, A, P, N is also the order in which segmentas
// are listed within a segment.
constexpr SType kStages[] = {SType::M, SType::A, SType::P, SType::N};
constexpr QType kKinds[] = {QType::正, QType::补, QType::早, QType::晚};

// An empty stage gives Stop = Start − 1, for example section(0, -1) when m is 0.
TShortSection section(int start, int stop) { return TShortSection{std::int8_t(start), std::int8_t(stop)}; }

// The periods of lesson kind q on a day of the given regular/make-up mix,
// cut from the whole day.
bool cutDayByKind(const TSArray<TShortSection> &st, TAPX正补 mix, QType q, int total, TShortSection &out)
{
    return QTypeHelper::TryCutHSection(q, st.v, mix, 0, total - 1, out);
}

// Both the ASCII comma and the full-width comma count.
bool hasComma(const QString &s) { return s.contains(u',') || s.contains(u'，'); }

} // namespace

// ---- T作息 -------------------------------------------------------------------

bool T作息Helper::TryChar01To(QChar c, T作息 &m)
{
    // Only '1' and '0' are accepted; on false, m keeps its old value.
    if (c == u'1') {
        m = T作息::作;
        return true;
    }
    if (c == u'0') {
        m = T作息::息;
        return true;
    }
    return false;
}

T作息 T作息Helper::Char01To(QChar c)
{
    T作息 m;
    if (!TryChar01To(c, m))
        raise("T作息Helper.Char01To");
    return m;
}

// Examples: (3, 0) gives 作All, (0, 2) gives 息All and (3, 2) gives 作息Mix, while (0, 0) raises.
T作息X T作息XHelper::WRTo(int workCount, int restCount)
{
    if (workCount == 0 && restCount == 0)
        raise("T作息XHelper.WRTo");
    if (restCount == 0)
        return T作息X::作All;
    return workCount > 0 ? T作息X::作息Mix : T作息X::息All;
}

T作息SUM T作息SUM::Create(int workCount, int restCount)
{
    T作息SUM s;
    s.SetValue(workCount, restCount);
    return s;
}

// Because WRTo raises when both counts are zero, any sum over no cells raises "T作息XHelper.WRTo".
void T作息SUM::SetValue(int workCount, int restCount)
{
    作息NODH[T作息::作] = workCount;
    作息NODH[T作息::息] = restCount;
    作息X = T作息XHelper::WRTo(workCount, restCount);
}

// ---- TDAP正补表 --------------------------------------------------------------

TDAP正补表 TDAP正补表::Create(int dnum)
{
    // Every half-day starts as 正, so every DArray_APX entry starts as A正P正.
    TDAP正补表 t;
    t.DNUM = std::uint8_t(dnum);
    t.DArray_APA = TDArray<TAPArray<QType>>({dnum});
    t.DArray_APX = TDArray<TAPX正补>({dnum});
    for (auto &ap : t.DArray_APA)
        ap.fill(QType::正);
    t.recombine();
    return t;
}

// Any pair not matched above, including one that holds a kind other than 正 or 补, gives A补P补.
TAPX正补 TDAP正补表::Combine(QType a, QType p)
{
    if (a == QType::正 && p == QType::正)
        return TAPX正补::A正P正;
    if (a == QType::正 && p == QType::补)
        return TAPX正补::A正P补;
    if (a == QType::补 && p == QType::正)
        return TAPX正补::A补P正;
    return TAPX正补::A补P补;
}

// Must run after every change to DArray_APA so that DArray_APX stays in step.
void TDAP正补表::recombine()
{
    for (int d = 0; d < DArray_APA.Length(); ++d)
        DArray_APX[d] = Combine(DArray_APA[d][SType::A], DArray_APA[d][SType::P]);
}

int TDAP正补表::CalcQS(QType q, SType s) const
{
    int n = 0;
    for (const auto &ap : DArray_APA)
        if (ap[s] == q)
            ++n;
    return n;
}

// Only days present in both arrays are rewritten; extra flags are ignored and any further days
// keep their kinds.
void TDAP正补表::GetBy补课日次(const TDArray<TAPArray<bool>> &flags)
{
    for (int d = 0; d < DArray_APA.Length() && d < flags.Length(); ++d)
        for (SType s : {SType::A, SType::P})
            DArray_APA[d][s] = flags[d][s] ? QType::补 : QType::正;
    recombine();
}

QString TDAP正补表::SaveTo补课日次FNS(SType s) const
{
    QString r;
    for (const auto &ap : DArray_APA) {
        if (ap[s] == QType::补)
            r += u'1';
        else if (ap[s] == QType::正)
            r += u'0';
        else
            raise("TTimaking.SaveToFNS");
    }
    return r;
}

// Extra characters past DNUM are ignored. A raise part-way leaves earlier days already rewritten
// while DArray_APX still holds the old combinations.
void TDAP正补表::ReadFrom补课日次FNS(const QString &a, const QString &p)
{
    for (int d = 0; d < DNUM; ++d) {
        for (int k = 0; k < 2; ++k) {
            const QString &t = k == 0 ? a : p;
            if (d >= t.size() || (t[d] != u'0' && t[d] != u'1'))
                raise("TDAP正补表.ReadFrom补课日次FNS");
            DArray_APA[d][k == 0 ? SType::A : SType::P] = t[d] == u'1' ? QType::补 : QType::正;
        }
    }
    recombine();
}

// ---- TDH作息表 --------------------------------------------------------------

TDH作息表 TDH作息表::Create(int dnum, int hnum)
{
    // Create全作 is this same call, so fresh cells are taken to hold 作, the zero value of T作息.
    TDH作息表 t;
    t.DNUM = std::uint8_t(dnum);
    t.HNUM = std::uint8_t(hnum);
    t.DAHArray = TDArray<THArray<T作息>>({dnum, hnum});
    return t;
}

void TDH作息表::checkCell(int d, int h, const char *where) const
{
    if (d < 0 || d >= DNUM || h < 0 || h >= HNUM)
        raise(where);
}

TDH作息表 TDH作息表::CreateOf公休时间(int dnum, int hnum, const QList<TDH> &restCells)
{
    TDH作息表 t = Create(dnum, hnum);
    t.SetOf息时DHArray(restCells);
    return t;
}

TDH作息表 TDH作息表::DAHAryTo(int dnum, int hnum, const TDArray<THArray<T作息>> &marks)
{
    if (marks.dim(0) != dnum || marks.dim(1) != hnum)
        raise("TDH作息表.DAHAryTo");
    TDH作息表 t = Create(dnum, hnum);
    t.DAHArray = marks;
    return t;
}

// Example with dnum 2 and hnum 3: "110,111" makes day 0 rest at period 2 only. A short row feeds
// '\0' to Char01To, which raises; characters past hnum are ignored.
TDH作息表 TDH作息表::FNSTo(int dnum, int hnum, const QString &text)
{
    TDH作息表 t = Create(dnum, hnum);
    ReadGridText(text, dnum, hnum, "TDH作息表.ReadFromFNS",
                 [&t](int d, int h, QChar c) { t.DAHArray(d, h) = T作息Helper::Char01To(c); });
    return t;
}

QString TDH作息表::ToFNS() const
{
    return GridToText(DNUM, HNUM, [this](int d, int h) { return T作息Helper::ToChar01(DAHArray(d, h)); });
}

void TDH作息表::Set全作() { DAHArray.fill(T作息::作); }

// The grid is reset to all work first, so the list replaces the old rest cells rather than adding
// to them. Duplicates are harmless, and a bad cell raises after the cells before it were already
// marked.
void TDH作息表::SetOf息时DHArray(const QList<TDH> &restCells)
{
    Set全作();
    for (const TDH &dh : restCells) {
        checkCell(dh.d, dh.h, "TDH作息表.SetOf息时DHArray");
        DAHArray(dh.d, dh.h) = T作息::息;
    }
}

// Example with DNUM 7 and n 2: days 5 and 6 rest entirely. An n of 0 or less gives all work, and n
// ≥ DNUM gives all rest.
void TDH作息表::Set末N日休(int n)
{
    for (int d = 0; d < DNUM; ++d)
        for (int h = 0; h < HNUM; ++h)
            DAHArray(d, h) = d >= DNUM - n ? T作息::息 : T作息::作;
}

void TDH作息表::作息反转AtDH(int d, int h)
{
    checkCell(d, h, "TDH作息表.作息反转AtDH");
    T作息 &m = DAHArray(d, h);
    m = m == T作息::作 ? T作息::息 : T作息::作;
}

// Listed day by day, then period by period; passing the result to SetOf息时DHArray rebuilds the same
// grid.
QList<TDH> TDH作息表::Get息时DHArray() const
{
    QList<TDH> r;
    for (int d = 0; d < DNUM; ++d)
        for (int h = 0; h < HNUM; ++h)
            if (DAHArray(d, h) == T作息::息)
                r.append(TDH::Create(d, h));
    return r;
}

void TDH作息表::ChangeDNUM(int n)
{
    if (n == DNUM)
        return;
    // Shrinking drops the last days.
    DAHArray.resize({n, int(HNUM)}); // added days are zero, that is 作
    DNUM = std::uint8_t(n);
}

void TDH作息表::ChangeHNUM(int n)
{
    if (n == HNUM)
        return;
    const int old = HNUM;
    // When n is smaller than HNUM the loop below does nothing and the last periods are dropped.
    DAHArray.resize({int(DNUM), n});
    for (int d = 0; d < DNUM; ++d)
        for (int h = old; h < n; ++h)
            DAHArray(d, h) = h > 0 ? DAHArray(d, h - 1) : T作息::作;
    HNUM = std::uint8_t(n);
}

// A day with every period at rest shows its id alone, and a day partly at rest shows its id
// followed by "‥". Days with no rest are skipped, so ids x and y give "x,y‥", and a week with no
// rest gives "无". A day with no id shows an empty id.
QString TDH作息表::Get公休概述Overview(const TDArray<QChar> &dayIDs) const
{
    QStringList pieces;
    for (int d = 0; d < DNUM; ++d) {
        int rest = 0;
        for (int h = 0; h < HNUM; ++h)
            if (DAHArray(d, h) == T作息::息)
                ++rest;
        if (rest == 0)
            continue;
        const QString id = d < dayIDs.Length() ? QString(dayIDs[d]) : QString();
        pieces.append(rest == HNUM ? id : id + QStringLiteral("‥"));
    }
    return pieces.isEmpty() ? QStringLiteral("无") : pieces.join(u',');
}

namespace {
// Ranges are inclusive. Cells outside the grid are skipped, so an empty stage section such as (0,
// -1) or an unknown day counts nothing, and Create then raises.
T作息SUM sumCells(const TDH作息表 &t, int d0, int d1, int h0, int h1)
{
    int w = 0, r = 0;
    for (int d = d0; d <= d1; ++d)
        for (int h = h0; h <= h1; ++h) {
            if (d < 0 || d >= t.DNUM || h < 0 || h >= t.HNUM)
                continue;
            (t.DAHArray(d, h) == T作息::作 ? w : r)++;
        }
    return T作息SUM::Create(w, r);
}
} // namespace

T作息SUM TDH作息表::SumOfAll() const { return sumCells(*this, 0, DNUM - 1, 0, HNUM - 1); }
T作息SUM TDH作息表::SumOfD(int d) const { return sumCells(*this, d, d, 0, HNUM - 1); }
T作息SUM TDH作息表::SumOfD(int d, TShortSection s) const { return sumCells(*this, d, d, s.Start, s.Stop); }
T作息SUM TDH作息表::SumOfH(int h) const { return sumCells(*this, 0, DNUM - 1, h, h); }
T作息SUM TDH作息表::SumOfHSection(TShortSection s) const { return sumCells(*this, 0, DNUM - 1, s.Start, s.Stop); }

// Unlike sumCells, a cell outside the grid raises here; a listed cell is counted once for each
// time it appears.
T作息SUM TDH作息表::SumOfTimapDH(const TTimapDH &map) const
{
    int w = 0, r = 0;
    for (const TDH &dh : map.CheckedDHs) {
        checkCell(dh.d, dh.h, "TDH作息表.SumOfTimapDH");
        (DAHArray(dh.d, dh.h) == T作息::作 ? w : r)++;
    }
    return T作息SUM::Create(w, r);
}

// ---- TTimaking ---------------------------------------------------------------

bool TTimaking::IsStorableDayTitle(const QString &title) { return !hasComma(title); }

TTimaking TTimaking::Create(int nxh, int ddnum, const TDArray<QChar> &dayIDs, const TDArray<QString> &dayTitles)
{
    if (nxh < 0 || nxh > 2 || ddnum < 1 || ddnum > calen_limits::MaxDays || dayIDs.Length() != ddnum
        || dayTitles.Length() != ddnum)
        raise("TTimaking.Create");
    for (const QString &t : dayTitles)
        if (!IsStorableDayTitle(t))
            raise("TTimaking.Create");
    TTimaking r;
    r.FNXH = T012(nxh);
    // Only cycle code 2 gives two weeks.
    r.F周数 = nxh == 2 ? 2 : 1;
    r.Fddnum = std::int8_t(ddnum);
    r.FDayIDArray = dayIDs;
    r.FDayTitleArray = dayTitles;
    r.FDAP正补表 = TDAP正补表::Create(ddnum);
    r.FDASArray_Q = TDArray<TSArray<QType>>({ddnum});
    // The per-period kinds start with zero periods until Decide一天节数MAPN resizes them.
    r.FDAHArray_Q = TDArray<THArray<QType>>({ddnum, 0});
    r.FDAQArray_HSection = TDArray<TQArray<TShortSection>>({ddnum});
    r.FDAQArray_Checked = TDArray<TQArray<bool>>({ddnum});
    return r;
}

void TTimaking::Decide一天节数MAPN(int m, int a, int p, int n)
{
    using namespace calen_limits;
    const int total = m + a + p + n;
    // Example: m 0, a 4, p 3, n 2 gives total 9, and 5 days × 9 = 45 stays within MaxWeekHours.
    if (m < 0 || m > MaxStageHours || n < 0 || n > MaxStageHours || a < MinMorningHours || a > MaxStageHours
        || p < MinAfternoonHours || p > MaxStageHours || total > MaxDayHours || Fddnum * total > MaxWeekHours)
        raise("TTimaking.Decide一天节数MAPN");
    // 1. counts
    F一天节数SArray[SType::M] = std::uint8_t(m);
    F一天节数SArray[SType::A] = std::uint8_t(a);
    F一天节数SArray[SType::P] = std::uint8_t(p);
    F一天节数SArray[SType::N] = std::uint8_t(n);
    F一天节数Total = std::uint8_t(total);
    F一天节数M加A = std::uint8_t(m + a);
    F一天节数A加P = std::uint8_t(a + p);
    F一天节数P加N = std::uint8_t(p + n);
    F一天节数M加A加P = std::uint8_t(m + a + p);
    F一天节数A加P加N = std::uint8_t(a + p + n);
    // 2. stage ranges; an empty stage starts where the next one starts
    FSArray_HSection[SType::M] = section(0, m - 1);
    FSArray_HSection[SType::A] = section(m, m + a - 1);
    FSArray_HSection[SType::P] = section(m + a, m + a + p - 1);
    FSArray_HSection[SType::N] = section(m + a + p, total - 1);
    for (SType s : kStages)
        FSArray_Checked[s] = F一天节数SArray[s] > 0;
    // 3. half-days
    FKArray_HSection[KType::上] = section(0, m + a - 1);
    FKArray_HSection[KType::下] = section(m + a, total - 1);
    FHArray_K = THArray<KType>({total});
    for (int h = 0; h < total; ++h)
        FHArray_K[h] = h <= FKArray_HSection[KType::上].Stop ? KType::上 : KType::下;
    // 4. stages
    FHArray_S = THArray<SType>({total});
    for (int h = 0; h < total; ++h) {
        // An empty M has Stop −1, so no period matches it. An empty N leaves P's Stop at total −
        // 1, so no period passes the N test.
        if (h <= FSArray_HSection[SType::M].Stop)
            FHArray_S[h] = SType::M;
        else if (h <= FSArray_HSection[SType::A].Stop)
            FHArray_S[h] = SType::A;
        else if (h > FSArray_HSection[SType::P].Stop)
            FHArray_S[h] = SType::N;
        else
            FHArray_S[h] = SType::P;
    }
    // 5.
    FHArray_SEG = THArray<std::int8_t>({total});
    FHArray_SEGA = THArray<std::int8_t>({total});
    // 6. gaps
    FNUM_J = std::uint8_t(total - 1);
    FJIndex午间 = std::int8_t(m + a - 1);
    FJIndex晚间 = std::int8_t(m + a + p - 1);
    FJArray_JianKind = TJArray<TJianKind>({total - 1});
    // 7.
    FDAHArray_Q.resize({int(Fddnum), total});
    // 8. weekly counts
    for (SType s : kStages)
        F一周节数SArray[s] = std::uint8_t(Fddnum * F一天节数SArray[s]);
    F一周节数QArray[QType::早] = std::uint8_t(Fddnum * m);
    F一周节数QArray[QType::晚] = std::uint8_t(Fddnum * n);
    F一周节数Total = std::uint8_t(Fddnum * total);
}

void TTimaking::DecideDAP正补表By补课日次(const QString &aText, const QString &pText)
{
    FDAP正补表.ReadFrom补课日次FNS(aText, pText);
    // Work-day counts are not refreshed here.
    recomputeKinds();
}

void TTimaking::DecideDAP正补表By补课日次(const TDArray<TAPArray<bool>> &flags)
{
    if (flags.Length() != Fddnum)
        raise("TTimaking.DecideDAP正补表By补课日次");
    FDAP正补表.GetBy补课日次(flags);
    recomputeKinds();
}

void TTimaking::recomputeKinds()
{
    const int total = F一天节数Total;
    // M is always 早 and N always 晚; A and P take the day's table entry.
    auto kindOf = [&](int d, SType s) {
        switch (s) {
        case SType::M: return QType::早;
        case SType::N: return QType::晚;
        default: return FDAP正补表.DArray_APA[d][s];
        }
    };
    for (int d = 0; d < Fddnum; ++d) {
        for (int h = 0; h < total; ++h)
            FDAHArray_Q(d, h) = kindOf(d, FHArray_S[h]);
        for (SType s : kStages)
            FDASArray_Q[d][s] = kindOf(d, s);
    }
    const int a = F一天节数SArray[SType::A], p = F一天节数SArray[SType::P];
    // Example: a 4, p 3, 5 days, two afternoons 补: 正 = 4×5 + 3×3 = 29 and 补 = 3×2 = 6.
    for (QType q : {QType::正, QType::补})
        F一周节数QArray[q] = std::uint8_t(a * FDAP正补表.CalcQS(q, SType::A) + p * FDAP正补表.CalcQS(q, SType::P));
    for (QType q : kKinds)
        FQArray_Checked[q] = F一周节数QArray[q] > 0;
    for (int d = 0; d < Fddnum; ++d)
        for (QType q : kKinds) {
            TShortSection s;
            const bool has = cutDayByKind(FSArray_HSection, FDAP正补表.DArray_APX[d], q, total, s);
            FDAQArray_Checked[d][q] = has;
            // When the kind has no periods that day, the old section is kept and only the Checked
            // flag tells.
            if (has)
                FDAQArray_HSection[d][q] = s;
        }
}

void TTimaking::recomputeWorkDays()
{
    for (QType q : kKinds) {
        int days = 0;
        // A day counts once if any of its periods of kind q is a work period; break stops at the
        // first such period.
        for (int d = 0; d < Fddnum; ++d) {
            for (int h = 0; h < F一天节数Total; ++h)
                if (FDAHArray_Q(d, h) == q && FDH作息表.at(d, h) == T作息::作) {
                    ++days;
                    break;
                }
        }
        FQArray_WorkDayCount[q] = days;
    }
}

void TTimaking::DecideDH作息表By公休时间(const QList<TDH> &restCells)
{
    FDH作息表 = TDH作息表::CreateOf公休时间(Fddnum, F一天节数Total, restCells);
    recomputeWorkDays();
}

void TTimaking::DecideDH作息表ByFNS(const QString &text)
{
    FDH作息表 = TDH作息表::FNSTo(Fddnum, F一天节数Total, text);
    recomputeWorkDays();
}

void TTimaking::Decide大间(const TArrayEx<std::int8_t> &indexes)
{
    const int total = F一天节数Total;
    // Every index is checked before any field changes, so a raise leaves the old gaps in place.
    for (std::int8_t j : indexes)
        if (j < 0 || j >= FNUM_J)
            raise("TTimaking.Decide大间");
    // 1.-2. gap kinds
    FJIndexs大间 = indexes;
    for (int j = 0; j < FNUM_J; ++j) {
        // The noon and evening gaps keep their kind even when listed; duplicate indexes are
        // harmless.
        if (j == FJIndex午间)
            FJArray_JianKind[j] = TJianKind::jk午间;
        else if (j == FJIndex晚间)
            FJArray_JianKind[j] = TJianKind::jk晚间;
        else if (indexes.Contains(std::int8_t(j)))
            FJArray_JianKind[j] = TJianKind::jk大间;
        else
            FJArray_JianKind[j] = TJianKind::jk无间;
    }
    // 3. segments: runs between breaks; the noon break switches to 下
    QList<TShortSection> segs;
    QList<KType> segK;
    int start = 0;
    KType k = KType::上;
    for (int j = 0; j < FNUM_J; ++j) {
        if (FJArray_JianKind[j] == TJianKind::jk无间)
            continue;
        segs.append(section(start, j));
        segK.append(k);
        start = j + 1;
        if (j == FJIndex午间)
            k = KType::下;
    }
    segs.append(section(start, total - 1));
    segK.append(k);
    FNUM_SEG = std::uint8_t(segs.size());
    FSEGArray_K = TSEGArray<KType>({int(segs.size())});
    FSEGArray_HSection = TSEGArray<TShortSection>({int(segs.size())});
    for (int i = 0; i < segs.size(); ++i) {
        FSEGArray_K[i] = segK[i];
        FSEGArray_HSection[i] = segs[i];
        for (int h = segs[i].Start; h <= segs[i].Stop; ++h)
            FHArray_SEG[h] = std::int8_t(i);
    }
    // 4. segmentas: each segment cut at the stage borders
    struct Sega { KType k; int seg; SType s; TShortSection r; };
    QList<Sega> segas;
    // No forced gap separates M from A. With m 1 and a 4, a segment (0,4) yields two segmentas,
    // (0,0) in M and (1,4) in A.
    for (int i = 0; i < segs.size(); ++i)
        for (SType s : kStages) {
            TShortSection common;
            if (STypeHelper::TryCutHSection(s, FSArray_HSection.v, segs[i].Start, segs[i].Stop, common))
                segas.append({segK[i], i, s, common});
        }
    const int n = int(segas.size());
    FNUM_SEGA = std::uint8_t(n);
    FSEGAArray_K = TSEGAArray<KType>({n});
    FSEGAArray_SEG = TSEGAArray<std::int8_t>({n});
    FSEGAArray_S = TSEGAArray<SType>({n});
    FSEGAArray_HSection = TSEGAArray<TShortSection>({n});
    for (int i = 0; i < n; ++i) {
        FSEGAArray_K[i] = segas[i].k;
        FSEGAArray_SEG[i] = std::int8_t(segas[i].seg);
        FSEGAArray_S[i] = segas[i].s;
        FSEGAArray_HSection[i] = segas[i].r;
        for (int h = segas[i].r.Start; h <= segas[i].r.Stop; ++h)
            FHArray_SEGA[h] = std::int8_t(i);
    }
}

void TTimaking::Decide好节次(const TArrayEx<std::int8_t> &indexes)
{
    // Indexes are validated before storing; slot 1 holds 好, slot 2 holds 最好, and an empty list
    // clears the flag.
    for (std::int8_t h : indexes)
        if (h < 0 || h >= F一天节数Total)
            raise("TTimaking.Decide好节次");
    FGH12Array_Indexs[1] = indexes;
    FGH12Array_Checked[1] = indexes.GetLen() > 0;
}

void TTimaking::Decide最好节次(const TArrayEx<std::int8_t> &indexes)
{
    for (std::int8_t h : indexes)
        if (h < 0 || h >= F一天节数Total)
            raise("TTimaking.Decide最好节次");
    FGH12Array_Indexs[2] = indexes;
    FGH12Array_Checked[2] = indexes.GetLen() > 0;
}

} // namespace pk
