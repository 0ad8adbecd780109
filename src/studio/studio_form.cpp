/*
 * Builds the studio page: a tool bar, a board area over a pool panel, and the rule inspection on
 * the right, placed with two splitters. RebuildBoards deletes the boards and creates those for the
 * tab's style: the overall grid and its two heads, or the entity grid, its heads and side strip,
 * plus the pool in either case. Resizing the board area recomputes the day and hour layout figures
 * and places the boards again. A drop reported by the drag controller reaches onLessonsMoved,
 * which refreshes the touched entities, pool tiles, side strip and inspection. One file-level
 * pointer tracks the current form; the constructor sets it and the destructor clears it.
 */
#include "studio/studio_form.h"

#include "app/ui/command.h"
#include "app/ui/window_hooks.h"
#include "app/widgets/menu_arrow.h"
#include "core/array_routines.h"
#include "core/calendar.h"
#include "model/lessons/parket.h"
#include "model/entities/ban.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "studio/boards/drag.h"
#include "studio/boards/entity_board.h"
#include "studio/boards/overall_board.h"
#include "studio/boards/pool_board.h"
#include "studio/inspection.h"
#include "studio/studio_layout.h"
#include "studio/studio_tab.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace pk {

namespace {

// The current form; the constructor sets it, and the destructor resets it only if it still points
// to that form.
TStudioForm *g_current = nullptr;
const QColor kBoardBackground(233, 241, 248);

// The board area: its size drives the per-entity layout and a double click
// turns the view style.
class TBoardArea final : public QWidget {
public:
    // Callbacks the form sets after construction; while they are empty, the events only do the
    // default handling.
    std::function<void()> resized;
    std::function<void()> doubleClicked;

    explicit TBoardArea(QWidget *parent) : QWidget(parent)
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, kBoardBackground);
        setPalette(p);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The base handler runs first, so the callback reads the area's new width and height.
        if (resized)
            resized();
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        QWidget::mouseDoubleClickEvent(event);
        // Runs through RunCommand like every other user action on this page.
        if (doubleClicked)
            RunCommand(doubleClicked);
    }
};

// Packs red into the low byte, green into the middle byte and blue into the high byte. Example:
// (255, 128, 0) becomes 0x0080FF.
std::uint32_t toTColor(const QColor &c) { return std::uint32_t(c.red()) | std::uint32_t(c.green()) << 8 | std::uint32_t(c.blue()) << 16; }
// Reverses toTColor: 0x0080FF gives back (255, 128, 0).
QColor fromTColor(std::uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// A style value outside the three cases gets an empty caption.
QString styleCaption(T表式 style)
{
    switch (style) {
    case T表式::总简: return QStringLiteral("总课表(简)");
    case T表式::总详: return QStringLiteral("总课表(详)");
    case T表式::分详: return QStringLiteral("分课表");
    }
    return QString();
}

QString miniCaption(int columns)
{
    // 3 gives the caption for three columns; 0 or a negative count gives the caption for not
    // shown.
    return columns > 0 ? QStringLiteral("右侧关联小表显示%1栏").arg(columns) : QStringLiteral("右侧关联小表不显示");
}

} // namespace

TStudioForm *currentStudioForm() { return g_current; }
void setCurrentStudioForm(TStudioForm *form) { g_current = form; }

