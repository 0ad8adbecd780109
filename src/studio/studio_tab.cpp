/*
 * Implements the studio page of one open task. It keeps the view state (style, dimension, one
 * remembered master per dimension) and a history of views; 课表视图Go and 课表视图Back drive showView,
 * which updates that state, refreshes the studio form and presses the main window's dimension
 * button. Masking replaces the live form with a grabbed picture carrying a working close button
 * and recreates the form on unmask, so every method checks FStudioForm before using it.
 * Width-dependent layout figures are deferred until the page has a size, and the deletion hooks
 * clear masters, history entries and marks that point at an entity about to be freed.
 */
#include "studio/studio_tab.h"

#include "app/ui/command.h"
#include "app/ui/main_window.h"
#include "app/ui/window_hooks.h"
#include "core/calendar.h"
#include "core/fault.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "studio/inspection.h"
#include "studio/studio_form.h"
#include "studio/studio_layout.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pk {

namespace {

// Maps a dimension to its index in FMasts; any other dimension raises, so callers must pass one of
// the three.
int dimSlot(TDim dim)
{
    switch (dim) {
    case TDim::班: return 0;
    case TDim::师: return 1;
    case TDim::资: return 2;
    default: raise("TStudioTab.DIM");
    }
}

// Every style except 分详 counts as overall; only 分详 uses a master.
bool overall(T表式 style) { return style != T表式::分详; }

// The frozen picture; a click asks for the timetable again.
class TMaskPicture final : public QLabel {
public:
    TMaskPicture(QWidget *parent, std::function<void()> clicked) : QLabel(parent), m_clicked(std::move(clicked)) {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Only a left-button release runs the callback, through RunCommand; the base handler still
        // receives the event either way.
        if (event->button() == Qt::LeftButton)
            RunCommand(m_clicked);
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_clicked;
};

} // namespace

TStudioTab::TStudioTab(std::unique_ptr<TInst> inst) : TStudioTabBase(std::move(inst))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The form's minimum size does not bind the page: a narrow page clips it.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    const TInst *task = Inst();
    // Each dimension starts on its first entity, or null when the task has none, since
    // QList::value returns a default-constructed pointer for an out-of-range index.
    FMasts = {task->FBans.value(0), task->FTeachers.value(0), task->FReses.value(0)};
    // The figures that depend on the page's width are decided once the page
    // has its size (resizeEvent); until then the working days are shown.
    do日码数据();
    CreateStudioForm();
    // The history starts with the initial view, matching the default F表式 and FDim, so 课表视图Back
    // always keeps a bottom entry.
    F课表视图List.append(T课表视图::Create(T表式::总简, TDim::班, nullptr));
}

TStudioTab::~TStudioTab()
{
    // The form is a child of the page; deleting it here and nulling the pointer ends it before the
    // page's base is torn down.
    delete FStudioForm;
    FStudioForm = nullptr;
}

// ---- View ------------------------------------------------------------------------------

TObject *TStudioTab::Get分表MastObj(TDim dim) const { return FMasts[dimSlot(dim)]; }

TObject *TStudioTab::Get分表MastObjActive() const { return F表式 == T表式::分详 ? Get分表MastObj() : nullptr; }

QList<TObject *> TStudioTab::MastObjs() const
{
    QList<TObject *> objects;
    const TInst *task = Inst();
    if (FDim == TDim::班)
        for (TBan *b : task->FBans)
            objects.append(b);
    else if (FDim == TDim::师)
        for (TTeacher *t : task->FTeachers)
            objects.append(t);
    else if (FDim == TDim::资)
        for (TRes *r : task->FReses)
            objects.append(r);
    return objects;
}

int TStudioTab::分表MastIndex() const
{
    const TObject *mast = Get分表MastObj();
    // -1 when there is no master, and also when indexOf does not find the master among the current
    // dimension's entities.
    return mast ? int(MastObjs().indexOf(const_cast<TObject *>(mast))) : -1;
}

