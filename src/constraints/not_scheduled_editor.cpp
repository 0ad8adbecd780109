/*
 * Edits the not-scheduled table of one master at a time among the masters of a dimension, writing
 * each change to the model at once. GetMasters fixes the navigation list at construction. The
 * master bar reports a choice, and SetMaster works out the master's kind, its level table F不排表
 * and, for a course, class group or teacher group, its exception table F例外表. Cells are read
 * through F不排表, while writes and exceptions go through the master's own MNT_ operations chosen by
 * FMasterKind. FMasterObject, FMasterKind and the two tables are set together and must stay in
 * step.
 */
#include "constraints/not_scheduled_editor.h"

#include "app/widgets/day_period_picker.h"
#include "constraints/constraint_common.h"
#include "constraints/master_bar.h"
#include "core/calendar.h"
#include "core/fault.h"
#include "editors/guarded.h"
#include "editors/pickers.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/groups.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/registry.h"
#include "model/tables/warning_table.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pk {

QList<TObject *> TFM不排表::GetMasters(TDim dim)
{
    const TInst &inst = taskFor("TFM不排表.GetMasters");
    QList<TObject *> r;
    switch (dim) {
    // A course is followed by those of its subdivisions that have their own table, and only when
    // it is subdivided. Example: a subdivided course A with subdivisions a1 (with a table) and a2
    // (without) gives A, a1.
    case TDim::科:
        for (TCourse *course : inst.FCourses) {
            r.append(course);
            if (course->Subdivided())
                for (TCoursub *sub : course->FCoursubs)
                    if (sub->FRG分设不排表)
                        r.append(sub);
        }
        break;
    case TDim::班:
        // Groups come before individuals, so navigation meets them first.
        r = AsObjects(inst.FBanGroups) + AsObjects(inst.FBans);
        break;
    case TDim::师:
        r = AsObjects(inst.FTeacherGroups) + AsObjects(inst.FTeachers);
        break;
    case TDim::资:
        r = AsObjects(inst.FReses);
        break;
    default: pk::raise("TFM不排表.GetMasters");
    }
    return r;
}

// The kind depends on both the window's dimension and the object's type. A type that does not
// belong to FDim, or nullptr, falls through to the raise at the end.
TMasterKind TFM不排表::CalcKindOfMater(TObject *object) const
{
    switch (FDim) {
    case TDim::科:
        if (dynamic_cast<TCourse *>(object))
            return TMasterKind::mk科统;
        if (dynamic_cast<TCoursub *>(object))
            return TMasterKind::mk科分;
        break;
    case TDim::班:
        if (dynamic_cast<TBanGroup *>(object))
            return TMasterKind::mk班组;
        if (dynamic_cast<TBan *>(object))
            return TMasterKind::mk班个;
        break;
    case TDim::师:
        if (dynamic_cast<TTeacherGroup *>(object))
            return TMasterKind::mk师组;
        if (dynamic_cast<TTeacher *>(object))
            return TMasterKind::mk师个;
        break;
    case TDim::资:
        if (dynamic_cast<TRes *>(object))
            return TMasterKind::mk资个;
        break;
    default: break;
    }
    pk::raise("TFM不排表.CalcKindOfMater");
}

// Unlike CalcKindOfMater it ignores the dimension; an object of none of these types gets an empty
// name.
QString TFM不排表::CalcNameOfMasterObject(TObject *object)
{
    if (auto *c = dynamic_cast<TCourse *>(object))
        return c->Name();
    if (auto *s = dynamic_cast<TCoursub *>(object))
        return s->GetName();
    if (auto *g = dynamic_cast<TBanGroup *>(object))
        return g->Name();
    if (auto *b = dynamic_cast<TBan *>(object))
        return b->Name();
    if (auto *g = dynamic_cast<TTeacherGroup *>(object))
        return g->Name();
    if (auto *t = dynamic_cast<TTeacher *>(object))
        return t->Name();
    if (auto *r = dynamic_cast<TRes *>(object))
        return r->Name();
    return QString();
}

