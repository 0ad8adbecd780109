/*
 * Supplies the class list editor's columns and menus, and opens that editor. Columns and Menus
 * both read the task being edited through EditedTask, which calls raise when no task is open. The
 * grade and campus entries depend on the task's Graded and Xiaoed flags. Each column names its
 * menu by a key such as pm年级, and Menus builds its menus under those same keys, so the keys in the
 * two must match.
 */
#include "editors/school/ban_editor.h"

#include "editors/choice_menus.h"
#include "model/entities/grade.h"
#include "model/entities/teacher.h"

namespace pk {

namespace {

// Unchecked cast, so callers must pass a TBan.
TBan *B(TObject *o) { return static_cast<TBan *>(o); }

} // namespace

// Binds the kind to TInst::FBans, to the tab hook that runs before a class is deleted, and to
// FBanGroups and FBanGroupGKAll for the group chooser.
TBanKind::TBanKind()
    : TGroupedEntityKind(&TInst::FBans, &TStudioTabBase::MNTDoBefore_BanDel, &TInst::FBanGroups, &TInst::FBanGroupGKAll)
{}

QList<TListColumn> TBanKind::Columns()
{
    const TInst &inst = EditedTask("TBanKind.Columns");
    TListColumn name = NameColumn(*this);
    name.width = 101;
    TListColumn kjm = KJMColumn(*this);
    kjm.width = 72;
    TListColumn importance = ImportanceColumn(*this);
    importance.width = 61;
    // The grade, campus and head teacher columns show an empty text when the class has none.
    TListColumn grade = EntityColumn(
        QStringLiteral("Grade"), QStringLiteral("年级"), 100,
        [](TObject *o) { return B(o)->FGrade ? B(o)->FGrade->Name() : QString(); }, QStringLiteral("pm年级"));
    // The grade column stays in the list even in a task without grades and is only hidden, so the
    // column order never changes.
    grade.visible = inst.Graded();
    grade.hint = QStringLiteral("启用年级特性方法:新建任务前填写《总体规划》表格中\"年级\"列");
    TListColumn xiao = EntityColumn(
        QStringLiteral("Xiao"), QStringLiteral("校区"), 99,
        [](TObject *o) { return B(o)->FXiao ? B(o)->FXiao->Name() : QString(); }, QStringLiteral("pm校区"));
    xiao.visible = inst.Xiaoed();
    TListColumn zhuren = EntityColumn(
        QStringLiteral("Zhuren"), QStringLiteral("班主任"), 0,
        [](TObject *o) { return B(o)->FZhuren ? B(o)->FZhuren->Name() : QString(); }, QStringLiteral("pm班主任"));
    return {name, kjm, importance, grade, xiao, zhuren};
}

QList<TListMenu> TBanKind::Menus()
{
    const TInst &inst = EditedTask("TBanKind.Menus");
    // Renaming, quick code and importance come first, in the same order as their columns.
    QList<TListMenu> menus{RenameMenu(), KJMMenu(), ImportanceMenu()};
    // The grade and campus menus exist only with their columns.
    if (inst.Graded())
        menus.append(
            ObjectChoiceMenu(QStringLiteral("pm年级"), AsObjects(inst.FGrades),
                             [](TObject *g) { return static_cast<TGrade *>(g)->Name(); },
                             {[](TObject *o) -> TObject * { return B(o)->FGrade; },
                              [](TObject *o, TObject *g) { B(o)->MNT_年级Change(static_cast<TGrade *>(g)); }}));
    if (inst.Xiaoed())
        menus.append(ObjectChoiceMenu(QStringLiteral("pm校区"), AsObjects(inst.FXiaos),
                                      [](TObject *x) { return static_cast<TXiao *>(x)->Name(); },
                                      {[](TObject *o) -> TObject * { return B(o)->FXiao; },
                                       [](TObject *o, TObject *x) { B(o)->MNT_校区Change(static_cast<TXiao *>(x)); }}));
    // The head teacher menu is always added, like its column.
    menus.append(HeadTeacherMenu(QStringLiteral("pm班主任"),
                                 {[](TObject *o) -> TObject * { return B(o)->FZhuren; },
                                  [](TObject *o, TObject *t) { B(o)->MNT_ZhurenChange(static_cast<TTeacher *>(t)); }}));
    return menus;
}

void ShowBans(QWidget *owner) { ShowListEditor(owner, std::make_unique<TBanKind>()); }

} // namespace pk
