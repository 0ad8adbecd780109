#pragma once

class QStyleOptionViewItem;

namespace pk {

// The width a list's style gives the text of an item drawn with opt: its
// text rectangle (no wider than the text needs) less the focus frame's
// margin and a pixel on each side. A text wider than this, to the fraction
// of a pixel, is drawn shortened with "…".
int ItemTextRoom(const QStyleOptionViewItem &opt);

} // namespace pk
