/*
 * Builds the combination matrix dialog, which defines a combination of lessons of one kind. TVMBox
 * shows one column per class, split into one sub-column per week, and one row per period position.
 * The last column is always empty and waits for a class. A right or left click on a head or cell
 * records that block in FMenuBlock and opens the head or cell menu; each menu action acts on that
 * recorded block. Placing a course adds its element's week-hour (TElean) to the dialog's FEleans,
 * which the box edits through a reference. OK hands that list to TPatt::MNT_XPattNew. Browse mode
 * loads an existing combination and disables the whole view.
 */
#include "editors/plan/xpatt_dialog.h"

#include "core/calendar.h"
#include "core/current_task.h"
#include "core/errors.h"
#include "core/fault.h"
#include "core/notifier.h"
#include "editors/guarded.h"
#include "model/lessons/elean.h"
#include "model/lessons/patt.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/inst.h"
#include "model/registry.h"
#include "model/plan/elem.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace pk {

namespace {

// Head fills for a column without and with a class, then cell fills for a column without a class,
// an empty cell of a class column and a cell that holds a course.
const QColor kHeadEmpty(0xC0, 0xC0, 0xC0);
const QColor kHeadSet(0xE6, 0xF0, 0xFB);
const QColor kCellNoClass(0x80, 0x80, 0x80);
const QColor kCellEmpty(0xC0, 0xC0, 0xC0);
const QColor kCellSet(0xA6, 0xCA, 0xF0);

QFont BlockFont()
{
    QFont f(QStringLiteral("宋体"));
    f.setPointSize(9);
    return f;
}

// The remove mark of a block.
class TBtnX : public QLabel {
public:
    TBtnX(QWidget *parent, std::function<void()> onClick) : QLabel(QStringLiteral("×"), parent), FOnClick(std::move(onClick))
    {
        setObjectName(QStringLiteral("FBtnX"));
        QFont f = font();
        f.setBold(true);
        setFont(f);
        setAttribute(Qt::WA_TranslucentBackground);
        setAlignment(Qt::AlignCenter);
        // Pinned 8×8 at the top right with a 2-pixel margin. The position comes from the parent's
        // width at creation time, so the block must already be sized: a 60-wide cell puts the mark
        // at x 50.
        setGeometry(parent->width() - 10, 0, 8, 8);
        raise();
        show();
    }

protected:
    // The click handlers can delete this label: SetElem(nullptr) and SetObject both call
    // RemoveBtnX, and RemoveHeadBan deletes whole blocks.
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton) {
            // The mark goes with its block's content: run after this event.
            auto fn = FOnClick;
            // The callback is copied, so it outlives the label. The call is posted to the parent
            // block, so a block deleted before delivery also drops the call with its posted
            // events.
            QMetaObject::invokeMethod(parentWidget(), [fn] { Guarded(fn); }, Qt::QueuedConnection);
        }
        e->accept();
    }

private:
    std::function<void()> FOnClick;
};

} // namespace

// ---- blocks -----------------------------------------------------------------

TVMBlock::TVMBlock(TVMBox *box, QWidget *parent) : QWidget(parent), FBox(box)
{
    // paintEvent fills the whole rectangle, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(BlockFont());
}

// Repaints only on a real change; SetSelected below works the same way.
void TVMBlock::SetCursorEntered(bool on)
{
    if (FCursorEntered != on) {
        FCursorEntered = on;
        update();
    }
}

void TVMBlock::SetSelected(bool on)
{
    if (FSelected != on) {
        FSelected = on;
        update();
    }
}

void TVMBlock::SetLook(const QColor &ground, const QString &text)
{
    FGroundColor = ground;
    FText = text;
    update();
}

void TVMBlock::AddBtnX(std::function<void()> onClick)
{
    RemoveBtnX();
    FBtnX = new TBtnX(this, std::move(onClick));
}

void TVMBlock::RemoveBtnX()
{
    delete FBtnX;
    FBtnX = nullptr;
}

