#pragma once

#include "core/rule_gate.h"
#include "editors/list_editor.h"

#include <functional>

namespace pk {

class TObject;

// The teacher gates that the teacher editor's eighteen rule columns show, in
// grid order. The half-day and meal-break gates are one per half-day or break.
enum class TTeacherGate : quint8 {
    有课日数多少,
    有课日课数尽量均衡,
    单日课数上限,
    单口课数上限_上,
    单口课数上限_下,
    单趟课数上限_上,
    单趟课数上限_下,
    主科所教各班连上,
    一天不多强备课组,
    一天半天不多校,
    同嫌课量上限,
    一天不多口,
    午饭从容,
    晚饭从容,
    区间不多趟,
    一天之内课时跨度上限,
    周末周首不都有课,
    有课口数多少,
};
inline constexpr int TeacherGateCount = 18;

// Where a teacher keeps one of its gates; the entries change it in place.
using TTeacherGateOf = std::function<TRuleGate &(TObject *teacher, TTeacherGate which)>;

// The rule columns, in grid order; each shows its gate through its rule's
// user text and opens its menu from its cells and, for every shown row at
// once, from its title. The rules must be registered.
QList<TListColumn> TeacherRuleColumns(const TTeacherGateOf &gateOf);
// The rule menus; the entries of the days and half-days menus follow the
// calendar's number of days.
QList<TListMenu> TeacherRuleMenus(int dayCount, const TTeacherGateOf &gateOf);

} // namespace pk
