/*
 * Shows every combination of the task as a small picture, packed by TPicPacking into a scrolling
 * box. Each combination gets an agent number, its place in the packing. A picture widget is
 * created for an agent only when that place shows in the viewport, after a build, resize or
 * scroll. Clicks and ctrl-clicks build a selection, and the side buttons and picture menu act on
 * it: browse, one more or one fewer copy (FParkets), or delete. New combinations come from
 * NewXPatt and are placed at once.
 */
#include "editors/plan/xpatt_overview.h"

#include "core/calendar.h"
#include "core/current_task.h"
#include "core/errors.h"
#include "core/fault.h"
#include "core/notifier.h"
#include "editors/guarded.h"
#include "editors/plan/xpatt_dialog.h"
#include "model/lessons/patt.h"
#include "model/entities/ban.h"
#include "model/inst.h"
#include "model/registry.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace pk {

namespace {

// Compares pointers only, without dereferencing, so it can test a combination that deletion may
// already have freed.
bool LivePatt(const TPatt *patt)
{
    for (TPatt *p : taskFor("TFMXPatts.LivePatt").FXPatts)
        if (p == patt)
            return true;
    return false;
}

void DrawCentred(QPainter &p, const QRect &r, const QString &text, int pointSize, bool bold)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(pointSize);
    f.setBold(bold);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
}

} // namespace

// ---- a picture --------------------------------------------------------------

TXPattPic::TXPattPic(TXPattScrb *scrb, int agent, TPatt *patt)
    : QWidget(scrb->Inner()), FScrb(scrb), FAgent(agent), FPatt(patt)
{
    setMouseTracking(true);
    // Columns follow the task's class order, whatever order GetBans returns.
    FColHeadors = patt->GetBans();
    std::sort(FColHeadors.begin(), FColHeadors.end(), [](TBan *a, TBan *b) { return a->Index() < b->Index(); });
    for (TBan *b : FColHeadors)
        FColHeadTexts.append(b->Name());
    // One text row per period position. A class without a bell at that position gets a single
    // empty string, so every cell list has at least one entry.
    for (int i = 0; i < patt->NOH(); ++i) {
        QList<QStringList> row;
        for (TBan *b : FColHeadors) {
            TPatt::TBellAbout *bell = nullptr;
            row.append(patt->TryGetBellAbout(b, i, bell) ? bell->GetPicText() : QStringList{QString()});
        }
        FCells_Text.append(row);
    }
}

QStringList TXPattPic::Captions() const
{
    // Gives the picture's texts in order: class names, each cell joined with "|", the pending note
    // when there are no copies, then "×" and the copy count. Two classes with cells {"x"} and
    // {"y","z"} and three copies give four class-and-cell entries and "×3".
    QStringList r = FColHeadTexts;
    for (const QList<QStringList> &row : FCells_Text)
        for (const QStringList &cell : row)
            r.append(cell.join(u'|'));
    if (FPatt->FParkets.size() == 0)
        r.append(QStringLiteral("份数待定"));
    r.append(QStringLiteral("×") + QString::number(FPatt->FParkets.size()));
    return r;
}

