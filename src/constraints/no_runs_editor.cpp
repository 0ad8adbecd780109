/*
 * Edits a level table for the selected class group or class and one run length, writing each
 * change to the model at once. The table has a general layer and each course's own layer. The left
 * list holds class groups, then classes; its selection is the master, and together with Flll (1 to
 * 3) RG日节警戒表Ext picks the table. The course combo chooses the layer LevelAt reads: the course's
 * own levels or the general ones. The base class turns clicks and menu commands into Toggle and
 * Write, which write the table and redraw one cell. Only a group has an exception table.
 */
#include "constraints/no_runs_editor.h"

#include "app/widgets/day_period_picker.h"
#include "app/widgets/menu_arrow.h"
#include "constraints/constraint_common.h"
#include "core/calendar.h"
#include "core/fault.h"
#include "editors/guarded.h"
#include "editors/pickers.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/groups.h"
#include "model/inst.h"
#include "model/tables/warning_table.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace pk {

namespace {

// Index 0 is empty so that a run length of 1 to 3 indexes its text directly, as SetLLL does.
const char *const kLLLTexts[] = {"", "单节课", "2节连课", "3节连课"};

TObject *objectOf(const QListWidgetItem *item)
{
    // Turns the integer stored under Qt::UserRole back into the pointer put there when the list
    // was filled; a null item gives nullptr.
    return item ? reinterpret_cast<TObject *>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

} // namespace

TFM指定时间不排节连::TFM指定时间不排节连(QWidget *owner, TObject *banOrGroup) : TLevelTableEditor(owner)
{
    setWindowTitle(QStringLiteral("指定时间不排节连"));
    resize(860, 560);
    TInst *inst = currentInst();
    if (!inst)
        pk::raise("TFM指定时间不排节连.Create");

    auto *layout = new QHBoxLayout(this);
    lvMasts = new QListWidget(this);
    lvMasts->setViewMode(QListView::ListMode);
    lvMasts->setFixedWidth(150);
    lvMasts->setSelectionMode(QAbstractItemView::SingleSelection);
    // Class groups are listed before classes, each item carrying its object's pointer.
    for (TBanGroup *g : inst->FBanGroups) {
        auto *item = new QListWidgetItem(g->Name(), lvMasts);
        item->setData(Qt::UserRole, QVariant::fromValue(quintptr(static_cast<TObject *>(g))));
    }
    for (TBan *b : inst->FBans) {
        auto *item = new QListWidgetItem(b->Name(), lvMasts);
        item->setData(Qt::UserRole, QVariant::fromValue(quintptr(static_cast<TObject *>(b))));
    }
    layout->addWidget(lvMasts);

    auto *right = new QVBoxLayout;
    layout->addLayout(right, 1);
    auto *head = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("指定时间不排节连"), this);
    title->setFont(editorFont(QStringLiteral("黑体"), 14, true));
    head->addWidget(title);
    head->addStretch(1);
    btnLLL = new QToolButton(this);
    btnLLL->setPopupMode(QToolButton::InstantPopup);
    auto *lllMenu = new QMenu(btnLLL);
    auto *lllGroup = new QActionGroup(btnLLL);
    mi单节课 = lllMenu->addAction(QString::fromUtf8(kLLLTexts[1]));
    mi2节连课 = lllMenu->addAction(QString::fromUtf8(kLLLTexts[2]));
    mi3节连课 = lllMenu->addAction(QString::fromUtf8(kLLLTexts[3]));
    const QList<QAction *> lllActions{mi单节课, mi2节连课, mi3节连课};
    for (int i = 0; i < 3; ++i) {
        QAction *a = lllActions[i];
        a->setCheckable(true);
        lllGroup->addAction(a);
        // i + 1 because run lengths count from 1: the first action sets 1.
        connect(a, &QAction::triggered, this, [this, i] { SetLLL(i + 1); });
    }
    btnLLL->setMenu(lllMenu);
    KeepTextClearOfMenuArrow(btnLLL, {QString::fromUtf8(kLLLTexts[1]), QString::fromUtf8(kLLLTexts[2]),
                                      QString::fromUtf8(kLLLTexts[3])});
    head->addWidget(btnLLL);
    head->addWidget(new QLabel(QStringLiteral("科目"), this));
    edCourse = new QComboBox(this);
    // The empty first entry stands for no course: it has no item data, so activating it converts
    // to a null pointer and SetCourse(nullptr) shows the general table.
    edCourse->addItem(QString());
    for (TCourse *c : inst->FCourses)
        edCourse->addItem(c->Name(), QVariant::fromValue(quintptr(static_cast<TObject *>(c))));
    head->addWidget(edCourse);
    right->addLayout(head);

