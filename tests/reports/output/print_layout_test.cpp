/*
 * Checks the timetable page built from the calendar and the records that fill it. The PrintLayout
 * fixture opens the placed school, builds a TPrintLayout and picks its items by kind or by memo
 * text or field, comparing geometry within 1e-9. The layout tests trace cell sizes, separators,
 * memo rectangles and fonts for one- and two-week cycles. The record test reads field values per
 * class and per teacher. PrintPageFit checks how FitA4Page scales and centres the A4 page on other
 * sheets.
 */
#include "../report_fixture.h"

#include "reports/output/print_layout.h"

#include <cmath>

namespace pktest {
namespace {

using namespace pk::reports;

class PrintLayout : public ReportSchool {
protected:
    // Keeps the layout's order, so the line tests can pick separators by position.
    static QList<TPrintItem> ofKind(const TPrintLayout &L, TPrintItem::Kind kind)
    {
        QList<TPrintItem> r;
        for (const TPrintItem &i : L.Items)
            if (i.kind == kind)
                r << i;
        return r;
    }
    // Returns the first memo whose text or field matches; the pointer points into L.Items and
    // holds only while L lives.
    static const TPrintItem *memoOf(const TPrintLayout &L, const QString &textOrField)
    {
        for (const TPrintItem &i : L.Items)
            if (i.kind == TPrintItem::Memo && (i.Text == textOrField || i.Field == textOrField))
                return &i;
        return nullptr;
    }
    static bool near(double a, double b) { return std::abs(a - b) < 1e-9; }
    // Checks all four values at once and prints the actual rectangle on failure.
    static void expectRect(const QRectF &r, double x, double y, double w, double h, const char *what)
    {
        EXPECT_TRUE(near(r.x(), x) && near(r.y(), y) && near(r.width(), w) && near(r.height(), h))
            << what << ": " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
};

TEST_F(PrintLayout, GridOfFiveDaysAndEightPeriods)
{
    // Early 1 and morning 4: the thicker separator after the fifth row.
    openPlaced(1);
    const TPrintLayout L = BuildReportLayout(*pk::currentCalen());
    // Cell sizes come from the frame minus its headers: (190 - 32) / 5 days = 31.6 and (118.5 -
    // 14) / 8 periods = 13.0625.
    const double cw = 31.6, ch = 13.0625;
    EXPECT_TRUE(near(L.CellWidth, cw));
    EXPECT_TRUE(near(L.CellHeight, ch));
    EXPECT_EQ(L.Days, QList<int>({0, 1, 2, 3, 4}));

    const TPrintItem *title = memoOf(L, T("课程表"));
    ASSERT_NE(title, nullptr);
    expectRect(title->Rect, 10, 2, 190, 10, "title");
    EXPECT_EQ(title->Font, (TPrintFont{T("黑体"), 16, true}));

    // Lines in order: two diagonals, the two heavy header lines, the period
    // separators, the day separators.
    QList<TPrintItem> lines = ofKind(L, TPrintItem::Line);
    // Eight periods give seven separators between rows, and five days give four: fifteen lines
    // with the diagonals and header lines.
    ASSERT_EQ(lines.size(), 2 + 2 + 7 + 4);
    const auto expectLine = [](const TPrintItem &i, double x1, double y1, double x2, double y2, double w,
                               const QString &what) {
        EXPECT_TRUE(near(i.Segment.x1(), x1) && near(i.Segment.y1(), y1) && near(i.Segment.x2(), x2) &&
                    near(i.Segment.y2(), y2) && near(i.LineWidth, w))
            << what.toStdString() << ": " << i.Segment.x1() << "," << i.Segment.y1() << " - " << i.Segment.x2() << ","
            << i.Segment.y2() << " w " << i.LineWidth;
    };
    expectLine(lines[0], 26, 20, 42, 34, 1, "diagonal");
    expectLine(lines[1], 10, 27, 42, 34, 1, "diagonal");
    // The header row ends at y 34, 14 below the frame's top at 20; the header column ends at x 42,
    // 32 right of its left edge at 10.
    expectLine(lines[2], 10, 34, 200, 34, 2, "header row line");
    expectLine(lines[3], 42, 20, 42, 138.5, 2, "header column line");
    // Row k's separator sits at 34 + k * ch; k = 5 follows the early period and the four morning
    // ones, so it is drawn at width 2.
    for (int k = 1; k < 8; ++k)
        expectLine(lines[3 + k], 10, 34 + k * ch, 200, 34 + k * ch, k == 5 ? 2 : 1, QStringLiteral("period %1").arg(k));
    for (int k = 1; k < 5; ++k)
        expectLine(lines[10 + k], 42 + k * cw, 20, 42 + k * cw, 138.5, 1, QStringLiteral("day %1").arg(k));

    const QList<TPrintItem> frames = ofKind(L, TPrintItem::Frame);
    ASSERT_EQ(frames.size(), 1);
    // The frame's bottom, 20 + 118.5 = 138.5, is where the footer starts.
    expectRect(frames[0].Rect, 10, 20, 190, 118.5, "frame");
    EXPECT_EQ(frames[0].LineWidth, 3);

    // Days are found by their calendar titles, so the test follows whatever titles the calendar
    // gives.
    const TPrintItem *day3 = memoOf(L, pk::currentCalen()->ArrayDays()[3]->Title);
    ASSERT_NE(day3, nullptr);
    expectRect(day3->Rect, 42 + 3 * cw, 20, cw, 14, "day title");
    EXPECT_EQ(day3->Font, (TPrintFont{T("黑体"), 16, true}));
    const TPrintItem *evening = memoOf(L, T("晚课"));
    ASSERT_NE(evening, nullptr);
    // The last row, period index 7, starts at 34 + 7 * ch, and its label fills the 32-wide header
    // column.
    expectRect(evening->Rect, 10, 34 + 7 * ch, 32, ch, "period label");

    // A cell's memos in a one-week cycle: main over four fifths, sub from
    // three fifths.
    const TPrintItem *main = memoOf(L, T("D2H3"));
    const TPrintItem *sub = memoOf(L, T("D2H3_S"));
    ASSERT_TRUE(main && sub);
    // Main and sub overlap between three and four fifths of the cell height: with ch = 13.0625 the
    // main ends 10.45 down and the sub starts 7.8375 down.
    expectRect(main->Rect, 42 + 2 * cw, 34 + 3 * ch, cw, ch * 4 / 5, "main");
    expectRect(sub->Rect, 42 + 2 * cw, 34 + 3 * ch + ch * 3 / 5, cw, ch * 2 / 5, "sub");
    EXPECT_EQ(main->Font, (TPrintFont{T("宋体"), 12, true}));
    EXPECT_EQ(sub->Font, (TPrintFont{T("楷体"), 11, false}));
    // A one-week cycle has no week-half memos.
    EXPECT_EQ(memoOf(L, T("D2H3_0")), nullptr);
    EXPECT_EQ(memoOf(L, T("D4H7")), nullptr) << "a rest period has no memo";

    // Whose timetable and when, below the title and in the footer.
    const TPrintItem *whose = memoOf(L, T("眉文2中"));
    ASSERT_NE(whose, nullptr);
    // The print time is expected as the layout's last item.
    const TPrintItem &time = L.Items.last();
    EXPECT_EQ(time.Field, T("脚文右"));
    EXPECT_TRUE(time.RightAligned);
    expectRect(time.Rect, 10, 138.5, 190, 8, "time");
}

TEST_F(PrintLayout, WeekHalvesAndTheMorningSeparator)
{
    // No early period: M = 4 with H = 8 (4 + 3 + 1); a day all at rest is
    // left out.
    openSchool(2, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}}, 0, 4, 3, 1);
    const TPrintLayout L = BuildReportLayout(*pk::currentCalen());
    EXPECT_EQ(L.Days, QList<int>({0, 1, 3, 4}));
    // Four shown days: cw = 158 / 4 = 39.5, while ch stays 13.0625.
    const double cw = (190.0 - 32) / 4, ch = (118.5 - 14) / 8;
    const QList<TPrintItem> lines = ofKind(L, TPrintItem::Line);
    for (int k = 1; k < 8; ++k)
        EXPECT_EQ(lines[3 + k].LineWidth, k == 4 ? 2 : 1) << k;
    // Day 4 is shown third.
    const TPrintItem *odd = memoOf(L, T("D3H1_0"));
    const TPrintItem *even = memoOf(L, T("D3H1_1_S"));
    ASSERT_TRUE(odd && even);
    // Each week half takes half the cell width, the odd week at the left and the even at the
    // right, each with its own main and sub.
    expectRect(odd->Rect, 42 + 2 * cw, 34 + ch, cw / 2, ch * 4 / 5, "odd");
    expectRect(even->Rect, 42 + 2 * cw + cw / 2, 34 + ch + ch * 3 / 5, cw / 2, ch * 2 / 5, "even sub");
    // The halves use fonts one point smaller than the whole-cell memos: 11 and 10 against 12 and
    // 11.
    EXPECT_EQ(odd->Font, (TPrintFont{T("宋体"), 11, true}));
    EXPECT_EQ(even->Font, (TPrintFont{T("楷体"), 10, false}));
}

TEST_F(PrintLayout, RecordsHoldTheNameTheTimeAndOnePairOrOnePerWeek)
{
    openPlaced(2);
    const QDateTime when(QDate(2026, 12, 14), QTime(9, 5, 7));
    // One record per item passed, in that order.
    const QList<TPrintRecord> bans = BuildReportTable(pk::TDim::班, {a1, b1}, T("一中"), when);
    ASSERT_EQ(bans.size(), 2);
    EXPECT_EQ(bans[0].value("Mast"), T("A1"));
    // The first header joins the school's name and the title.
    EXPECT_EQ(bans[0].value("眉文1"), T("一中     课程表"));
    EXPECT_EQ(bans[0].value("眉文2中"), T("班级：A1"));
    EXPECT_EQ(bans[0].value("脚文右"), T("打印时间：2026-12-14 09:05:07"));
    EXPECT_EQ(bans[0].value("D1H1"), T("音乐"));
    EXPECT_EQ(bans[0].value("D1H1_S"), T("李"));
    // When the two weeks differ, the whole-cell field is empty and the _0 and _1 fields hold the
    // odd and the even week.
    EXPECT_EQ(bans[1].value("D3H3"), QString()) << "weeks differ: the halves";
    EXPECT_EQ(bans[1].value("D3H3_0"), T("语文"));
    EXPECT_EQ(bans[1].value("D3H3_0_S"), T("张"));
    EXPECT_EQ(bans[1].value("D3H3_1"), T("数学"));

    // An empty school name is accepted for the teachers' records.
    const QList<TPrintRecord> teachers = BuildReportTable(pk::TDim::师, {li, zhang}, QString(), when);
    EXPECT_EQ(teachers[0].value("眉文2中"), T("教师：李"));
    EXPECT_EQ(teachers[0].value("D1H1"), T("音乐"));
    EXPECT_EQ(teachers[0].value("D1H1_S"), T("A1,B1")) << "one course, both classes";
    EXPECT_EQ(teachers[1].value("D3H3_0"), T("语文"));
    // 张 teaches B1 only in the odd week, so the even half is empty.
    EXPECT_EQ(teachers[1].value("D3H3_1"), QString());

    QStringList fields = ReportDayPeriodFields(*pk::currentCalen());
    EXPECT_EQ(fields.mid(0, 6), QStringList({T("D0H0"), T("D0H0_S"), T("D0H0_0"), T("D0H0_0_S"), T("D0H0_1"), T("D0H0_1_S")}));
    // Six fields per working cell, with the resting cell left out: 39 * 6 = 234.
    EXPECT_EQ(fields.size(), (5 * 8 - 1) * 6);
}

// The A4 page on any paintable area: A4 portrait untouched; elsewhere one
// scale that fits the page whole, touching two opposite edges, centred.
TEST(PrintPageFit, A4PortraitIsUntouchedAndOtherSheetsFitWholeAndCentred)
{
    // A4 portrait itself: scale 1 and no offset.
    const TPageFit a4 = FitA4Page(QSizeF(210, 297));
    EXPECT_EQ(a4.Scale, 1.0);
    EXPECT_EQ(a4.OffsetMM, QPointF(0, 0));

    // Sheets wider, taller, smaller and larger than A4, in both orientations.
    const QSizeF sheets[] = {{297, 210}, {297, 420}, {420, 297}, {148, 210}, {210, 148}, {215.9, 279.4},
                             {279.4, 215.9}, {215.9, 355.6}, {176, 250}, {250, 353}, {190, 277}};
    for (const QSizeF &sheet : sheets) {
        const TPageFit fit = FitA4Page(sheet);
        const double w = 210 * fit.Scale, h = 297 * fit.Scale;
        SCOPED_TRACE(testing::Message() << sheet.width() << " x " << sheet.height());
        EXPECT_GT(fit.Scale, 0);
        EXPECT_LE(w, sheet.width() + 1e-9);
        EXPECT_LE(h, sheet.height() + 1e-9);
        // One side must match the sheet exactly, so the page is as large as will fit.
        EXPECT_TRUE(std::abs(w - sheet.width()) < 1e-9 || std::abs(h - sheet.height()) < 1e-9) << "fits, not smaller";
        // Equal margins on both sides: twice the offset plus the scaled size gives the sheet.
        EXPECT_NEAR(fit.OffsetMM.x() * 2 + w, sheet.width(), 1e-9);
        EXPECT_NEAR(fit.OffsetMM.y() * 2 + h, sheet.height(), 1e-9);
        EXPECT_GE(fit.OffsetMM.x(), -1e-9);
        EXPECT_GE(fit.OffsetMM.y(), -1e-9);
    }
    // A4 turned: the page at 210/297 of its size, in the middle of the sheet.
    const TPageFit turned = FitA4Page(QSizeF(297, 210));
    // The height limits the scale to 210 / 297 ≈ 0.707, so the page is 148.5 wide and the x offset
    // is (297 - 148.5) / 2 = 74.25.
    EXPECT_DOUBLE_EQ(turned.Scale, 210.0 / 297);
    EXPECT_DOUBLE_EQ(turned.OffsetMM.x(), (297 - 210 * 210.0 / 297) / 2);
    EXPECT_DOUBLE_EQ(turned.OffsetMM.y(), 0);
}

} // namespace
} // namespace pktest
