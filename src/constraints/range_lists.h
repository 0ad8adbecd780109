#pragma once

#include "constraints/range_requirement.h"
#include "constraints/tile_list.h"

#include <memory>

namespace pk {

// A list of time-range requirements as tiles: each tile shows the range on
// the miniature, the members and the counted courses in its two strips, and
// the gate (with the run length for runs) over the grid. Opening a tile
// runs the requirement's editor, which redraws the tile after each change.
// A family gives the list's texts and the model operations.
class TRangeRequirementListKind : public TTileListKind {
public:
    QString OpenCaption() const override { return QStringLiteral("分布要求设置.."); }

    // The view of one listed requirement.
    virtual std::unique_ptr<TRangeRequirementAccess> Access(TItem item) const = 0;
    virtual TRangeRequirementTexts Texts() const = 0;

    void Open(QWidget *owner, TItem item, const std::function<void()> &repaint) override;
    void Paint(QPainter &p, const TTileGeometry &g, TItem item, bool hovered, bool selected) const override;
    QString Hint(TItem item) const override;

    // The texts of a tile's two strips.
    QString MembersStrip(const TRangeRequirementAccess &a) const;
    static QString CoursesStrip(const TRangeRequirementAccess &a);
};

} // namespace pk