TStudioForm::TStudioForm(TStudioTab *tab) : QWidget(tab), m_tab(tab)
{
    g_current = this;
    setMinimumSize(650, 400);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("toolbar"));
    buildToolBar(bar);

    auto *board = new TBoardArea(this);
    board->setObjectName(QStringLiteral("pl课表"));
    board->setToolTip(QStringLiteral("双击切换总简/总详/分表"));
    // On every resize the day and hour figures are recomputed before LayoutBoards places the
    // boards.
    board->resized = [this] {
        Recalc分表DALeftWidths();
        Recalc分表HATopHeights();
        LayoutBoards();
    };
    // A double click on the area passes the style change to the tab.
    board->doubleClicked = [this] { m_tab->表式轮转(); };
    m_board = board;

    m_pool = new QWidget(this);
    m_pool->setObjectName(QStringLiteral("pool"));
    auto *poolLayout = new QVBoxLayout(m_pool);
    poolLayout->setContentsMargins(0, 0, 0, 0);
    auto *vertical = new QSplitter(Qt::Vertical, this);
    vertical->addWidget(m_board);
    vertical->addWidget(m_pool);
    vertical->setStretchFactor(0, 1);
    // Starting split: 400 pixels for the boards and 112 for the pool. Only the board area
    // stretches when the window grows.
    vertical->setSizes({400, 112});

    auto *right = new QWidget(this);
    right->setObjectName(QStringLiteral("right"));
    right->setMaximumWidth(400);
    F监察form = new TFMStudio监察(right);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(F监察form);
    auto *horizontal = new QSplitter(Qt::Horizontal, this);
    horizontal->addWidget(vertical);
    horizontal->addWidget(right);
    horizontal->setStretchFactor(0, 1);
    horizontal->setSizes({600, 197});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(horizontal, 1);

    // The layout figures are computed once here from the area's starting size, before any board
    // exists.
    Recalc分表DALeftWidths();
    Recalc分表HATopHeights();
    FDragingInfo.Clear();
    // The drag controller exists before RebuildBoards, which cancels any drag through it.
    m_drag = new boards::TDragController(this);
    m_drag->SetMovedHandler([this](const boards::TLessonsMoved &m) { onLessonsMoved(m); });
    RebuildBoards();
}

namespace {

// The classes, teachers and rooms whose rows show the lessons.
QList<const TObject *> entitiesOf(const QList<TParket *> &lessons)
{
    // Collects each non-null class, teacher and room once, in the order each first appears.
    QList<const TObject *> r;
    const auto add = [&r](const TObject *o) {
        if (o && !r.contains(o))
            r.append(o);
    };
    for (TParket *p : lessons) {
        for (TBan *b : p->GetBans())
            add(b);
        for (TTeacher *t : p->GetTeachers())
            add(t);
        for (TRes *x : p->GetReses())
            add(x);
    }
    return r;
}

} // namespace

void TStudioForm::onLessonsMoved(const boards::TLessonsMoved &m)
{
    QList<TParket *> moved = m.Displaced;
    // The dropped lesson goes first, then the lessons it displaced.
    moved.prepend(m.Parket);
    const QList<const TObject *> touched = entitiesOf(moved);
    if (auto *board = OverallBoard())
        board->RefreshEntities(touched);
    if (auto *board = EntityBoard())
        board->RefreshEntities(touched);
    if (候表::TScrb *pool = PoolBoard()) {
        // A lesson dragged from the pool loses its tile there. A lesson from a board with no drop
        // target became unsettled, so it gets a tile.
        if (m.SourceKind == u'候')
            pool->RemoveTileOf(m.Parket);
        else if (!m.Target)
            pool->DoOnParketUnSettle(m.Parket);
        // Displaced lessons get their tiles at once, whatever the source.
        const TObject *mast = m_tab->Get分表MastObjActive();
        // A displaced lesson gets a tile only if it is not settled and involves the master, or
        // whatever its master when the page has none. It involves the master when the master is
        // among its classes or teachers.
        for (TParket *p : m.Displaced) {
            const bool involves = !mast || p->GetBans().contains(dynamic_cast<TBan *>(const_cast<TObject *>(mast)))
                || p->GetTeachers().contains(dynamic_cast<TTeacher *>(const_cast<TObject *>(mast)));
            if (involves && !p->Settled())
                pool->DoOnParketUnSettle(p);
        }
    }
    if (分表::TScrbAssist *strip = SideStrip())
        strip->迷你图表内容Get();
    if (F监察form)
        F监察form->RefreshAllEQs();
}

TStudioForm::~TStudioForm()
{
    // The boards go before the drag controller, because destroyBoards cancels any drag through the
    // controller.
    destroyBoards();
    delete m_drag;
    m_drag = nullptr;
    if (g_current == this)
        g_current = nullptr;
}