    auto *levels = new QHBoxLayout;
    rdG = new QRadioButton(QStringLiteral("允许排"), this);
    swatchG = ColourSwatch(this, colours::kAllowed);
    levels->addWidget(swatchG);
    levels->addWidget(rdG);
    AddLevelButtons(levels, QStringLiteral("!不排(必须，哪怕影响整体排课)"), 0);
    right->addLayout(levels);
    // The allowed level belongs to a course's own table, so its button and swatch stay hidden
    // until SetCourse shows them.
    rdG->setVisible(false);
    swatchG->setVisible(false);

    AddPicker(right);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    AddCloseButton(bottom);
    right->addLayout(bottom);

    MakeCellMenu(&mi取消, QStringLiteral("设置例外班级"), mi设置例外班级, QStringLiteral("清除例外班级"), mi清除例外班级);

    connect(edCourse, &QComboBox::activated, this, [this](int index) {
        auto *o = reinterpret_cast<TObject *>(edCourse->itemData(index).value<quintptr>());
        SetCourse(dynamic_cast<TCourse *>(o));
    });
    connect(lvMasts, &QListWidget::itemSelectionChanged, this, [this] { MasterChanged(); });

    // SetLLL repaints the picker, so it must follow AddPicker. A null or unlisted master falls
    // back to FBanGroupGKAll. MasterChanged is called directly because, when no row could be
    // selected, no selection signal fires and the picker's state would stay unset.
    SetLLL(2);
    if (!SelectMaster(banOrGroup))
        SelectMaster(inst->FBanGroupGKAll);
    MasterChanged();
}

bool TFM指定时间不排节连::SelectMaster(TObject *banOrGroup)
{
    if (!banOrGroup)
        return false;
    for (int i = 0; i < lvMasts->count(); ++i)
        if (objectOf(lvMasts->item(i)) == banOrGroup) {
            lvMasts->setCurrentRow(i);
            return true;
        }
    return false;
}

TObject *TFM指定时间不排节连::Masting() const
{
    const QList<QListWidgetItem *> selected = lvMasts->selectedItems();
    return selected.isEmpty() ? nullptr : objectOf(selected.first());
}

bool TFM指定时间不排节连::IsGroup() const { return dynamic_cast<TBanGroup *>(Masting()) != nullptr; }

TRG日节警戒表Ext *TFM指定时间不排节连::RG日节警戒表Ext() const
{
    TObject *m = Masting();
    // Both kinds keep one table per run length, indexed by Flll; with no selection, or another
    // kind of object, the window has no table.
    if (auto *g = dynamic_cast<TBanGroup *>(m))
        return g->FRG指定时间不排节连组设[Flll].get();
    if (auto *b = dynamic_cast<TBan *>(m))
        return b->FRG指定时间不排节连个设[Flll].get();
    return nullptr;
}

TRG日节警戒例外表 *TFM指定时间不排节连::RG日节例外表() const
{
    if (auto *g = dynamic_cast<TBanGroup *>(Masting()))
        return g->FRG指定时间不排节连组设例外[Flll].get();
    return nullptr;
}

EType TFM指定时间不排节连::GYR() const
{
    if (rdR->isChecked())
        return EType::R;
    if (rdY->isChecked())
        return EType::Y;
    return EType::G;
}

void TFM指定时间不排节连::MasterChanged()
{
    // Without a master there is nothing to edit: the picker stays grey.
    FScrb->setEnabled(RG日节警戒表Ext() != nullptr);
    FScrb->update();
}