void TXPattPic::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Layout: a 10-pixel left margin for the kind letter and a 10-pixel top band for class names.
    // Each class is 50 pixels wide and each position 30 high, 1 of them the white divider, and a
    // 20-pixel band at the bottom holds the count.
    const int W = width(), H = height();
    const int classes = int(FColHeadors.size());
    const int noh = FPatt->NOH();
    const int lessons = FPatt->FParkets.size();
    p.fillRect(rect(), QColor(0xE2, 0xEA, 0xF1));
    // Cells turn grey while the combination has no copies.
    const QColor cell = lessons > 0 ? QColor(0xA6, 0xCA, 0xF0) : QColor(0xC0, 0xC0, 0xC0);
    for (int i = 0; i < noh; ++i)
        for (int j = 0; j < classes; ++j) {
            const QStringList &t = FCells_Text[i][j];
            // A one-part cell fills its 49-pixel width. A two-part cell splits at 25 pixels, and
            // only non-empty parts are filled.
            if (t.size() == 1) {
                if (!t[0].isEmpty())
                    p.fillRect(50 * j + 10, 30 * i + 10, 49, 29, cell);
            } else {
                if (!t[0].isEmpty())
                    p.fillRect(50 * j + 10, 30 * i + 10, 25, 29, cell);
                if (t.size() > 1 && !t[1].isEmpty())
                    p.fillRect(50 * j + 35, 30 * i + 10, 24, 29, cell);
            }
        }
    p.setPen(Qt::white);
    for (int a = 1; a < noh; ++a)
        p.drawLine(9, 30 * a + 9, W, 30 * a + 9);
    for (int b = 1; b < classes; ++b)
        p.drawLine(50 * b + 9, 9, 50 * b + 9, H - 20);
    p.setBrush(Qt::NoBrush);
    // Hover wins over selection. A selected picture gets a second frame 1 pixel inside, which
    // makes the frame 2 pixels thick.
    p.setPen(FCursorEntered ? QColor(0x00, 0x00, 0xFF) : FSelected ? QColor(0x00, 0x00, 0x80) : QColor(Qt::white));
    p.drawRect(QRect(QPoint(9, 9), QPoint(W - 1, H - 21)));
    if (FSelected)
        p.drawRect(QRect(QPoint(10, 10), QPoint(W - 2, H - 22)));
    p.setPen(Qt::black);
    for (int i = 0; i < classes; ++i)
        DrawCentred(p, QRect(50 * i + 10, 0, 49, 9), FColHeadTexts[i], 6, false);
    // The kind letter is drawn at each row for every kind except 正.
    if (FPatt->Q() != QType::正)
        for (int j = 0; j < noh; ++j)
            DrawCentred(p, QRect(0, 30 * j + 10, 9, 29), QTypeHelper::ToCHCHAR(FPatt->Q()), 6, false);
    for (int i = 0; i < noh; ++i)
        for (int j = 0; j < classes; ++j) {
            const QStringList &t = FCells_Text[i][j];
            if (t.size() == 1)
                DrawCentred(p, QRect(50 * j + 10, 30 * i + 10, 49, 29), t[0], 8, false);
            else {
                DrawCentred(p, QRect(50 * j + 10, 30 * i + 10, 25, 29), t[0], 7, false);
                DrawCentred(p, QRect(50 * j + 35, 30 * i + 10, 24, 29), t.value(1), 7, false);
            }
        }
    // The pending note grows with the class count: point size 10 for one class, 12 for two, 14 for
    // more.
    if (lessons == 0)
        DrawCentred(p, rect(), QStringLiteral("份数待定"), classes <= 1 ? 10 : classes == 2 ? 12 : 14, true);
    DrawCentred(p, QRect(QPoint(9, H - 20), QPoint(W - 1, H - 11)), QStringLiteral("×") + QString::number(lessons), 7,
                true);
}

void TXPattPic::enterEvent(QEnterEvent *)
{
    FCursorEntered = true;
    update();
}

void TXPattPic::leaveEvent(QEvent *)
{
    FCursorEntered = false;
    update();
}

void TXPattPic::mousePressEvent(QMouseEvent *e)
{
    // The ctrl key decides between toggling and single selection.
    if (e->button() == Qt::LeftButton)
        Guarded([&] { FScrb->PicClicked(this, e->modifiers() & Qt::ControlModifier); });
}

void TXPattPic::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        Guarded([this] { BrowseXPatt(window(), FPatt); });
}

// Shows the same menu as a right click on free space, so its commands act on the current
// selection.
void TXPattPic::contextMenuEvent(QContextMenuEvent *e) { FScrb->FpmPic->popup(e->globalPos()); }

// ---- the box ----------------------------------------------------------------

