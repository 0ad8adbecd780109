/*
 * Checks class, course, teacher and custom-group names as the new-task sheets read them. Each
 * check classifies the characters with ClassifyNameChars, which also gives the first character's
 * class and the width, then applies the limits of its kind. Width counts a CJK character as 2, so
 * one width limit caps letters and CJK characters differently. Only the class, course and teacher
 * checks give a reason.
 */
#include "model/ntk/ntk_names.h"

#include "core/text_utils.h"

namespace pk::ntk_names {

namespace {

// Name characters only; the first character's class and the width (a CJK
// character counts 2).
bool classify(const QString &name, int &firstClass, int &width)
{
    // Start from known values so the outputs are defined whatever the classifier sets.
    firstClass = -1;
    width = 0;
    return ClassifyNameChars(name, firstClass, width);
}

} // namespace

bool CheckBanName(const QString &name, QString &reason)
{
    reason.clear();
    // An empty name is refused with an empty reason, so the caller words that case itself.
    if (name.isEmpty())
        return false;
    int first, width;
    if (!classify(name, first, width)) {
        reason = QStringLiteral("班级名称不得包含中英文及数字之外的非法字符!");
        return false;
    }
    // Width 9 is the first refused: 8 letters or 4 CJK characters (width 8) pass, while 5 CJK
    // characters (width 10) fail.
    if (width >= 9) {
        reason = QStringLiteral("班级名称须尽量简短！(不得超过8个字母数字或4个汉字)");
        return false;
    }
    return true;
}

bool CheckCourseName(const QString &name, QString &reason)
{
    reason.clear();
    if (name.isEmpty())
        return false;
    int first, width;
    if (!classify(name, first, width)) {
        reason = QStringLiteral("科目名称不得包含中英文及数字之外的非法字符！");
        return false;
    }
    if (first == nccDigit) {
        reason = QStringLiteral("科目名称的开头不得为数字！");
        return false;
    }
    // Up to width 20 passes: 20 letters or 10 CJK characters.
    if (width >= 21) {
        reason = QStringLiteral("科目名称须尽量简短！");
        return false;
    }
    return true;
}

bool CheckTeacherName(const QString &name, QString &reason)
{
    reason.clear();
    if (name.isEmpty())
        return false;
    int first, width;
    if (!classify(name, first, width)) {
        reason = QStringLiteral("教师名称不得包含中英文及数字之外的非法字符!");
        return false;
    }
    // Width 20 passes here too, the same bound the group checks use.
    if (width > 20) {
        reason = QStringLiteral("教师名称须尽量简短！(不得超过20个字母数字或10个汉字)");
        return false;
    }
    return true;
}

bool CheckBanGroupName(const QString &name)
{
    int first, width;
    // Class groups follow the teacher width rule and give no reason.
    return !name.isEmpty() && classify(name, first, width) && width <= 20;
}

bool CheckTeacherGroupName(const QString &name)
{
    int first, width;
    // Teacher groups may also not start with a digit, as with courses.
    return !name.isEmpty() && classify(name, first, width) && width <= 20 && first != nccDigit;
}

} // namespace pk::ntk_names