void TStudioForm::destroyBoards()
{
    // Cancels a drag in progress before the boards it may refer to are deleted.
    if (m_drag)
        m_drag->Cancel();
    FDragingInfo.Clear();
    // Deletes all eight boards; the ones that do not exist in this style are null, and deleting
    // null does nothing.
    for (QWidget *w : std::initializer_list<QWidget *>{F总表Scrb, F总表ScrbX, F总表ScrbY, F分表Scrb, F分表ScrbX, F分表ScrbY,
                                                       F分表ScrbAssist, F候表Scrb})
        delete w;
    // Resetting to null keeps the accessors and LayoutBoards from reaching deleted boards.
    F总表Scrb = nullptr;
    F总表ScrbX = nullptr;
    F总表ScrbY = nullptr;
    F分表Scrb = nullptr;
    F分表ScrbX = nullptr;
    F分表ScrbY = nullptr;
    F分表ScrbAssist = nullptr;
    F候表Scrb = nullptr;
}

void TStudioForm::RebuildBoards()
{
    destroyBoards();
    // Without a calendar, no board is built, the pool included.
    if (!m_tab->Inst()->FCalen)
        return;
    Recalc分表DALeftWidths();
    Recalc分表HATopHeights();
    // 分详 builds the entity grid, its heads and the side strip. The other two styles build the
    // overall grid and its heads. Only one family exists at a time.
    if (m_tab->表式() == T表式::分详) {
        F分表ScrbX = new 分表::TScrbX(this, m_board);
        F分表ScrbY = new 分表::TScrbY(this, m_board);
        F分表Scrb = new 分表::TScrb(this, m_board);
        F分表ScrbAssist = new 分表::TScrbAssist(this, m_board);
    } else {
        F总表ScrbX = new 总表::TScrbX(this, m_board);
        F总表ScrbY = new 总表::TScrbY(this, m_board);
        F总表Scrb = new 总表::TScrb(this, m_board);
        // The overall grid is handed its two heads after all three exist.
        F总表Scrb->SetHeads(F总表ScrbX, F总表ScrbY);
    }
    // The pool board is built in every style and added to the pool panel's layout.
    F候表Scrb = new 候表::TScrb(this, m_pool);
    m_pool->layout()->addWidget(F候表Scrb);
    // Geometry is set before the boards are shown.
    LayoutBoards();
    for (QWidget *w : std::initializer_list<QWidget *>{F总表Scrb, F总表ScrbX, F总表ScrbY, F分表Scrb, F分表ScrbX, F分表ScrbY,
                                                       F分表ScrbAssist, F候表Scrb})
        if (w)
            w->show();
}

void TStudioForm::LayoutBoards()
{
    // Example with the area 800 × 500. The overall head X is at (60, 0) and is 740 × 41, head Y is
    // at (0, 41) and is 60 × 450, and the grid is at (60, 41) and is 740 × 450.
    const int W = m_board->width(), H = m_board->height();
    if (F总表Scrb) {
        F总表ScrbX->setGeometry(60, 0, W - 60, 41);
        F总表ScrbY->setGeometry(0, 41, 60, H - 50);
        F总表Scrb->setGeometry(60, 41, W - 60, H - 50);
    }
    if (F分表Scrb) {
        // Example with A = 200 and W = 800: the grid is 540 wide from x = 60, and the side strip
        // fills x = 600 to 800 at the full height.
        const int A = m_tab->分表辅助区宽度;
        const QSize before = F分表Scrb->size();
        F分表ScrbX->setGeometry(60, 0, W - A - 60, 41);
        F分表ScrbY->setGeometry(0, 41, 60, H - 41);
        F分表Scrb->setGeometry(60, 41, W - A - 60, H - 41);
        F分表ScrbAssist->setGeometry(W - A, 0, A, H);
        // An assist width of 0 hides the side strip.
        F分表ScrbAssist->setVisible(A > 0);
        // The cells follow the area's size.
        if (before != F分表Scrb->size()) {
            F分表Scrb->图表构建();
            F分表ScrbX->update();
            F分表ScrbY->update();
        }
    }
}

