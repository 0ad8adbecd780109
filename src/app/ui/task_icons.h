#pragma once

#include <QIcon>

namespace pk {

// The two task images of the archive lists and the page tabs: 0 a sleeping
// task (grey), 1 a living one (green). Any other index gives no image.
QIcon TaskImage(int index);

} // namespace pk
