/*
 * Builds and runs a modal dialog that lists the current task's combined elements and lets the user
 * create or delete them. The constructor adds one row per element of inst.F合班Elems, each row
 * holding its element pointer in column 0's UserRole data, and gives the New button a menu with
 * one action per course. Choosing a course runs NewForCourse, which asks for classes, collects
 * each chosen class's single-class element for that course, checks them and merges them.
 * btnDelClick checks and deletes the selected row's element. Both handlers run inside Guarded and
 * write to the model at once, adding or deleting one row to match.
 */
#include "constraints/combined_classes.h"

#include "constraints/constraint_common.h"
#include "core/errors.h"
#include "core/fault.h"
#include "core/notifier.h"
#include "editors/guarded.h"
#include "editors/pickers.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/inst.h"
#include "model/plan/elem.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pk {

namespace {

// Gives the current task, or raises a fault tagged with `where` when there is none, so callers
// never hold a null task.
TInst &editorInst(const char *where)
{
    TInst *inst = currentInst();
    if (!inst)
        raise(where);
    return *inst;
}

// The row text is the element's course-subject title with its class-name string in parentheses.
QString RowText(const TElem *elem)
{
    return elem->GetCoursubTitle() + u'(' + elem->CalcStringOfBanNames() + u')';
}

} // namespace

TFM合班课::TFM合班课(QWidget *owner) : QDialog(owner)
{
    // The task is fetched before any widget is built, so opening without a task faults at once.
    TInst &inst = editorInst("TFM合班课.Create");
    setWindowTitle(QString());
    resize(740, 427);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QWidget(this);
    top->setFixedHeight(43);
    auto *topLayout = new QHBoxLayout(top);
    RzLabel4 = new QLabel(QStringLiteral("合班课"), top);
    RzLabel4->setFont(editorFont(QStringLiteral("黑体"), 12, true));
    topLayout->addWidget(RzLabel4);
    layout->addWidget(top);

    auto *body = new QHBoxLayout;
    auto *listPanel = new QVBoxLayout;
    listPanel->setContentsMargins(10, 10, 10, 10);
    lv = new QTreeWidget(this);
    lv->setColumnCount(1);
    lv->setHeaderLabels({QStringLiteral("科目(班级)")});
    lv->header()->resizeSection(0, 565);
    lv->setRootIsDecorated(false);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setFrameShape(QFrame::NoFrame);
    listPanel->addWidget(lv);
    body->addLayout(listPanel, 1);

    auto *buttons = new QVBoxLayout;
    btnNew = new QPushButton(QStringLiteral("新建合班课"), this);
    pmNew = new QMenu(btnNew);
    // Each item carries its course; the window is modal, so the courses stay.
    for (TCourse *course : inst.FCourses) {
        QAction *a = pmNew->addAction(course->FName);
        a->setData(QVariant::fromValue(static_cast<void *>(course)));
        connect(a, &QAction::triggered, this, [this, course] { NewForCourse(course); });
    }
    btnNew->setMenu(pmNew);
    btnDel = new QPushButton(QStringLiteral("删除合班课"), this);
    RzBitBtn3 = new QPushButton(QStringLiteral("关闭"), this);
    buttons->addWidget(btnNew);
    buttons->addWidget(btnDel);
    buttons->addStretch(1);
    buttons->addWidget(RzBitBtn3);
    auto *buttonPanel = new QWidget(this);
    buttonPanel->setFixedWidth(137);
    buttonPanel->setLayout(buttons);
    body->addWidget(buttonPanel);
    layout->addLayout(body, 1);

    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(RzBitBtn3, &QPushButton::clicked, this, &QDialog::accept);

    // Rows start in the order of inst.F合班Elems at opening; later rows are appended at the end.
    for (TElem *elem : inst.F合班Elems)
        AddRow(elem);
}

// Reads back the pointer AddRow stored in column 0's UserRole data; a null row gives null.
TElem *TFM合班课::ElemOf(const QTreeWidgetItem *row)
{
    return row ? static_cast<TElem *>(row->data(0, Qt::UserRole).value<void *>()) : nullptr;
}

// Rows are flat (no root decoration), so the top-level items are all the rows.
QList<TElem *> TFM合班课::ListedElems() const
{
    QList<TElem *> r;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        r.append(ElemOf(lv->topLevelItem(i)));
    return r;
}

QTreeWidgetItem *TFM合班课::AddRow(TElem *elem)
{
    // Passing lv as parent appends the row as the last top-level item.
    auto *row = new QTreeWidgetItem(lv, {RowText(elem)});
    row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void *>(elem)));
    return row;
}

void TFM合班课::NewForCourse(TCourse *course)
{
    Guarded([&] {
        TInst &inst = editorInst("TFM合班课.NewForCourse");
        // The menu action keeps its course pointer, so a course no longer in the task is ignored
        // here.
        if (!inst.FCourses.contains(course))
            return;
        // Classes without the course, then classes already combined for it.
        QList<TObject *> excluded;
        for (TBan *ban : inst.FBans)
            if (!course->FBans_Coursub.contains(ban))
                excluded.append(ban);
        for (TElem *elem : course->FElems)
            if (elem->FBans.size() > 1)
                for (TBan *ban : elem->FBans)
                    excluded.append(ban);
        QList<TObject *> chosen;
        // Asks for at least two classes, with the excluded ones kept out; on cancel the model is
        // left as it was.
        if (!ShowCBTRSelects(this, QStringLiteral("请选择要添加的班级"), TDim::班, TFormKind::fk班个, nullptr, 2, 0,
                             excluded, chosen))
            return;
        QList<TElem *> singles;
        // AsItems keeps only the objects that are TBan.
        for (TBan *ban : AsItems<TBan>(chosen)) {
            const TBan::TCourseAbout *about = ban->FCourses_About.value(course);
            // The merge takes single-class elements only; the picker offered
            // no other, but it must not be asked with one.
            if (!about || !about->Elem || about->Elem->FBans.size() != 1 || singles.contains(about->Elem))
                return;
            singles.append(about->Elem);
        }
        // Fewer than two elements leaves nothing to merge, so the model is not touched.
        if (singles.size() < 2)
            return;
        TError2 err;
        // The check fills err and, on refusal, its dialog is shown instead of merging.
        if (!TElem::MNTCheckBefore_合班课New(singles, err)) {
            err.Dialog();
            return;
        }
        // The new element's row is made current and selected, so the Delete button acts on it
        // straight away.
        TElem *combined = TElem::MNT_合班课New(singles);
        QTreeWidgetItem *row = AddRow(combined);
        lv->setCurrentItem(row);
        row->setSelected(true);
    });
}

void TFM合班课::btnDelClick()
{
    Guarded([&] {
        QTreeWidgetItem *row = lv->currentItem();
        // A current row that is no longer selected counts as no choice.
        if (!row || !row->isSelected()) {
            notifier().information(QStringLiteral("提示"), QStringLiteral("请先选择要删除的合班课!"));
            return;
        }
        TElem *elem = ElemOf(row);
        TError2 err;
        if (!TElem::MNTCheckBefore_合班课Del(elem, err)) {
            err.Dialog();
            return;
        }
        // The model is changed first; deleting the item then takes it out of lv.
        TElem::MNT_合班课Del(elem);
        delete row;
    });
}

void ShowCombinedClasses(QWidget *owner)
{
    // The dialog lives on the stack; exec blocks until it closes, and Close calls accept.
    TFM合班课 window(owner);
    window.exec();
}

} // namespace pk