QString TStudioTab::NameOf(TDim dim, const TObject *object)
{
    if (!object)
        return QString();
    switch (dim) {
    // The static casts assume the object's type matches dim; nothing checks that.
    case TDim::班: return static_cast<const TBan *>(object)->Name();
    case TDim::师: return static_cast<const TTeacher *>(object)->Name();
    case TDim::资: return static_cast<const TRes *>(object)->Name();
    default: return QString();
    }
}

QString TStudioTab::分表MastName() const { return NameOf(FDim, Get分表MastObj()); }

void TStudioTab::showView(const T课表视图 &view)
{
    const bool sameDim = view.DIM == FDim;
    // Only the style changing, within the overall styles or from 分详 back to
    // an overall one, leaves the main window's buttons as they are.
    const bool styleOnly = sameDim && overall(view.表式);
    F表式 = view.表式;
    FDim = view.DIM;
    if (view.表式 == T表式::分详)
        FMasts[dimSlot(view.DIM)] = view.分表Mast;
    // No form exists while masked; then only the state and the dimension button change, and the
    // form is rebuilt on unmask.
    if (FStudioForm) {
        FStudioForm->UpdateToolBar();
        FStudioForm->RebuildBoards();
    }
    if (!styleOnly)
        if (TMainForm *main = mainForm())
            main->PressDimButton(FDim);
}

void TStudioTab::课表视图Go(T表式 style, TDim dim, TObject *mast)
{
    // The master only counts in 分详: asking for 总详 by 师 while 总详 by 师 is shown does nothing,
    // whatever mast is passed.
    const bool differs =
        style != F表式 || dim != FDim || (style == T表式::分详 && mast != Get分表MastObj(FDim));
    if (!differs)
        return;
    // Overall views store a null master, so their history entries compare equal whatever the
    // caller passed.
    const T课表视图 view = T课表视图::Create(style, dim, style == T表式::分详 ? mast : nullptr);
    showView(view);
    F课表视图List.append(view);
}

void TStudioTab::课表视图Back()
{
    if (F课表视图List.size() < 2)
        return;
    // Shows the second-to-last entry, then drops the last: with history [A, B, C] the page shows B
    // and the history becomes [A, B]. showView is called directly so nothing is appended.
    showView(F课表视图List[F课表视图List.size() - 2]);
    F课表视图List.removeLast();
}

void TStudioTab::表式轮转()
{
    switch (F表式) {
    case T表式::总简: 课表视图Go(T表式::总详, FDim, nullptr); break;
    // Uses the dimension's remembered master, which is null when the dimension has no entities or
    // its master was deleted.
    case T表式::总详: 课表视图Go(T表式::分详, FDim, Get分表MastObj()); break;
    case T表式::分详: 课表视图Go(T表式::总简, FDim, nullptr); break;
    }
}

// ---- Masking ------------------------------------------------------------------------------

void TStudioTab::CreateStudioForm()
{
    FStudioForm = new TStudioForm(this);
    layout()->addWidget(FStudioForm);
    FStudioForm->UpdateToolBar();
}