TFM不排表::TFM不排表(QWidget *owner, TDim dim, TObject *master) : TLevelTableEditor(owner), FDim(dim)
{
    setWindowTitle(QStringLiteral("指定时间不排课"));
    resize(780, 560);
    FMasterObjects = GetMasters(dim);

    auto *layout = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("指定时间不排课"), this);
    title->setFont(editorFont(QStringLiteral("黑体"), 14, true));
    lbMaster = new QLabel(this);
    lbMaster->setFont(editorFont(QStringLiteral("黑体"), 14, true));
    lbMaster->setStyleSheet(QStringLiteral("color: #0000FF"));
    head->addWidget(title);
    head->addWidget(lbMaster);
    head->addStretch(1);
    masterBar = new TMasterBar(this);
    head->addWidget(masterBar);
    layout->addLayout(head);

    auto *levels = new QHBoxLayout;
    AddLevelButtons(levels, QStringLiteral("!不排(必须，\n哪怕影响整体排课)"), 16);
    layout->addLayout(levels);

    AddPicker(layout);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("提示：快速设置——双击时间表左边条节次单元格和上边条日次单元格"), this));
    bottom->addStretch(1);
    AddCloseButton(bottom);
    layout->addLayout(bottom);

    MakeCellMenu(nullptr, QStringLiteral("设置例外"), mi设置例外, QStringLiteral("清空例外"), mi清空例外);

    // These tables are indexed by int(dim), so each entry's position must match the TDim value it
    // serves.
    static const char *const hints[] = {"", "双击选择其它科目", "双击选择其它班级", "双击选择其它教师", "双击选择其它场地"};
    static const char *const pickTitles[] = {"", "请选择科目或具体分型", "请选择班级或班级组", "请选择教师或教师组",
                                             "请选择场地"};
    static const TFormKind pickKinds[] = {TFormKind::fk科统, TFormKind::fk科统科分, TFormKind::fk班组班个,
                                          TFormKind::fk师组师个, TFormKind::fk资个};
    const int di = int(dim);
    masterBar->cbMasters->setToolTip(QString::fromUtf8(hints[di]));
    // Rooms list every room, the one shown included.
    masterBar->SetPicker(QString::fromUtf8(pickTitles[di]), dim, pickKinds[di], dim != TDim::资);
    QStringList names;
    for (TObject *o : FMasterObjects)
        names.append(CalcNameOfMasterObject(o));
    masterBar->SetMasters(FMasterObjects, names);
    // The bar's choice goes to SetMaster, which calls masterBar->Show, so the bar's current master
    // follows the window.
    masterBar->OnChoose = [this](TObject *o) { SetMaster(o); };

    // Without a master there is nothing to edit: the picker stays grey.
    FScrb->setEnabled(false);
    // With no masters the picker stays disabled and nothing is shown. When no master is given, or
    // the given one is absent from the list, the window opens on the first master.
    if (!FMasterObjects.isEmpty())
        SetMaster(master && FMasterObjects.contains(master) ? master : FMasterObjects.first());
}

void TFM不排表::SetMaster(TObject *object)
{
    // A null master, or the one already shown, does nothing, so repeating a choice is harmless.
    if (!object || object == FMasterObject)
        return;
    // The kind is worked out before any field changes, so an object foreign to the dimension
    // raises while the previous master is still in place.
    const TMasterKind kind = CalcKindOfMater(object);
    FMasterObject = object;
    FMasterKind = kind;
    masterBar->Show(object);
    lbMaster->setText(CalcNameOfMasterObject(object));
    // Cleared first because only a course, a class group and a teacher group have an exception
    // table; the other kinds leave it null.
    F例外表 = nullptr;
    switch (kind) {
    case TMasterKind::mk科统: {
        auto *c = static_cast<TCourse *>(object);
        F不排表 = c->FRG统设不排表.get();
        F例外表 = c->FRG统设不排例外表.get();
        break;
    }
    case TMasterKind::mk科分: F不排表 = static_cast<TCoursub *>(object)->FRG分设不排表.get(); break;
    case TMasterKind::mk班组: {
        auto *g = static_cast<TBanGroup *>(object);
        F不排表 = g->FRG组设不排表.get();
        F例外表 = g->FRG组设不排例外表.get();
        break;
    }
    case TMasterKind::mk班个: F不排表 = static_cast<TBan *>(object)->FRG个设不排表.get(); break;
    case TMasterKind::mk师组: {
        auto *g = static_cast<TTeacherGroup *>(object);
        F不排表 = g->FRG组设不排表.get();
        F例外表 = g->FRG组设不排例外表.get();
        break;
    }
    case TMasterKind::mk师个: F不排表 = static_cast<TTeacher *>(object)->FRG个设不排表.get(); break;
    case TMasterKind::mk资个: F不排表 = static_cast<TRes *>(object)->FRG不排表.get(); break;
    }
    if (!F不排表)
        pk::raise("TFM不排表.SetMaster");
    // The exception entries work only when the master has an exception table.
    mi设置例外->setEnabled(F例外表 != nullptr);
    mi清空例外->setEnabled(F例外表 != nullptr);
    FScrb->setEnabled(true);
    FScrb->update();
}

EType TFM不排表::YR() const { return rdR->isChecked() ? EType::R : EType::Y; }

EType TFM不排表::LevelAt(int d, int h) const { return F不排表 ? F不排表->GetDH(d, h) : EType::G; }

