/*
 * Implements the behaviour shared by all list kinds: the tile hint, opening the editor and
 * painting a tile. Paint builds a fresh access for the item and draws the range grid, then two
 * text strips for members and courses. Last it draws the gate text in the lower part of the grid;
 * run requirements also get their run length in the middle.
 */
#include "constraints/range_lists.h"

#include "constraints/constraint_common.h"
#include "constraints/range_editor.h"
#include "core/calendar.h"
#include "model/entities/course.h"

#include <QPainter>

#include <cmath>

namespace pk {

namespace {

const QColor kInRange(0x00, 0x00, 0xFF);

QColor LevelColour(EType level)
{
    switch (level) {
    case EType::Y: return colours::kAvoid;
    case EType::R: return colours::kForbidden;
    default: return Qt::black;
    }
}

// True when no cell is checked; the tile then shows the pending-range text.
bool RangeEmpty(const TTimapDH &range)
{
    for (int d = 0; d < range.DNUM; ++d)
        for (int h = 0; h < range.HNUM; ++h)
            if (range.DAHArray_Checked[d][h])
                return false;
    return true;
}

QFont Bold黑体(int points)
{
    return editorFont(QStringLiteral("黑体"), points, true);
}

// Under the default rounding mode std::nearbyint rounds halves to even, e.g. 12.5 gives 12 and
// 13.5 gives 14.
int RoundHalfEven(double v) { return int(std::nearbyint(v)); }

} // namespace

QString TRangeRequirementListKind::MembersStrip(const TRangeRequirementAccess &a) const
{
    return a.Members().isEmpty() ? Texts().MembersPending : a.MemberNames(u',');
}

QString TRangeRequirementListKind::CoursesStrip(const TRangeRequirementAccess &a)
{
    if (!a.CourseLtd())
        return QStringLiteral("所有科目合计");
    return a.Courses().isEmpty() ? QStringLiteral("统计科目待定") : TCourse::ToNameSS(a.Courses(), u'+');
}

QString TRangeRequirementListKind::Hint(TItem item) const
{
    const std::unique_ptr<TRangeRequirementAccess> a = Access(item);
    return MembersStrip(*a) + u'\n' + CoursesStrip(*a);
}

void TRangeRequirementListKind::Open(QWidget *owner, TItem item, const std::function<void()> &repaint)
{
    TfmRangeRequirement editor(owner, Access(item), Texts(), repaint);
    editor.exec();
}

void TRangeRequirementListKind::Paint(QPainter &p, const TTileGeometry &g, TItem item, bool hovered,
                                      bool selected) const
{
    const std::unique_ptr<TRangeRequirementAccess> a = Access(item);
    const TCalen &calen = editorCalen("TRangeRequirementListKind.Paint");
    const TTimapDH &range = a->Range();
    PaintTileGrid(
        p, g, calen,
        [&](int d, int h) {
            // Cells beyond the stored range's size get a default QColor.
            return d < range.DNUM && h < range.HNUM && range.DAHArray_Checked[d][h] ? kInRange : QColor();
        },
        hovered, selected);
    const QFont strips = editorFont(QString(), 8);
    PaintTileText(p, QRect(16, 0, g.Width - 16, 12), MembersStrip(*a), strips, Qt::black, true);
    PaintTileText(p, QRect(16, 12, g.Width - 16, 12), CoursesStrip(*a), strips, Qt::black, true);

    const QRect grid = g.GridArea();
    const int top = grid.top();
    const int bottom = grid.top() + grid.height();
    const TRuleGate &rg = a->RG();
    const QString want = GateTileText(rg, calen.NUM_W());
    const auto band = [&](int from, int to) { return QRect(grid.left(), from, grid.width(), to - from); };
    if (a->RunLength() > 0) {
        // Three bands: the pending range, the run length, the requirement.
        const int upper = RoundHalfEven(0.3 * bottom + 0.7 * top);
        const int lower = RoundHalfEven(0.7 * bottom + 0.3 * top);
        if (RangeEmpty(range))
            PaintTileText(p, band(top, upper), QStringLiteral("时间范围待定"), Bold黑体(12), Qt::black, false);
        // The run length is centred on the whole grid, between the two bands.
        PaintTileText(p, grid, RunLengthText(a->RunLength()), Bold黑体(16), Qt::black, false);
        PaintTileText(p, band(lower, bottom), want, Bold黑体(16), LevelColour(rg.Level), false);
        return;
    }
    // The grid is split at its midpoint; e.g. top 20 and bottom 121 give 70.5, which rounds to 70.
    const int middle = RoundHalfEven((bottom + top) / 2.0);
    if (RangeEmpty(range))
        PaintTileText(p, band(top, middle), QStringLiteral("时间范围待定"), Bold黑体(12), Qt::black, false);
    PaintTileText(p, band(middle, bottom), want, Bold黑体(20), LevelColour(rg.Level), false);
}

} // namespace pk