void TStudioTab::doMaskOn()
{
    // Masking an already masked page raises.
    if (FMask)
        pk::raise("TStudioTab.doMaskOn");
    // Masked() is checked again after EnsureInstScened returns, so doMaskOff, which raises on an
    // unmasked page, is not reached twice.
    auto *mask = new TMaskPicture(this, [this] {
        TMainForm *main = mainForm();
        if (main && main->EnsureInstScened() && Masked())
            doMaskOff();
    });
    // Hidden until finished, which also keeps the mask out of the page grab below.
    mask->hide();
    // Without a form the picture is a plain fill of the page's size; with one, the form is
    // repainted first so the grab shows its current state.
    QPixmap picture(size());
    picture.fill(QColor(233, 241, 248));
    if (FStudioForm) {
        FStudioForm->repaint();
        picture = grab();
    }
    mask->setPixmap(picture);
    // The picture stays where it was taken when the page grows, and so does
    // the × drawn in it.
    mask->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mask->setGeometry(rect());
    // A click on the picture runs the validation again; the × must close the
    // page instead, even one whose task the validation refuses for good. It
    // stays a live button over its picture.
    if (QToolButton *drawn = FStudioForm ? FStudioForm->Button(QStringLiteral("关闭")) : nullptr) {
        auto *live = new QToolButton(mask);
        live->setObjectName(drawn->objectName());
        live->setText(drawn->text());
        live->setToolTip(drawn->toolTip());
        live->setFont(drawn->font());
        live->setAutoRaise(true);
        // The mask covers rect(), so page coordinates are mask coordinates and the copy lands
        // exactly over the drawn button.
        live->setGeometry(QRect(drawn->mapTo(this, QPoint(0, 0)), drawn->size()));
        // CloseLater defers the close, because closing frees this button while its click is still
        // being handled.
        connect(live, &QToolButton::clicked, this, [this] { RunCommand([this] { CloseLater(); }); });
    }
    FMask = mask;
    mask->show();
    mask->raise();
    // The form is deleted only after the picture and the button copy have read from it.
    delete FStudioForm;
    FStudioForm = nullptr;
}

void TStudioTab::doMaskOff()
{
    if (!FMask)
        pk::raise("TStudioTab.doMaskOff");
    // The form is recreated before the mask goes, so the page is never empty, and its EQ lists are
    // refreshed because the task may have changed while masked.
    CreateStudioForm();
    FStudioForm->监察Form()->RefreshAllEQs();
    // A click on the picture itself may be what unmasks the page.
    FMask->hide();
    FMask->deleteLater();
    FMask = nullptr;
}

void TStudioTab::RefreshAfter课表大排大撤()
{
    if (FStudioForm) {
        FStudioForm->监察Form()->RefreshAllEQs();
        FStudioForm->RebuildBoards();
    }
}

void TStudioTab::RefreshAllEQs()
{
    if (FStudioForm)
        FStudioForm->监察Form()->RefreshAllEQs();
}

void TStudioTab::Activated() { setCurrentStudioForm(FStudioForm); }

void TStudioTab::CloseLater()
{
    // The QPointer lets the queued call see whether the page was destroyed before the timer fired.
    QPointer<TStudioTab> tab(this);
    if (!mainForm())
        return;
    // A zero timer runs the close once control returns to the event loop; with the main form as
    // context, the call is dropped if that form is destroyed first.
    QTimer::singleShot(0, mainForm(), [tab] {
        if (TMainForm *main = mainForm(); main && tab)
            RunCommand([main, &tab] { main->CloseTab(tab); });
    });
}

// ---- Layout figures ------------------------------------------------------------------------

void TStudioTab::do日码数据()
{
    const TCalen *calen = Inst()->FCalen;
    // Without a calendar nothing is computed and the figures keep their current values.
    if (!calen)
        return;
    // Decided once, from the page's real width.
    const bool sized = testAttribute(Qt::WA_Resized) || isVisible();
    // 0 means undecided; once decided it stays 1 or -1 and only Toggle公休日 changes it.
    if (公休日显隐dr == 0 && sized)
        公休日显隐dr = Calc公休日显隐dr_auto(width(), calen->NUM_D());
    VisibleDayArray.clear();
    // 1 shows every calendar day; -1 and a still-undecided 0 show only working days.
    for (std::int8_t d : 公休日显隐dr == 1 ? calen->GetAllDayArray() : calen->GetWorkDayArray())
        VisibleDayArray.append(d);
    VisibleDayCount = int(VisibleDayArray.size());
    辅助小小列宽 = Calc辅助小小列宽(calen->NUM_W());
    辅助小表宽度 = Calc辅助小表宽度(辅助小小列宽, VisibleDayCount);
    // -1 means undecided; once decided, the value stays within 0..5.
    if (辅助小表显示栏数 == -1 && sized)
        辅助小表显示栏数 = Calc辅助小表显示栏数_auto(width(), 辅助小表宽度);
    // qMax turns an undecided -1 into 0 tables, giving a side area of width 0.
    分表辅助区宽度 = Calc分表辅助区宽度(辅助小表宽度, qMax(辅助小表显示栏数, 0));
}