TXPattScrb::TXPattScrb(QWidget *parent, QMenu *pmPic) : QScrollArea(parent), FpmPic(pmPic)
{
    setFrameShape(QFrame::NoFrame);
    // The inner widget keeps the size the packing gives it, and FInner's events pass through
    // eventFilter.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWidgetResizable(false);
    FInner = new QWidget;
    FInner->installEventFilter(this);
    setWidget(FInner);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

TXPattScrb::~TXPattScrb() = default;

void TXPattScrb::图表销毁()
{
    // The selection is cleared with the pictures, since it holds their pointers.
    for (auto &[agent, pic] : FPics)
        delete pic;
    FPics.clear();
    FPicAgents.clear();
    FSelection.clear();
    FPacking.reset();
}

void TXPattScrb::图表构建()
{
    图表销毁();
    // The packing width is the viewport's width at this moment; a later resize keeps this layout
    // until the next build.
    FPacking = std::make_unique<TPicPacking>(viewport()->width());
    for (TPatt *patt : taskFor("TXPattScrb.图表构建").FXPatts)
        PlacePattAgent(patt);
    CreateVisiblePics();
}

int TXPattScrb::PlacePattAgent(TPatt *patt)
{
    if (!FPacking)
        FPacking = std::make_unique<TPicPacking>(viewport()->width());
    // The packing picks the free place for the combination's two counts and returns its agent. The
    // inner widget then grows to the packing's full width and height so the scroll bars cover it.
    const int agent = FPacking->Place(patt->BcCount(), patt->BrCount());
    FPicAgents[agent] = patt;
    FInner->resize(FPacking->ColCount() * TPicPacking::Square, FPacking->ScrollHeight());
    return agent;
}

void TXPattScrb::FreeAgent(int agent)
{
    // The picture leaves the selection before it is deleted, so no dangling pointer stays there.
    if (auto it = FPics.find(agent); it != FPics.end()) {
        FSelection.removeOne(it->second);
        delete it->second;
        FPics.erase(it);
    }
    FPicAgents.erase(agent);
    FPacking->Remove(agent);
}

TXPattPic *TXPattScrb::CreatePic(int agent)
{
    // Returns the existing picture, so calling it again for the same agent is harmless.
    if (auto it = FPics.find(agent); it != FPics.end())
        return it->second;
    const TPicPacking::TPicAgent &a = FPacking->Agent(agent);
    auto *pic = new TXPattPic(this, agent, FPicAgents.at(agent));
    pic->setGeometry(a.X1(), a.Y1(), a.Width(), a.Height());
    pic->show();
    FPics[agent] = pic;
    return pic;
}

void TXPattScrb::CreateVisiblePics()
{
    if (!FPacking)
        return;
    // The scroll values give the viewport's corner in inner-widget coordinates. Pictures scrolled
    // out of view are kept, not freed.
    const int x = horizontalScrollBar()->value(), y = verticalScrollBar()->value();
    for (int agent : FPacking->AgentsIn(x, y, viewport()->width(), viewport()->height()))
        CreatePic(agent);
}

TXPattPic *TXPattScrb::PicOf(const TPatt *patt) const
{
    // A combination not placed gets agent -1, which has no picture, so the result is nullptr.
    const int agent = AgentOf(patt);
    auto it = FPics.find(agent);
    return it == FPics.end() ? nullptr : it->second;
}

int TXPattScrb::AgentOf(const TPatt *patt) const
{
    for (const auto &[agent, p] : FPicAgents)
        if (p == patt)
            return agent;
    return -1;
}

QList<TXPattPic *> TXPattScrb::Pics() const
{
    QList<TXPattPic *> r;
    for (const auto &[agent, pic] : FPics)
        r.append(pic);
    return r;
}

void TXPattScrb::ClearSelection()
{
    for (TXPattPic *p : FSelection) {
        p->FSelected = false;
        p->update();
    }
    FSelection.clear();
}

void TXPattScrb::PicClicked(TXPattPic *pic, bool ctrl)
{
    // Ctrl-click toggles one picture and keeps the rest; a plain click leaves that picture as the
    // only one selected.
    if (ctrl) {
        pic->FSelected = !pic->FSelected;
        if (pic->FSelected)
            FSelection.append(pic);
        else
            FSelection.removeOne(pic);
        pic->update();
    } else {
        ClearSelection();
        pic->FSelected = true;
        FSelection.append(pic);
        pic->update();
    }
    // Focus moves to the box so it takes the wheel and keys after the click.
    setFocus();
}

void TXPattScrb::resizeEvent(QResizeEvent *e)
{
    QScrollArea::resizeEvent(e);
    // A resize only creates pictures for newly exposed places; it does not repack.
    Guarded([this] { CreateVisiblePics(); });
}

void TXPattScrb::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    Guarded([this] { CreateVisiblePics(); });
}