void TStudioForm::RepaintBoards()
{
    // The overall grid, side strip and pool repaint their viewports; the other boards repaint
    // themselves. Boards that do not exist are skipped.
    for (QWidget *w : std::initializer_list<QWidget *>{F总表Scrb ? F总表Scrb->viewport() : nullptr, F总表ScrbX, F总表ScrbY,
                                                       F分表Scrb, F分表ScrbX, F分表ScrbY,
                                                       F分表ScrbAssist ? F分表ScrbAssist->viewport() : nullptr,
                                                       F候表Scrb ? F候表Scrb->viewport() : nullptr})
        if (w)
            w->update();
}

void TStudioForm::gridCommand(void (总表::TScrb::*overall)(), void (分表::TScrb::*entity)())
{
    // Runs the command on the overall grid if it exists, otherwise on the entity grid; with
    // neither, nothing happens.
    if (F总表Scrb)
        (F总表Scrb->*overall)();
    else if (F分表Scrb)
        (F分表Scrb->*entity)();
}

QToolButton *TStudioForm::Button(const QString &name) const
{
    // Finds a button by object name, searching in creation order; returns null if none matches.
    for (QToolButton *b : m_buttons)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

void TStudioForm::buildToolBar(QWidget *bar)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    const auto button = [this, bar, row](const QString &name, const QString &caption, const QString &hint,
                                         const std::function<void()> &run) {
        auto *b = new QToolButton(bar);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        // Buttons given no action, such as the two menu buttons, connect no click handler.
        if (run)
            connect(b, &QToolButton::clicked, this, [run] { RunCommand(run); });
        row->addWidget(b);
        // Every button is registered here so that Button() can find it by name.
        m_buttons.append(b);
        return b;
    };
    button(QStringLiteral("锁定"), QStringLiteral("锁定"), QString(),
           [this] { gridCommand(&总表::TScrb::SelectionFix, &分表::TScrb::SelectionFix); });
    button(QStringLiteral("解锁"), QStringLiteral("解锁"), QString(),
           [this] { gridCommand(&总表::TScrb::SelectionUnFix, &分表::TScrb::SelectionUnFix); });
    button(QStringLiteral("选择所有"), QStringLiteral("选择所有"), QString(),
           [this] { gridCommand(&总表::TScrb::SelectAll, &分表::TScrb::SelectAll); });
    button(QStringLiteral("清空选择"), QStringLiteral("清空选择"), QString(),
           [this] { gridCommand(&总表::TScrb::SelectNone, &分表::TScrb::SelectNone); });
    // Built with a no-op action and hidden right away.
    button(QStringLiteral("锁定.."), QStringLiteral("锁定.."), QStringLiteral("按教师锁定"), [] {})->hide();

    // The style button starts without text; UpdateToolBar sets the caption.
    QToolButton *style = button(QStringLiteral("表式"), QString(), QString(), {});
    m_styleMenu = new QMenu(style);
    auto *styles = new QActionGroup(m_styleMenu);
    for (T表式 s : {T表式::总简, T表式::总详, T表式::分详}) {
        QAction *a = m_styleMenu->addAction(styleCaption(s));
        a->setObjectName(styleCaption(s));
        a->setCheckable(true);
        styles->addAction(a);
        connect(a, &QAction::triggered, this, [this, s] {
            RunCommand([this, s] {
                // Choosing the style already shown does nothing. 分详 keeps the current master; the
                // other styles pass none.
                if (s == m_tab->表式())
                    return;
                m_tab->课表视图Go(s, m_tab->DIM(), s == T表式::分详 ? m_tab->Get分表MastObj() : nullptr);
            });
        });
    }
    style->setMenu(m_styleMenu);
    style->setPopupMode(QToolButton::InstantPopup);
    KeepTextClearOfMenuArrow(style,
                             {styleCaption(T表式::总简), styleCaption(T表式::总详), styleCaption(T表式::分详)});

    button(QStringLiteral("上一个"), QStringLiteral("上一个"), QString(), [this] { stepMaster(-1); });
    button(QStringLiteral("分表对象"), QString(), QStringLiteral("点击切换到其它分课表"), [this] { chooseMaster(); });
    button(QStringLiteral("下一个"), QStringLiteral("下一个"), QString(), [this] { stepMaster(1); });
    button(QStringLiteral("退回"), QStringLiteral("退回"), QStringLiteral("退回到前一个课表视图"),
           [this] { m_tab->课表视图Back(); });

    m_restDays = new QCheckBox(QStringLiteral("隐藏公休日"), bar);
    m_restDays->setObjectName(QStringLiteral("隐藏公休日"));
    connect(m_restDays, &QCheckBox::clicked, this, [this] { RunCommand([this] { m_tab->Toggle公休日(); }); });
    row->addWidget(m_restDays);

    QToolButton *mini = button(QStringLiteral("小表"), QString(), QString(), {});
    m_miniMenu = new QMenu(mini);
    auto *minis = new QActionGroup(m_miniMenu);
    // Offers 0 to 5 columns. Each action stores its count as data, which UpdateToolBar compares to
    // check the right entry.
    for (int columns = 0; columns <= 5; ++columns) {
        QAction *a =
            m_miniMenu->addAction(columns == 0 ? QStringLiteral("不显示") : QStringLiteral("显示%1栏").arg(columns));
        a->setCheckable(true);
        a->setData(columns);
        minis->addAction(a);
        connect(a, &QAction::triggered, this, [this, columns] {
            RunCommand([this, columns] { m_tab->Set辅助小表显示栏数(columns); });
        });
    }
    mini->setMenu(m_miniMenu);
    mini->setPopupMode(QToolButton::InstantPopup);

    row->addStretch();
    button(QStringLiteral("关闭"), QStringLiteral("×"), QStringLiteral("关闭当前任务"), [this] { m_tab->CloseLater(); });
}