void TStudioTab::resizeEvent(QResizeEvent *event)
{
    TStudioTabBase::resizeEvent(event);
    if (FMask)
        FMask->setGeometry(rect());
    // A resize recomputes only while a figure is undecided; after both are decided, resizing keeps
    // the days and table count as they were set.
    if (公休日显隐dr == 0 || 辅助小表显示栏数 == -1) {
        do日码数据();
        if (FStudioForm) {
            FStudioForm->UpdateToolBar();
            FStudioForm->Recalc分表DALeftWidths();
            FStudioForm->RebuildBoards();
        }
    }
}

void TStudioTab::Toggle公休日()
{
    // An undecided 0 becomes -1 (working days only); otherwise the sign flips between 1 and -1.
    公休日显隐dr = 公休日显隐dr == 0 ? -1 : -公休日显隐dr;
    do日码数据();
    if (FStudioForm) {
        FStudioForm->UpdateToolBar();
        FStudioForm->Recalc分表DALeftWidths();
        FStudioForm->RebuildBoards();
    }
}

void TStudioTab::Set辅助小表显示栏数(int columns)
{
    // The same value or one outside 0..5 is ignored, the same range as the automatic choice.
    if (columns == 辅助小表显示栏数 || columns < 0 || columns > 5)
        return;
    辅助小表显示栏数 = columns;
    // Only the side-area width depends on the count, so the visible days and table width are left
    // as they are.
    分表辅助区宽度 = Calc分表辅助区宽度(辅助小表宽度, columns);
    if (FStudioForm) {
        FStudioForm->UpdateToolBar();
        FStudioForm->Recalc分表DALeftWidths();
        FStudioForm->RebuildBoards();
    }
}

// ---- Deletions ------------------------------------------------------------------------------

void TStudioTab::dropMaster(TDim dim, TObject *object)
{
    // A reference into FMasts, so clearing it clears the stored slot itself.
    TObject *&mast = FMasts[dimSlot(dim)];
    if (mast == object)
        mast = nullptr;
    // The history must not keep a view of a freed entity either.
    for (T课表视图 &view : F课表视图List)
        if (view.分表Mast == object)
            view.分表Mast = nullptr;
    if (FStudioForm)
        FStudioForm->UpdateToolBar();
}

void TStudioTab::MNTDoBefore_BanDel(TBan *ban)
{
    dropMaster(TDim::班, ban);
    // Marks are keyed by entity pointer; removing the entry leaves no key to freed memory.
    FMarkedBans.remove(ban);
}

void TStudioTab::MNTDoBefore_TeacherDel(TTeacher *teacher)
{
    dropMaster(TDim::师, teacher);
    FMarkedTeachers.remove(teacher);
}

void TStudioTab::MNTDoBefore_ResDel(TRes *res)
{
    dropMaster(TDim::资, res);
    FMarkedReses.remove(res);
}

// Courses are never masters, so only their marks need clearing.
void TStudioTab::MNTDoBefore_CourseDel(TCourse *course) { FMarkedCourses.remove(course); }

// ---- Registration -----------------------------------------------------------------------------

void RegisterStudioWindows()
{
    // Each new page takes ownership of its task.
    windowHooks().CreateStudioTab = [](std::unique_ptr<TInst> inst) -> TStudioTabBase * {
        return new TStudioTab(std::move(inst));
    };
}

} // namespace pk