void TXPattScrb::wheelEvent(QWheelEvent *e)
{
    QScrollBar *bar = verticalScrollBar();
    // Each wheel event scrolls a fixed 25 pixels, whatever the delta size. Only the lower bound is
    // clamped here; the scroll bar limits the top itself.
    bar->setValue(std::max(0, bar->value() + (e->angleDelta().y() < 0 ? 25 : -25)));
    e->accept();
}

bool TXPattScrb::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FInner) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            // Free space: everything is placed afresh at the present width.
            Guarded([this] { 图表构建(); });
            return true;
        }
        // A right click on free space opens the picture menu; consuming the event stops the scroll
        // area from handling it again.
        if (event->type() == QEvent::ContextMenu) {
            FpmPic->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

// ---- the window -------------------------------------------------------------

TFMXPatts::TFMXPatts(QWidget *owner) : QDialog(owner)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    resize(950, 527);
    auto *title = new QLabel(QStringLiteral("捆绑组合联排课"), this);
    QFont tf(QStringLiteral("黑体"));
    tf.setPixelSize(16);
    tf.setBold(true);
    title->setFont(tf);
    auto *note = new QLabel(QStringLiteral("某些情况下可以通过设置关联组合实现一些复杂的排课要求，如捆绑课、选修课、要求同时上课的一些课。"),
                            this);
    QFont nf(QStringLiteral("楷体"));
    nf.setPixelSize(15);
    note->setFont(nf);
    note->setStyleSheet(QStringLiteral("color: #3D7A7A;"));

    pmPic = new QMenu(this);
    pmPic->setObjectName(QStringLiteral("pmPic"));
    QMenu *picNew = pmPic->addMenu(QStringLiteral("新建"));
    // The picture menu's "new" submenu lists every kind, with no calendar check.
    for (QType q : AllQTypes)
        connect(picNew->addAction(QStringLiteral("组合关联(") + QTypeHelper::ToCHCHAR(q) + u')'), &QAction::triggered,
                this, [this, q] { Guarded([&] { NewClick(q); }); });

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *plScrb = new QWidget(frame);
    plScrb->setObjectName(QStringLiteral("plScrb"));
    plScrb->setAutoFillBackground(true);
    QPalette pal = plScrb->palette();
    pal.setColor(QPalette::Window, QColor(0xF2, 0xF6, 0xFB));
    plScrb->setPalette(pal);
    auto *fl = new QVBoxLayout(frame);
    fl->setContentsMargins(10, 10, 10, 10);
    fl->addWidget(plScrb);
    FScrb = new TXPattScrb(plScrb, pmPic);
    FScrb->setObjectName(QStringLiteral("FScrb"));
    FScrb->setPalette(pal);
    FScrb->Inner()->setPalette(pal);
    auto *pl = new QVBoxLayout(plScrb);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(FScrb);

    auto *panel = new QWidget(this);
    panel->setFixedWidth(141);
    auto *bl = new QVBoxLayout(panel);
    const auto button = [panel, bl](const char16_t *caption, const char *name) {
        auto *b = new QPushButton(QString::fromUtf16(caption), panel);
        b->setObjectName(QString::fromUtf8(name));
        bl->addWidget(b);
        return b;
    };
    btnNew = button(u"新建", "btnNew");
    pmNew = new QMenu(btnNew);
    pmNew->setObjectName(QStringLiteral("pmNew"));
    for (QType q : AllQTypes)
        connect(pmNew->addAction(QStringLiteral("组合关联（") + QTypeHelper::ToCHCHAR(q) + QStringLiteral("）")),
                &QAction::triggered, this, [this, q] { Guarded([&] { NewClick(q); }); });
    btnNew->setMenu(pmNew);
    connect(pmNew, &QMenu::aboutToShow, this, [this] { Guarded([this] { pmNewPopup(); }); });
    btnDefine = button(u"组合定义..", "btnDefine");
    btnInc = button(u"增加组合份数", "btnInc");
    btnDec = button(u"减少组合份数", "btnDec");
    btnDel = button(u"删除", "btnDel");
    bl->addStretch();
    btnClose = button(u"关闭", "btnClose");

    // Each command is bound to both the picture menu and its panel button, so both run the same
    // handler on the selection.
    const struct {
        const char16_t *caption;
        void (TFMXPatts::*act)();
        QPushButton *button;
    } commands[] = {{u"组合定义..", &TFMXPatts::DefineClick, btnDefine},
                    {u"组合份数+", &TFMXPatts::IncClick, btnInc},
                    {u"组合份数-", &TFMXPatts::DecClick, btnDec},
                    {u"删除", &TFMXPatts::DelClick, btnDel}};
    for (const auto &c : commands) {
        const auto act = c.act;
        connect(pmPic->addAction(QString::fromUtf16(c.caption)), &QAction::triggered, this,
                [this, act] { Guarded([&] { (this->*act)(); }); });
        connect(c.button, &QPushButton::clicked, this, [this, act] { Guarded([&] { (this->*act)(); }); });
    }
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *body = new QHBoxLayout;
    body->addWidget(frame, 1);
    body->addWidget(panel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(note);
    layout->addLayout(body, 1);
}

void TFMXPatts::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The grid takes the box's width once the window is laid out.
    if (!FBuilt) {
        FBuilt = true;
        Guarded([this] { FScrb->图表构建(); });
    }
}