void TStudioForm::UpdateToolBar()
{
    const T表式 style = m_tab->表式();
    const bool single = style == T表式::分详;
    // Button() does not return null here, because buildToolBar creates every name looked up below.
    Button(QStringLiteral("表式"))->setText(styleCaption(style));
    // Checks the one action whose caption matches the current style.
    for (QAction *a : m_styleMenu->actions())
        a->setChecked(a->text() == styleCaption(style));
    // Moving between masters works only in 分详.
    for (const char *name : {"上一个", "下一个", "分表对象"})
        Button(QString::fromUtf8(name))->setEnabled(single);
    Button(QStringLiteral("分表对象"))->setText(m_tab->分表MastName());
    const bool classes = m_tab->DIM() == TDim::班;
    // Lock and unlock are enabled only in the class dimension.
    Button(QStringLiteral("锁定"))->setEnabled(classes);
    Button(QStringLiteral("解锁"))->setEnabled(classes);

    const TCalen *calen = m_tab->Inst()->FCalen;
    // The box is shown only when a calendar exists and its 全息日数 is not 0; it is checked when
    // 公休日显隐dr is -1.
    m_restDays->setVisible(calen && calen->Get全息日数() != 0);
    m_restDays->setChecked(m_tab->公休日显隐dr == -1);
    QToolButton *mini = Button(QStringLiteral("小表"));
    mini->setVisible(single);
    // A negative column count is shown as not shown.
    mini->setText(miniCaption(qMax(m_tab->辅助小表显示栏数, 0)));
    for (QAction *a : m_miniMenu->actions())
        a->setChecked(a->data().toInt() == m_tab->辅助小表显示栏数);
}

void TStudioForm::stepMaster(int delta)
{
    const QList<TObject *> objects = m_tab->MastObjs();
    const int i = m_tab->分表MastIndex();
    int target = -1;
    // With no master yet, the first object is taken. Otherwise the step must stay in range.
    // Example: with 5 objects at index 4, a step of +1 gives 5, and nothing happens.
    if (i == -1) {
        if (!objects.isEmpty())
            target = 0;
    } else if (i + delta >= 0 && i + delta < objects.size()) {
        target = i + delta;
    }
    if (target >= 0)
        m_tab->课表视图Go(m_tab->表式(), m_tab->DIM(), objects[target]);
}