QColor TFM不排表::CellColour(int d, int h) const
{
    return F不排表 ? notScheduledColour(LevelAt(d, h)) : colours::kNoMaster;
}

QString TFM不排表::CellCaption(int d, int h) const
{
    if (!F不排表)
        return QString();
    return withExceptionCount(notScheduledCaption(LevelAt(d, h)), int(ExceptionsAt(d, h).size()));
}

void TFM不排表::Write(int d, int h, EType level)
{
    // Every write operation refuses an unchanged level: callers change only.
    if (!F不排表 || level == LevelAt(d, h))
        return;
    // Each kind has its own model operation; the static_cast relies on FMasterKind matching
    // FMasterObject, which SetMaster keeps by setting them together.
    switch (FMasterKind) {
    case TMasterKind::mk科统: static_cast<TCourse *>(FMasterObject)->MNT_统设不排DHSet(d, h, level); break;
    case TMasterKind::mk科分: static_cast<TCoursub *>(FMasterObject)->MNT_分设不排DHSet(d, h, level); break;
    case TMasterKind::mk班组: static_cast<TBanGroup *>(FMasterObject)->MNT_组设不排DHSet(d, h, level); break;
    case TMasterKind::mk班个: static_cast<TBan *>(FMasterObject)->MNT_个设不排DHSet(d, h, level); break;
    case TMasterKind::mk师组: static_cast<TTeacherGroup *>(FMasterObject)->MNT_组设不排DHSet(d, h, level); break;
    case TMasterKind::mk师个: static_cast<TTeacher *>(FMasterObject)->MNT_个设不排DHSet(d, h, level); break;
    case TMasterKind::mk资个: static_cast<TRes *>(FMasterObject)->MNT_不排DHSet(d, h, level); break;
    }
    FScrb->UpdateCell(d, h);
}

void TFM不排表::Toggle(int d, int h)
{
    if (!Work(d, h))
        return;
    // Allowed (G) becomes the chosen level and any other level becomes G. Example: with 不排 (Y) in
    // the cell and !不排 chosen, a click writes G, not R.
    Write(d, h, LevelAt(d, h) == EType::G ? YR() : EType::G);
}

void TFM不排表::AddException(int d, int h, TObject *member)
{
    // Only the three kinds with an exception table take exceptions, each casting the member to the
    // type it excepts (subdivision, class, teacher); any other kind raises.
    switch (FMasterKind) {
    case TMasterKind::mk科统:
        static_cast<TCourse *>(FMasterObject)->MNT_统设不排DH例外Add(d, h, static_cast<TCoursub *>(member));
        break;
    case TMasterKind::mk班组:
        static_cast<TBanGroup *>(FMasterObject)->MNT_组设不排DH例外Add(d, h, static_cast<TBan *>(member));
        break;
    case TMasterKind::mk师组:
        static_cast<TTeacherGroup *>(FMasterObject)->MNT_组设不排DH例外Add(d, h, static_cast<TTeacher *>(member));
        break;
    default: pk::raise("TFM不排表.AddException");
    }
}

void TFM不排表::RemoveException(int d, int h, TObject *member)
{
    switch (FMasterKind) {
    case TMasterKind::mk科统:
        static_cast<TCourse *>(FMasterObject)->MNT_统设不排DH例外Remove(d, h, static_cast<TCoursub *>(member));
        break;
    case TMasterKind::mk班组:
        static_cast<TBanGroup *>(FMasterObject)->MNT_组设不排DH例外Remove(d, h, static_cast<TBan *>(member));
        break;
    case TMasterKind::mk师组:
        static_cast<TTeacherGroup *>(FMasterObject)->MNT_组设不排DH例外Remove(d, h, static_cast<TTeacher *>(member));
        break;
    default: pk::raise("TFM不排表.RemoveException");
    }
}

TLevelTableEditor::TExceptionPick TFM不排表::ExceptionPick() const
{
    // The default entry serves the teacher group; it also answers for any kind without exceptions.
    switch (FMasterKind) {
    case TMasterKind::mk科统:
        return {QStringLiteral("科目指定时间不排--例外细分科目"), FDim, TFormKind::fk科分, FMasterObject};
    case TMasterKind::mk班组:
        return {QStringLiteral("班级组指定时间不排--例外班级"), FDim, TFormKind::fk班个, FMasterObject};
    default: return {QStringLiteral("教师组指定时间不排--例外教师"), FDim, TFormKind::fk师个, FMasterObject};
    }
}

void Show不排表(QWidget *owner, TDim dim, TObject *master)
{
    // Modal: the window lives on the stack until the user closes it.
    TFM不排表 window(owner, dim, master);
    window.exec();
}

} // namespace pk
