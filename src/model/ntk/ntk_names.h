#pragma once

#include <QString>

namespace pk {

// The name rules of classes, courses, teachers and custom groups as the
// new-task sheets apply them to the workbook's names. Each answers true for
// an acceptable name; a refusal gives its reason in `reason` (empty for an
// empty name).
namespace ntk_names {
bool CheckBanName(const QString &name, QString &reason);
bool CheckCourseName(const QString &name, QString &reason);
bool CheckTeacherName(const QString &name, QString &reason);
bool CheckBanGroupName(const QString &name);
bool CheckTeacherGroupName(const QString &name);
} // namespace ntk_names

} // namespace pk