void TFM指定时间不排节连::SetLLL(LLLType lll)
{
    // Outside 1 to 3 it raises; for 3, mi3节连课 is checked and the button shows kLLLTexts[3].
    if (lll < 1 || lll > 3)
        pk::raise("TFM指定时间不排节连.SetLLL");
    Flll = lll;
    const QList<QAction *> actions{mi单节课, mi2节连课, mi3节连课};
    actions[lll - 1]->setChecked(true);
    btnLLL->setText(QString::fromUtf8(kLLLTexts[lll]));
    FScrb->update();
}

void TFM指定时间不排节连::SetCourse(TCourse *course)
{
    FCourse = course;
    {
        const QSignalBlocker block(edCourse);
        // The combo moves to the course's entry, or to the empty entry 0 for none, with its
        // signals blocked so the change is not taken as a choice.
        edCourse->setCurrentIndex(course ? edCourse->findData(QVariant::fromValue(quintptr(static_cast<TObject *>(course))))
                                         : 0);
    }
    // "允许排" is a level of a course's own table only.
    if (!course && rdG->isChecked())
        rdY->setChecked(true);
    rdG->setVisible(course != nullptr);
    swatchG->setVisible(course != nullptr);
    FScrb->update();
}

EType TFM指定时间不排节连::LevelAt(int d, int h) const
{
    const TRG日节警戒表Ext *t = RG日节警戒表Ext();
    if (!t)
        return EType::G;
    // A course's own layer may give eNull where the course follows the general table.
    return FCourse ? t->CourseDHGet(FCourse, d, h) : t->GeneralDH(d, h);
}

QColor TFM指定时间不排节连::CellColour(int d, int h) const
{
    if (!RG日节警戒表Ext())
        return colours::kNoMaster;
    const EType level = LevelAt(d, h);
    return level == EType::eNull ? colours::kFollows : notScheduledColour(level);
}

QString TFM指定时间不排节连::CellCaption(int d, int h) const
{
    if (!RG日节警戒表Ext())
        return QString();
    const EType level = LevelAt(d, h);
    const QString caption = level == EType::eNull ? QString() : notScheduledCaption(level);
    return withExceptionCount(caption, int(ExceptionsAt(d, h).size()));
}

void TFM指定时间不排节连::Write(int d, int h, EType level)
{
    TRG日节警戒表Ext *t = RG日节警戒表Ext();
    // Nothing is written without a table, where Work(d, h) is false, or when the level is
    // unchanged, because the operations refuse an unchanged one.
    if (!t || !Work(d, h) || level == LevelAt(d, h))
        return;
    // With a course, writing eNull removes the course's own level, so the cell follows the general
    // table again; eNull is never written to the general table.
    if (FCourse)
        t->CourseDHSet(FCourse, d, h, level);
    else if (level != EType::eNull) // the general table has a level everywhere
        t->GeneralDHSet(d, h, level);
    FScrb->UpdateCell(d, h);
}

void TFM指定时间不排节连::Toggle(int d, int h)
{
    const EType level = LevelAt(d, h);
    // With a course a click swaps between following (eNull) and the chosen level; without one,
    // between G and the chosen level. Example: without a course, with R checked and the cell at Y,
    // the click writes G, not R.
    if (FCourse)
        Write(d, h, level == EType::eNull ? GYR() : EType::eNull);
    else
        Write(d, h, level == EType::G ? GYR() : EType::G);
}

void TFM指定时间不排节连::BeforeCellMenu()
{
    // 取消 applies only to a course's own level; exceptions exist only for a class group.
    mi取消->setVisible(FCourse != nullptr);
    mi设置例外班级->setVisible(IsGroup());
    mi清除例外班级->setVisible(IsGroup());
}

TLevelTableEditor::TExceptionPick TFM指定时间不排节连::ExceptionPick() const
{
    return {QStringLiteral("例外班级"), TDim::班, TFormKind::fk班个, Masting()};
}

// Writes into the group's exception table for the current run length.
void TFM指定时间不排节连::AddException(int d, int h, TObject *member) { RG日节例外表()->DHAddObj(d, h, member); }

void TFM指定时间不排节连::RemoveException(int d, int h, TObject *member) { RG日节例外表()->DHRemoveObj(d, h, member); }

void Show指定时间不排节连(QWidget *owner, TObject *banOrGroup)
{
    // Modal: returns when the user closes the window.
    TFM指定时间不排节连 window(owner, banOrGroup);
    window.exec();
}

} // namespace pk