void TVMBlock::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), FGroundColor);
    // In browse mode the dialog disables plView, so every block draws its text in the palette's
    // dark colour.
    p.setPen(isEnabled() ? Qt::black : palette().color(QPalette::Dark));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, FText);
    p.setBrush(Qt::NoBrush);
    // The 4-pixel selection frame is drawn 2 pixels inside the edge and the 1-pixel hover frame is
    // drawn at the outer edge, so both can show at once.
    if (FSelected) {
        p.setPen(QPen(QColor(0x00, 0x00, 0x80), 4));
        p.drawRect(rect().adjusted(2, 2, -2, -2));
    }
    if (FCursorEntered) {
        p.setPen(QColor(0x00, 0x00, 0xFF));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TVMBlock::enterEvent(QEnterEvent *) { SetCursorEntered(true); }
void TVMBlock::leaveEvent(QEvent *) { SetCursorEntered(false); }

void TVMBlock::mousePressEvent(QMouseEvent *e)
{
    // Either button opens the block's menu through the box; other buttons are ignored.
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
        Guarded([&] { FBox->BlockPressed(this, e->globalPosition().toPoint()); });
}

TVMHead::TVMHead(TVMBox *box, QWidget *parent, int headIndex) : TVMBlock(box, parent), FHeadIndex(headIndex)
{
    // A new head starts as the empty "set a class" column.
    SetObject(nullptr);
}

void TVMHead::SetObject(TBan *ban)
{
    FObject = ban;
    if (ban) {
        SetLook(kHeadSet, ban->Name());
        // The mark removes this column's class through the box, which also clears the class's
        // week-hours.
        AddBtnX([box = FBox, this] { box->RemoveHeadBan(this); });
    } else {
        SetLook(kHeadEmpty, QStringLiteral("╋设置班级"));
        RemoveBtnX();
    }
}

TVMCell::TVMCell(TVMBox *box, QWidget *parent, int week, int headIndex, int hourIndex, TVMHead *head)
    : TVMBlock(box, parent), FVMHead(head), FHourIndex(hourIndex), FWeek(week), FRow(hourIndex + 2)
{
    // The column comes from head, whose FHeadIndex stays correct when columns shift; FRow is only
    // stored.
    Q_UNUSED(headIndex);
    Recolour();
}

void TVMCell::SetElem(TElem *elem)
{
    FElem = elem;
    // The cell's week-hour is looked up from its own week and period position, so a cell that
    // receives another cell's element in a shift gets the same TElean.
    FElean = elem ? elem->Elean(FWeek, FHourIndex) : nullptr;
    if (elem)
        AddBtnX([box = FBox, this] { box->ClearCell(this); });
    else
        RemoveBtnX();
    Recolour();
}

void TVMCell::Recolour()
{
    // Three looks: course name on the set fill; a class but no course; or the darker fill of the
    // trailing column without a class.
    if (FElem)
        SetLook(kCellSet, FElem->FCourse->FName);
    else
        SetLook(FVMHead->FObject ? kCellEmpty : kCellNoClass, QString());
}

// ---- the box ----------------------------------------------------------------

TVMBox::TVMBox(QWidget *parent, QMenu *cellPopupMenu, QMenu *headPopupMenu, QList<TElean *> &eleans)
    : QScrollArea(parent), FEleans(eleans), FHeadPopupMenu(headPopupMenu), FCellPopupMenu(cellPopupMenu)
{
    // The matrix size comes from the task calendar: rows are the most period positions a day has,
    // and weeks is the calendar's week count. FEleans is the caller's list, so the box must not
    // outlive it.
    const TCalen &calen = *taskFor("TVMBox.Create").FCalen;
    FRows = calen.SEGANOHMax();
    FWeeks = calen.NUM_W();
    setFrameShape(QFrame::NoFrame);
    FInner = new QWidget;
    setWidget(FInner);
    AddColumn();
}

TVMCell *TVMBox::Cell(int r, int h, int w) const
{
    // Indexed [position][column][week] with at(), so an index out of range ends in
    // std::out_of_range instead of a stray pointer.
    return FArrayVMCells.at(std::size_t(r)).at(std::size_t(h)).at(std::size_t(w));
}

void TVMBox::Place()
{
    const int W = FWeeks;
    for (int h = 0; h < HeadCount(); ++h) {
        // Blocks sit on a 61-pixel pitch (60 plus a 1-pixel gap), and a head spans its class's W
        // week cells. With W 2, head 1 starts at x 123 and is 121 wide; cell (row 0, head 1, week
        // 1) is at x 184, y 62.
        FArrayVMHeads[std::size_t(h)]->setGeometry(61 * h * W + 1, 1, 61 * W - 1, 60);
        for (int r = 0; r < FRows; ++r)
            for (int w = 0; w < W; ++w)
                Cell(r, h, w)->setGeometry(61 * (h * W + w) + 1, 61 * r + 62, 60, 60);
    }
    FInner->resize(61 * HeadCount() * W + 1, 61 * FRows + 62);
}

void TVMBox::AddColumn()
{
    const int h = HeadCount();
    auto *head = new TVMHead(this, FInner, h);
    FArrayVMHeads.push_back(head);
    // Grows the outer vector only on the first call, when it is still empty; later calls keep the
    // rows and add one column to each.
    FArrayVMCells.resize(std::size_t(FRows));
    for (int r = 0; r < FRows; ++r) {
        auto &col = FArrayVMCells[std::size_t(r)].emplace_back();
        for (int w = 0; w < FWeeks; ++w)
            col.push_back(new TVMCell(this, FInner, w, h, r, head));
    }
    // Children made after the box is shown stay hidden until shown, so every new block is shown
    // once it has its geometry.
    Place();
    head->show();
    for (int r = 0; r < FRows; ++r)
        for (int w = 0; w < FWeeks; ++w)
            Cell(r, h, w)->show();
}

void TVMBox::SetHeadBan(TVMHead *head, TBan *ban)
{
    // A head may take a class only while empty, and a class may own only one column.
    if (head->FObject || FStations_VMHead.contains(ban))
        pk::raise("TVMBox.SetHeadBan");
    head->SetObject(ban);
    for (int r = 0; r < FRows; ++r)
        for (int w = 0; w < FWeeks; ++w)
            Cell(r, head->FHeadIndex, w)->Recolour();
    FStations_VMHead.insert(ban, head);
    // The head filled here is the trailing empty column, since the menus and ChooseCourse only set
    // an empty head, so a fresh empty column keeps one at the end.
    AddColumn();
}

void TVMBox::RemoveHeadBan(TVMHead *head)
{
    // An empty head has nothing to remove.
    TBan *ban = head->FObject;
    if (!ban)
        return;
    // The class's week-hours leave the definition with its column: a
    // combination must not keep lessons of a class it does not show.
    for (int i = int(FEleans.size()) - 1; i >= 0; --i) {
        TElean *e = FEleans[i];
        // The loop runs backwards so removeAt does not skip entries. It also clears the element's
        // cells in the columns of its other combined classes, whose columns themselves stay.
        if (e->Elem->FBans.contains(ban)) {
            FEleans.removeAt(i);
            for (TBan *b : e->Elem->FBans)
                if (TVMHead *hd = HeadOf(b))
                    Cell(e->H, hd->FHeadIndex, e->W)->SetElem(nullptr);
        }
    }
    FStations_VMHead.remove(ban);
    // Every later column moves one place to the left.
    const int last = HeadCount() - 1;
    // Each column from the removed one onward takes over its right neighbour's class and cells.
    // The trailing empty column is copied into the one before it, so the end column is empty
    // again.
    for (int h = head->FHeadIndex; h < last; ++h) {
        TVMHead *to = Head(h);
        TVMHead *from = Head(h + 1);
        to->SetObject(from->FObject);
        if (to->FObject)
            FStations_VMHead.insert(to->FObject, to);
        // SetElem re-reads the week-hour and remove mark from the new element at the same
        // position.
        for (int r = 0; r < FRows; ++r)
            for (int w = 0; w < FWeeks; ++w)
                Cell(r, h, w)->SetElem(Cell(r, h + 1, w)->FElem);
    }
    // The surplus column goes.
    if (FMenuBlock == Head(last))
        FMenuBlock = nullptr;
    // FMenuBlock was cleared above if it pointed at a block being freed, so a menu action cannot
    // reach a deleted block.
    delete Head(last);
    FArrayVMHeads.pop_back();
    for (int r = 0; r < FRows; ++r) {
        for (TVMCell *c : FArrayVMCells[std::size_t(r)].back()) {
            if (FMenuBlock == c)
                FMenuBlock = nullptr;
            delete c;
        }
        FArrayVMCells[std::size_t(r)].pop_back();
    }
    Place();
}

void TVMBox::PutElem(TElean *elean, TElem *elem)
{
    // Columns not shown are skipped, so elem may be nullptr to clear a week-hour wherever it
    // shows.
    for (TBan *b : elean->Elem->FBans)
        if (TVMHead *hd = HeadOf(b))
            Cell(elean->H, hd->FHeadIndex, elean->W)->SetElem(elem);
}

bool TVMBox::ChooseCourse(TVMCell *cell, TElem *elem)
{
    // Refused without a message when the cell is taken or belongs to the trailing column.
    if (cell->FElem || !cell->FVMHead->FObject)
        return false;
    // The week-hour belongs to the element, so a combined element takes the same spot in every one
    // of its classes.
    TElean *elean = elem->Elean(cell->FWeek, cell->FHourIndex);
    // A combined element shows in every one of its classes' columns: a class
    // already busy there refuses it, a class not shown yet gets its column.
    for (TBan *b : elem->FBans)
        if (TVMHead *hd = HeadOf(b); hd && Cell(cell->FHourIndex, hd->FHeadIndex, cell->FWeek)->FElem) {
            notifier().information(QStringLiteral("提示"),
                                   b->Name() + QStringLiteral("在该节次已有其它课，无法设置合班课！"));
            return false;
        }
    // Each unshown class takes the current trailing head, and SetHeadBan appends a new empty one.
    // With classes A (shown) and B (not shown), B fills column 1 and column 2 becomes the empty
    // end.
    for (TBan *b : elem->FBans)
        if (!HeadOf(b))
            SetHeadBan(Head(HeadCount() - 1), b);
    PutElem(elean, elem);
    // Added once, even when it shows in several columns.
    FEleans.append(elean);
    return true;
}

void TVMBox::ClearCell(TVMCell *cell)
{
    TElean *elean = cell->FElean;
    if (!elean)
        return;
    // Removed from the list before the cells are cleared, since the cells hold the only pointer to
    // it.
    FEleans.removeOne(elean);
    PutElem(elean, nullptr);
}

void TVMBox::LoadView()
{
    // Classes get columns in the order they first appear in the list. The box must be fresh,
    // because SetHeadBan rejects a class that already has a column.
    QList<TBan *> bans;
    for (TElean *e : FEleans)
        for (TBan *b : e->Elem->FBans)
            if (!bans.contains(b))
                bans.append(b);
    for (TBan *b : bans)
        SetHeadBan(Head(HeadCount() - 1), b);
    for (TElean *e : FEleans)
        PutElem(e, e->Elem);
}

void TVMBox::BlockPressed(TVMBlock *block, const QPoint &globalPos)
{
    if (auto *cell = dynamic_cast<TVMCell *>(block)) {
        // The empty column's cells open nothing.
        if (!cell->FVMHead->FObject)
            return;
        // Remembered so the menu actions know which cell they act on.
        FMenuBlock = cell;
        FCellPopupMenu->popup(globalPos);
    } else {
        FMenuBlock = block;
        FHeadPopupMenu->popup(globalPos);
    }
}

// ---- the dialog -------------------------------------------------------------

TFMXPatt::TFMXPatt(QWidget *owner, QType q) : QDialog(owner), FQ(q)
{
    // Builds the window in new-mode layout; CreateAsNew and CreateAsBrowse then set the mode.
    const TInst &inst = taskFor("TFMXPatt.Create");
    setWindowTitle(QStringLiteral("组合关联"));
    resize(613, 386);
    lbQ = new QLabel(QTypeHelper::ToCHCHAR(q), this);
    lbQ->setObjectName(QStringLiteral("lbQ"));
    lbQ->setFixedSize(20, 20);
    lbQ->setAlignment(Qt::AlignCenter);
    lbQ->setFrameStyle(QFrame::Panel | QFrame::Raised);
    plView = new QWidget(this);
    plView->setObjectName(QStringLiteral("plView"));
    plView->setAutoFillBackground(true);
    QPalette pal = plView->palette();
    pal.setColor(QPalette::Window, QColor(0xF2, 0xF6, 0xFB));
    plView->setPalette(pal);

    pmHead = new QMenu(this);
    pmHead->setObjectName(QStringLiteral("pmHead"));
    pmCell = new QMenu(this);
    pmCell->setObjectName(QStringLiteral("pmCell"));
    // FEleans is declared before FVMBox, so the list exists before the box binds its reference to
    // it.
    FVMBox = new TVMBox(plView, pmCell, pmHead, FEleans);
    (new QVBoxLayout(plView))->addWidget(FVMBox);
    (plView->layout())->setContentsMargins(0, 0, 0, 0);

    // Menu layout: action 0 is "clear", action 1 is the separator, and from action 2 there is one
    // action per class in the task's order. pmHeadPopup relies on this index mapping.
    QAction *headClear = pmHead->addAction(QStringLiteral("清除"));
    headClear->setObjectName(QStringLiteral("miHeadObjectSetnil"));
    connect(headClear, &QAction::triggered, this, [this] {
        Guarded([this] {
            if (auto *h = dynamic_cast<TVMHead *>(FVMBox->FMenuBlock))
                FVMBox->RemoveHeadBan(h);
        });
    });
    pmHead->addSeparator();
    for (TBan *b : inst.FBans)
        connect(pmHead->addAction(QStringLiteral("设置为:") + b->Name()), &QAction::triggered, this, [this, b] {
            Guarded([&] {
                auto *h = dynamic_cast<TVMHead *>(FVMBox->FMenuBlock);
                if (h && !h->FObject && !FVMBox->HeadOf(b))
                    FVMBox->SetHeadBan(h, b);
            });
        });
    QAction *cellClear = pmCell->addAction(QStringLiteral("清除"));
    cellClear->setObjectName(QStringLiteral("miCellCourseSetnil"));
    connect(cellClear, &QAction::triggered, this, [this] {
        Guarded([this] {
            if (auto *c = dynamic_cast<TVMCell *>(FVMBox->FMenuBlock))
                FVMBox->ClearCell(c);
        });
    });
    pmCell->addSeparator();
    for (TCourse *course : inst.FCourses)
        connect(pmCell->addAction(course->FName), &QAction::triggered, this, [this, course] {
            Guarded([&] {
                auto *c = dynamic_cast<TVMCell *>(FVMBox->FMenuBlock);
                if (!c || !c->FVMHead->FObject || c->FElem)
                    return;
                // Only a course the column's class takes has an element; for any other course the
                // action does nothing.
                const TBan::TCourseAbout *about = c->FVMHead->FObject->FCourses_About.value(course);
                if (about)
                    FVMBox->ChooseCourse(c, about->Elem);
            });
        });
    // Both menus update which actions are enabled each time they open.
    connect(pmHead, &QMenu::aboutToShow, this, [this] { Guarded([this] { pmHeadPopup(); }); });
    connect(pmCell, &QMenu::aboutToShow, this, [this] { Guarded([this] { pmCellPopup(); }); });

    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    BtnCancel = new QPushButton(QStringLiteral("取消"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnOK);
    bottom->addWidget(BtnCancel);
    bottom->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbQ);
    layout->addWidget(plView, 1);
    layout->addLayout(bottom);
    connect(btnOK, &QPushButton::clicked, this, [this] { Guarded([this] { btnOKClick(); }); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

TFMXPatt::~TFMXPatt() = default;

TFMXPatt *TFMXPatt::CreateAsNew(QWidget *owner, QType q)
{
    auto *d = new TFMXPatt(owner, q);
    d->FDOS = TDataOperateState::dosNew;
    d->btnClose->hide();
    return d;
}

TFMXPatt *TFMXPatt::CreateAsBrowse(QWidget *owner, TPatt *patt)
{
    auto *d = new TFMXPatt(owner, patt->Q());
    d->FPatt = patt;
    // The combination's week-hours are copied into the dialog's own list, and the view is
    // disabled, so browsing never edits the combination.
    for (TElean *e : patt->FEleans)
        d->FEleans.append(e);
    d->FDOS = TDataOperateState::dosBrowse;
    d->FVMBox->LoadView();
    d->plView->setEnabled(false);
    d->btnOK->hide();
    d->BtnCancel->hide();
    return d;
}

void TFMXPatt::pmHeadPopup()
{
    auto *h = dynamic_cast<TVMHead *>(FVMBox->FMenuBlock);
    const QList<QAction *> actions = pmHead->actions();
    const QList<TBan *> &bans = taskFor("TFMXPatt.pmHeadPopup").FBans;
    // "Clear" needs a head with a class. A class can be chosen only on an empty head, and only if
    // it has no column yet.
    actions[0]->setEnabled(h && h->FObject);
    for (int i = 0; i < bans.size(); ++i)
        actions[i + 2]->setEnabled(h && !h->FObject && !FVMBox->HeadOf(bans[i]));
}

void TFMXPatt::pmCellPopup()
{
    auto *c = dynamic_cast<TVMCell *>(FVMBox->FMenuBlock);
    const QList<QAction *> actions = pmCell->actions();
    const QList<TCourse *> &courses = taskFor("TFMXPatt.pmCellPopup").FCourses;
    // "Clear" needs a cell with a course.
    actions[0]->setEnabled(c && c->FElem);
    // A course can be chosen only on an empty cell of a class column, and only if CheckCourse
    // accepts the course for that class.
    for (int i = 0; i < courses.size(); ++i)
        actions[i + 2]->setEnabled(c && !c->FElem && c->FVMHead->FObject &&
                                   c->FVMHead->FObject->CheckCourse(courses[i]));
}

void TFMXPatt::btnOKClick()
{
    TError2 err;
    TPatt *patt = nullptr;
    // On failure the message is shown and the dialog stays open with its matrix unchanged, so the
    // user can adjust it.
    if (!TPatt::MNT_XPattNew(FQ, FEleans, err, patt, 0)) {
        notifier().information(QStringLiteral("提示"), err.Text());
        return;
    }
    FPatt = patt;
    accept();
}

bool NewXPatt(QWidget *owner, QType q, TPatt *&patt)
{
    // The unique_ptr frees the dialog on every return; patt is set only when the dialog is
    // accepted.
    std::unique_ptr<TFMXPatt> d(TFMXPatt::CreateAsNew(owner, q));
    if (d->exec() != QDialog::Accepted)
        return false;
    patt = d->FPatt;
    return true;
}

void BrowseXPatt(QWidget *owner, TPatt *patt)
{
    std::unique_ptr<TFMXPatt> d(TFMXPatt::CreateAsBrowse(owner, patt));
    d->exec();
}

} // namespace pk
