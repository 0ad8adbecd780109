// The rules' value formulas. A value is (好, 孬): 孬 = 0 when the item meets
// the rule, negative by how far it misses; the caller routes 孬 by the level
// of the setting that applies.

#include "core/array_routines.h"
#include "core/calendar.h"
#include "core/current_task.h"
#include "model/rules/rules.h"

#include <cmath>

namespace pk {

namespace {

const QChar kAtLeast(u'≥');
const QChar kExactly(u'=');
const QChar kAtMost(u'≤');

TEVHaonao value(double h, double n) { return {float(h), float(n)}; }

// The excess over a limit relative to the limit. A limit below 1 is no limit:
// a setting holding 0 must not divide by zero.
TEVHaonao relativeExcess(double n, int L)
{
    if (L < 1 || n <= L)
        return value(1, 0);
    const double x = (L - n) / L;
    return value(1 + x, x);
}

// A count against a wanted number in one of the three directions.
void requirement(QChar mode, double n, double W, TEVHaonao &result)
{
    const double d = n - W;
    if (mode == kExactly) {
        if (d == 0)
            result = value(1, 0);
        else if (d < 0)
            result = value(1 + d, d);
        else
            result = value(1 - d, -d);
    } else if (mode == kAtMost) {
        result = d <= 0 ? value(1, 0) : value(1 - d, -d);
    } else if (mode == kAtLeast) {
        result = d >= 0 ? value(1, 0) : value(1 + d, d);
    }
}

// The spread measure: c present counts summing to s. One place or none is
// fine; otherwise x = s × (c − 1) / c, the lessons that would have to move
// for all of them to sit in one place on average.
TEVHaonao spread(int c, double s)
{
    if (c <= 1)
        return value(1, 0);
    const double x = s * (c - 1) / c;
    return value(1 - x, -x);
}

template <class Present>
TEVHaonao spreadOf(std::span<const int> counts, Present present)
{
    int c = 0;
    double s = 0;
    for (int n : counts)
        if (present(n)) {
            ++c;
            s += n;
        }
    return spread(c, s);
}

bool above0(int n) { return n > 0; }
bool not0(int n) { return n != 0; }

// Evenness over days: a the coefficient of variation, T the threshold, D the
// divisor. Above the threshold 孬 = b and 好 = b (+ 1 where the rule grades a
// breach as one step better).
void evenness(float a, float T, float D, bool plusOne, float SR, TEVHaonao &result)
{
    const float b = (T - a) / D;
    if (a <= T)
        result.SetValue(b, 0);
    else
        result.SetValue(plusOne ? b + 1 : b, b);
    if (SR < 1)
        result.Scale(SR);
}

// |population standard deviation / mean| of the first n counts; 0 when the
// mean is 0.
float countsCV(std::span<const int> q, int n)
{
    float mean = 0;
    const float sd = CalcIntsStdDev(q.data(), n, mean);
    return mean == 0 ? 0.0f : std::fabs(sd / mean);
}

// At most W half-days or days: fewer are better in proportion to the placed
// share; each one too many weighs the average lessons of one of the A.
void CalcEVNotMoreThan(int A, std::span<const int> q, int W, TEVHaonao &result, float SR)
{
    double S = 0;
    for (int n : q)
        S += n;
    const int d = A - W;
    if (d <= 0) {
        result = value((1 - d) * double(SR), 0);
    } else {
        const double x = S * d / A;
        result = value(1 - x, -x);
    }
}

} // namespace

TEVHaonao TMarkedCountFormula::CalcEV(int n) { return value(1 - n, -n); }
TEVHaonao TMarkedCountFormula::CalcEVChange(int c) { return value(-c, -c); }

TEVHaonao TAtMostOneFormula::CalcEV(int n) { return n <= 1 ? value(1, 0) : value(2 - n, 1 - n); }

void TRequirementFormula::CalcEV(QChar mode, int n, TEVHaonao &result, float, float W)
{
    requirement(mode, n, W, result);
}

void TLessonPlacesFormula::CalcEV(int W, int A, TEVHaonao &result, float SR, QChar mode, std::span<const int> q)
{
    if (mode == kAtMost) {
        CalcEVNotMoreThan(A, q, W, result, SR);
    } else if (mode == kAtLeast) {
        const double t = A - double(W) * SR;
        result = value(1 + t, t < 0 ? t : 0);
        if (SR < 1)
            result.Scale(SR);
    } else if (mode == kExactly) {
        requirement(mode, A, W, result);
    }
}

TEVHaonao TRU科目单时班数上限::CalcEV(int n, int L) { return relativeExcess(n, L); }

TEVHaonao TRU课素不得非法连堂::CalcEV(int e, int a) { return value(a, a - e); }

void TRU课素周期影响均衡::CalcEV(const T周期影响波 &wave, TEVHaonao &result, float SR)
{
    evenness(wave.Calc波动率(), 0.085f, 0.05f, true, SR, result);
}
void TRU班级课性周期影响均衡::CalcEV(const T周期影响波 &wave, TEVHaonao &result, float SR)
{
    evenness(wave.Calc波动率(), 0.1f, 0.09f, false, SR, result);
}
void TRU班级课负周期影响均衡::CalcEV(const T周期影响波 &wave, TEVHaonao &result, float SR)
{
    evenness(wave.Calc波动率(), 0.3f, 0.2f, false, SR, result);
}
void TRU教师有课日课数尽量均衡::CalcEV(int n, std::span<const int> q, TEVHaonao &result, float SR)
{
    if (n > int(q.size()))
        raise("TRU教师有课日课数尽量均衡.CalcEV");
    evenness(n <= 1 ? 0.0f : countsCV(q, n), 0.3f, 0.2f, true, SR, result);
}

TEVHaonao TRU课素一天半天不多堂::CalcEV(std::span<const int> q)
{
    return spreadOf(q, [](int) { return true; });
}

TEVHaonao TRU班级非法空课尽量少::CalcEV(int N, int P, int E)
{
    const int t = N - P - E;
    return t >= 0 ? value(1, 0) : value(t + 1, t);
}

TEVHaonao TRU班级科目一天半天不相容::CalcEV(int x, int y)
{
    const int p = x * y;
    return value(1 - p, -p);
}

TEVHaonao TRU教师同嫌课量上限::CalcEV(int L, int n) { return n <= L ? value(1, 0) : value(1 + (L - n), L - n); }

TEVHaonao TRU教师单趟课数上限::CalcEV(int L, int r) { return r <= L ? value(r, 0) : value(L, L - r); }

TEVHaonao TRU教师单口课数上限::CalcEV(int L, int n) { return relativeExcess(n, L); }
TEVHaonao TRU教师单日课数上限::CalcEV(int L, int n) { return relativeExcess(n, L); }
TEVHaonao TRU资源单时用量不超限::CalcEV(int n, int L) { return relativeExcess(n, L); }

TEVHaonao TRU教师正课进度对齐::CalcEV(int L, int d)
{
    const int c = d >= L ? d - L : 0;
    return value(1 - c, -c);
}

TEVHaonao TRU教师同组正课一天不多头::CalcEV(const TWArray<TDArray<T课头Array<int>>> &g)
{
    TEVHaonao sum;
    for (int w = 0; w < g.dim(0); ++w)
        for (int d = 0; d < g.dim(1); ++d) {
            const auto heads = g[w][d];
            sum.Plus(spreadOf(std::span<const int>(heads.begin(), heads.end()), not0));
        }
    return sum;
}

TEVHaonao TRU教师一天不多口::CalcEV(int u, int l)
{
    const int counts[] = {u, l};
    return spreadOf(counts, above0);
}

TEVHaonao TRU教师饭从容::CalcEV(int b, int a) { return b > 0 && a > 0 ? value(0, -1) : value(1, 0); }

TEVHaonao TRU教师一天不多强备课组::CalcEV(std::span<const int> g) { return spreadOf(g, above0); }

TEVHaonao TRU教师一天半天不多校::CalcEV(std::span<const int> k) { return spreadOf(k, not0); }

TEVHaonao TRU教师一天之内课时跨度上限::CalcEV(std::span<const int> h, int L)
{
    const TCalen *calen = currentCalen();
    if (!calen || int(h.size()) > calen->NUM_H())
        raise("TRU教师一天之内课时跨度上限.CalcEV");
    int first = -1, last = -1;
    for (int p = 0; p < int(h.size()); ++p)
        if (h[std::size_t(p)] != 0) {
            if (first < 0)
                first = p;
            last = p;
        }
    if (first < 0)
        return value(1, 0);
    double s = last - first + 1;
    for (int p = first; p < last; ++p) {
        switch (calen->JArray_JianKind()[p]) {
        case TJianKind::jk午间:
            s += 1.5;
            break;
        case TJianKind::jk晚间:
            s += 2;
            break;
        case TJianKind::jk大间:
            s += 0.5;
            break;
        case TJianKind::jk无间:
            break;
        }
    }
    return relativeExcess(s, L);
}

bool TRU教师周末周首不都有课::AppliesTo(int weekCount, int dayCount) { return weekCount >= 2 && dayCount >= 6; }

TEVHaonao TRU教师周末周首不都有课::CalcEV(const TWArray<TDArray<int>> &w)
{
    if (!AppliesTo(w.dim(0), w.dim(1)))
        return value(0, 0);
    const int pair1[] = {w(1, 5), w(0, 0)};
    const int pair2[] = {w(0, 5), w(1, 0)};
    return spreadOf(pair1, above0) + spreadOf(pair2, above0);
}

float CalcSettledRatio(double settled, double planned)
{
    return planned == 0 ? 1.0f : float(settled / planned);
}

} // namespace pk
