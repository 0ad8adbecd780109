// Building the largest calendar the wizard allows, and the engine's typical
// walk over a week × day × period array.
#include "core/calendar.h"

#include <benchmark/benchmark.h>

#include <QJsonObject>

using namespace pk;

namespace {

// Builds the wizard's largest calendar: 14 days of 2 + 5 + 5 + 4 = 16 periods, with NXH set to 2.
QJsonObject bigCalendar()
{
    QJsonObject o;
    o.insert(QStringLiteral("NXH"), 2);
    o.insert(QStringLiteral("天数"), 14);
    o.insert(QStringLiteral("早节数"), 2);
    o.insert(QStringLiteral("上午节数"), 5);
    o.insert(QStringLiteral("下午节数"), 5);
    o.insert(QStringLiteral("晚节数"), 4);
    o.insert(QStringLiteral("上午补课日次"), QStringLiteral("00000000000001"));
    o.insert(QStringLiteral("下午补课日次"), QStringLiteral("00000000000011"));
    o.insert(QStringLiteral("大间"), QStringLiteral("3,9"));
    QStringList days;
    // Fourteen comma-joined rows of 16 characters, one row per day; 16 matches the sum of the four
    // period counts above.
    for (int d = 0; d < 14; ++d)
        days.append(QString(16, u'1'));
    o.insert(QStringLiteral("作息时间"), days.join(u','));
    o.insert(QStringLiteral("好节次"), QStringLiteral("2,3,4,7,8"));
    o.insert(QStringLiteral("最好节次"), QStringLiteral("2,3"));
    return o;
}

void BM_BuildLargestCalendar(benchmark::State &state)
{
    TInstBase task;
    // The scope makes the local empty task current while calendars are created and arrays are
    // sized.
    ScopedCurrentTask scope(&task);
    // The JSON is built once outside the loop, so only the creation from it is timed.
    const QJsonObject o = bigCalendar();
    for (auto _ : state) {
        auto c = TCalen::CreateFromJosn(o);
        benchmark::DoNotOptimize(c.get());
    }
}
BENCHMARK(BM_BuildLargestCalendar);

void BM_WalkWeekDayPeriodArray(benchmark::State &state)
{
    TInstBase task;
    ScopedCurrentTask scope(&task);
    auto c = TCalen::CreateFromJosn(bigCalendar());
    auto a = TWDHour::CreateArray<float>(1.0f);
    // Every cell holds 1.0f, so each pass ends with sum equal to the number of cells visited, W ×
    // D × H.
    const int W = c->NUM_W(), D = c->NUM_D(), H = c->NUM_H();
    for (auto _ : state) {
        float sum = 0;
        // Weeks are the outer loop and periods the inner one, following the engine's order.
        for (int w = 0; w < W; ++w)
            for (int d = 0; d < D; ++d)
                for (int h = 0; h < H; ++h)
                    sum += a[w][d][h];
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_WalkWeekDayPeriodArray);

} // namespace