void TStudioForm::chooseMaster()
{
    // If no selection hook is registered, nothing happens.
    const auto &pick = windowHooks().ShowCBTRSelect1;
    if (!pick)
        return;
    const TDim dim = m_tab->DIM();
    // Any dimension other than class or teacher is treated as the room dimension, for the title
    // and for the form kind.
    const QString title = dim == TDim::班 ? QStringLiteral("请选择目标班级")
        : dim == TDim::师                 ? QStringLiteral("请选择目标教师")
                                          : QStringLiteral("请选择目标场地");
    const TFormKind kind = dim == TDim::班 ? TFormKind::fk班个 : dim == TDim::师 ? TFormKind::fk师个 : TFormKind::fk资个;
    TObject *chosen = nullptr;
    // The view changes only when the hook returns true and sets a chosen object.
    if (pick(this, title, dim, chosen, m_tab->Get分表MastObj(), kind) && chosen)
        m_tab->课表视图Go(m_tab->表式(), dim, chosen);
}

namespace {

// The overall board's cell: height and width by style; no overall board in 分详.
QSize overallCell(T表式 style)
{
    // The QSize holds width first: 20 × 20 for brief and 60 wide × 40 high for detailed, so 总表PH
    // is 40 and 总表PW is 60.
    switch (style) {
    case T表式::总简: return {20, 20};
    case T表式::总详: return {60, 40};
    case T表式::分详: break;
    }
    return {0, 0};
}

} // namespace

int TStudioForm::总表PH() const { return overallCell(m_tab->表式()).height(); }
int TStudioForm::总表PW() const { return overallCell(m_tab->表式()).width(); }
// Integer half of the width: 60 gives 30, 20 gives 10 and 0 gives 0.
int TStudioForm::总表PWDiv2() const { return 总表PW() / 2; }

int TStudioForm::总表BrCount() const
{
    const TInst *inst = m_tab->Inst();
    // Example: 12 classes, 45 teachers and 8 rooms give 45 rows; if all three are under 30, the
    // result is 30.
    return int(qMax(qMax(qMax(inst->FBans.size(), inst->FTeachers.size()), inst->FReses.size()), qsizetype(30)));
}

void TStudioForm::Recalc分表DALeftWidths()
{
    // Uses the area's current width, the tab's assist width and its visible day count.
    m_dayLayout = Calc分表DALeftWidths(m_board->width(), m_tab->分表辅助区宽度, m_tab->VisibleDayCount);
}

void TStudioForm::Recalc分表HATopHeights()
{
    const TCalen *calen = m_tab->Inst()->FCalen;
    // Without a calendar the hour count is 0.
    m_hourLayout = Calc分表HATopHeights(m_board->height(), calen ? calen->NUM_H() : 0);
}

bool TStudioForm::CheckMarkedColor(const QList<TElemMarkables> &elems, QColor &color) const
{
    QList<QColor> colours;
    // Takes a colour only for a non-null object that has one. Duplicates are kept, so an object
    // found twice adds its colour twice.
    const auto take = [&colours](const QHash<const TObject *, QColor> &marked, const TObject *object) {
        const auto it = marked.constFind(object);
        if (object && it != marked.cend())
            colours.append(*it);
    };
    // For each element, colours are taken in order: its course, then its classes, teachers and
    // rooms.
    for (const TElemMarkables &e : elems) {
        take(m_tab->FMarkedCourses, e.Course);
        for (const TObject *b : e.Bans)
            take(m_tab->FMarkedBans, b);
        for (const TObject *t : e.Teachers)
            take(m_tab->FMarkedTeachers, t);
        for (const TObject *r : e.Reses)
            take(m_tab->FMarkedReses, r);
    }
    // When nothing is marked, color is left unchanged.
    if (colours.isEmpty())
        return false;
    // Folds the colours pairwise in the packed form; a single colour is returned unchanged.
    std::uint32_t mixed = toTColor(colours.first());
    for (qsizetype i = 1; i < colours.size(); ++i)
        mixed = MixColors(mixed, toTColor(colours[i]));
    color = fromTColor(mixed);
    return true;
}

} // namespace pk
