#pragma once

// What the main window's source files share (main_window.cpp,
// main_window_menus.cpp, main_window_tasks.cpp); not for other users.

#include "core/enums.h"

#include <QString>

namespace pk::main_window_detail {

inline const QString kHint = QStringLiteral("提示");
inline const QString kError = QStringLiteral("错误");
// The welcome page's link that starts a new task.
inline const QString kNewTaskLink = QStringLiteral("http://NewTask/");

// The timetable buttons' dimensions, left to right.
inline constexpr TDim kDims[3] = {TDim::班, TDim::师, TDim::资};

inline int dimIndex(TDim dim)
{
    switch (dim) {
    case TDim::班: return 0;
    case TDim::师: return 1;
    case TDim::资: return 2;
    default: return -1;
    }
}

} // namespace pk::main_window_detail
