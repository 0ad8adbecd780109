/*
 * Builds the teacher editor as a grouped kind over the task's teachers and teacher groups. A
 * switch maps each rule-column id to the matching gate field of a teacher, and the shared teacher
 * rule columns and menus reach gates only through gateOf, so GateOf must return for every
 * TTeacherGate value they pass or it raises. The menus also need the calendar's day count.
 */
#include "editors/school/teacher_editor.h"

#include "core/calendar.h"

namespace pk {

TTeacherKind::TTeacherKind()
    : TGroupedEntityKind(&TInst::FTeachers, &TStudioTabBase::MNTDoBefore_TeacherDel, &TInst::FTeacherGroups,
                         &TInst::FTeacherGroupGKAll)
{}

TRuleGate &TTeacherKind::GateOf(TTeacher *t, TTeacherGate which)
{
    switch (which) {
    case TTeacherGate::有课日数多少: return t->FRG有课日数多少;
    case TTeacherGate::有课日课数尽量均衡: return t->FRG有课日课数尽量均衡;
    case TTeacherGate::单日课数上限: return t->FRG单日课数上限;
    // The upper and lower variants index one array member by KType, so each pair reads two slots
    // of the same field.
    case TTeacherGate::单口课数上限_上: return t->FRG单口课数上限[KType::上];
    case TTeacherGate::单口课数上限_下: return t->FRG单口课数上限[KType::下];
    case TTeacherGate::单趟课数上限_上: return t->FRG单趟课数上限[KType::上];
    case TTeacherGate::单趟课数上限_下: return t->FRG单趟课数上限[KType::下];
    case TTeacherGate::主科所教各班连上: return t->FRG主科所教各班连上;
    case TTeacherGate::一天不多强备课组: return t->FRG一天不多强备课组;
    case TTeacherGate::一天半天不多校: return t->FRG一天半天不多校;
    case TTeacherGate::同嫌课量上限: return t->FRG同嫌课量上限;
    case TTeacherGate::一天不多口: return t->FRG一天不多口;
    case TTeacherGate::午饭从容: return t->FRG饭从容[TJianKind::jk午间];
    case TTeacherGate::晚饭从容: return t->FRG饭从容[TJianKind::jk晚间];
    case TTeacherGate::区间不多趟: return t->FRG区间不多趟;
    case TTeacherGate::一天之内课时跨度上限: return t->FRG一天之内课时跨度上限;
    case TTeacherGate::周末周首不都有课: return t->FRG周末周首不都有课;
    case TTeacherGate::有课口数多少: return t->FRG有课口数多少;
    }
    // Each case returns, so only a value outside the listed enumerators gets here.
    raise("TTeacherKind.GateOf");
}

namespace {

// Adapts GateOf to the TObject pointers the list frame passes; the cast assumes the row holds a
// TTeacher.
TRuleGate &gateOf(TObject *o, TTeacherGate which) { return TTeacherKind::GateOf(static_cast<TTeacher *>(o), which); }

} // namespace

QList<TListColumn> TTeacherKind::Columns()
{
    TListColumn importance = ImportanceColumn(*this);
    importance.batch = true;
    importance.hint = QStringLiteral("点击列头批量设置");
    QList<TListColumn> columns{NameColumn(*this), KJMColumn(*this), importance};
    columns.append(TeacherRuleColumns(gateOf));
    return columns;
}

QList<TListMenu> TTeacherKind::Menus()
{
    const TCalen *calen = EditedTask("TTeacherKind.Menus").FCalen;
    // The day-based menus are sized from the calendar, so a task without one raises instead of
    // building menus.
    if (!calen)
        raise("TTeacherKind.Menus");
    QList<TListMenu> menus{RenameMenu(), KJMMenu(), ImportanceMenu()};
    menus.append(TeacherRuleMenus(calen->NUM_D(), gateOf));
    return menus;
}

void ShowTeachers(QWidget *owner) { ShowListEditor(owner, std::make_unique<TTeacherKind>()); }

} // namespace pk