void TFMXPatts::pmNewPopup()
{
    const TQArray<bool> &checked = taskFor("TFMXPatts.pmNewPopup").FCalen->QArray_Checked();
    const QList<QAction *> actions = pmNew->actions();
    // Action i stands for AllQTypes[i]. The first kind is always allowed, and the others only when
    // the calendar marks that kind as checked.
    for (int i = 0; i < actions.size() && i < int(AllQTypes.size()); ++i)
        actions[i]->setEnabled(i == 0 || checked[AllQTypes[std::size_t(i)]]);
}

void TFMXPatts::NewClick(QType q)
{
    TPatt *patt = nullptr;
    if (!NewXPatt(this, q, patt) || !patt)
        return;
    // A new combination is packed after the existing ones, and its picture is made at once even
    // when it lies out of view.
    FScrb->CreatePic(FScrb->PlacePattAgent(patt));
}

bool TFMXPatts::OneSelected(TXPattPic *&pic) const
{
    // Single-item commands need exactly one selected picture; none or several only bring up a
    // message.
    if (FScrb->Selection().size() != 1)
        return false;
    pic = FScrb->Selection().first();
    return true;
}

void TFMXPatts::DefineClick()
{
    TXPattPic *pic = nullptr;
    if (!OneSelected(pic)) {
        notifier().information(QString(), QStringLiteral("请正确选择要查看的对象！"));
        return;
    }
    BrowseXPatt(this, pic->Patt());
}

void TFMXPatts::IncClick()
{
    TXPattPic *pic = nullptr;
    if (!OneSelected(pic)) {
        notifier().information(QStringLiteral("提示"), QStringLiteral("请正确选择要操作的对象！"));
        return;
    }
    TError2 err;
    if (!pic->Patt()->MNT_XPattInc(1, err)) {
        err.Dialog();
        return;
    }
    // The repaint shows the new "×n" count.
    pic->update();
}

void TFMXPatts::DecClick()
{
    TXPattPic *pic = nullptr;
    if (!OneSelected(pic)) {
        notifier().information(QStringLiteral("提示"), QStringLiteral("请正确选择要操作的对象！"));
        return;
    }
    TError2 err;
    if (!pic->Patt()->MNT_XPattDec(1, err))
        err.Dialog();
    // Repaints even after a failure, so the picture always shows the current count.
    pic->update();
}

void TFMXPatts::DelClick()
{
    // A copy, because FreeAgent removes pictures from the live selection during the loop.
    const QList<TXPattPic *> selected = FScrb->Selection();
    for (TXPattPic *pic : selected) {
        TPatt *patt = pic->Patt();
        // Read before deletion, since deleting the combination may free the object the picture
        // reads it from.
        const int agent = pic->Agent();
        TPatt::MNT_XPattDel(patt);
        // A combination that could not give back all its lessons stays shown.
        if (!LivePatt(patt))
            FScrb->FreeAgent(agent);
    }
}

void ShowXPatts(QWidget *owner)
{
    // Lives on the stack and runs modally; its pictures go with it.
    TFMXPatts d(owner);
    d.exec();
}

} // namespace pk
