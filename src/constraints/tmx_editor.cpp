/*
 * Builds a modal dialog that edits one exclusion group: a teacher field filled through a member
 * picker, and a day-period grid where each working cell holds an EType level. Each handler runs
 * inside Guarded, changes the group through its MNT_ methods, refreshes only the affected picker
 * cell, and calls the stored callback so the group's tile in the list redraws. Cells outside
 * working time are painted silver, have no caption and are never written. The second half supplies
 * the tile list of groups: it loads them from the current instance, creates and deletes them
 * through TTmx, opens this dialog, and paints each tile from the group's table and teacher names.
 */
#include "constraints/tmx_editor.h"

#include "app/widgets/day_period_picker.h"
#include "constraints/constraint_common.h"
#include "constraints/editor_widgets.h"
#include "constraints/tile_list.h"
#include "core/calendar.h"
#include "core/fault.h"
#include "editors/guarded.h"
#include "editors/pickers.h"
#include "model/entities/exclusions.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/tables/warning_table.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pk {

// A null group raises before any widget is built, so every method below can dereference FTmx
// without checking it.
TfmTmx::TfmTmx(QWidget *owner, TTmx *tmx, std::function<void()> repaintTile)
    : QDialog(owner), FTmx(tmx), FRepaintTile(std::move(repaintTile))
{
    if (!tmx)
        pk::raise("TfmTmx.Create");
    setWindowTitle(QStringLiteral("互斥组设置"));
    const TCalen &calen = editorCalen("TfmTmx.Create");

    auto *layout = new QVBoxLayout(this);
    RzGroupBox1 = new QGroupBox(QStringLiteral("互斥教师"), this);
    auto *teachers = new QHBoxLayout(RzGroupBox1);
    // The callback given to ChooserField is how the teacher picker is opened.
    edTeachers = ChooserField(RzGroupBox1, teachers, btnTeachers, [this] { edTeachersDblClick(); });
    btnClearTeachers = new QPushButton(QStringLiteral("清除"), RzGroupBox1);
    teachers->addWidget(btnClearTeachers);
    layout->addWidget(RzGroupBox1);

    RzGroupBox3 = new QGroupBox(QStringLiteral("互斥时间"), this);
    auto *times = new QVBoxLayout(RzGroupBox3);
    const TStripPanel strip = NewStripPanel(RzGroupBox3, calen);
    plScrb = strip.Panel;
    FScrb = strip.Picker;
    DayWidth = strip.DayWidth;
    FScrb->SetSelectable(true);
    FScrb->SelectionOutline = 2;
    FScrb->CellFont = editorFont(QStringLiteral("楷体"), 8);
    ConnectPicker(*FScrb, this);
    times->addWidget(plScrb);
    layout->addWidget(RzGroupBox3);

    auto *bottom = new QHBoxLayout;
    btnSelectAll = new QPushButton(QStringLiteral("全部时间互斥"), this);
    btnClearAll = new QPushButton(QStringLiteral("全部时间取消"), this);
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    bottom->addWidget(btnSelectAll);
    bottom->addWidget(btnClearAll);
    bottom->addStretch(1);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
    // The dialog keeps the size of its layout and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    pm = new QMenu(this);
    mi尽量 = pm->addAction(QStringLiteral("互斥(尽量)"));
    mi必须 = pm->addAction(QStringLiteral("！互斥（必须）"));
    mi无所谓 = pm->addAction(QStringLiteral("无所谓"));
    // Menu actions carry no cell of their own, so they use the cell that PopupCellMenu stored
    // last.
    connect(mi尽量, &QAction::triggered, this, [this] { SetLevelAt(FPopupD, FPopupH, EType::Y); });
    connect(mi必须, &QAction::triggered, this, [this] { SetLevelAt(FPopupD, FPopupH, EType::R); });
    connect(mi无所谓, &QAction::triggered, this, [this] { SetLevelAt(FPopupD, FPopupH, EType::G); });

    connect(btnClearTeachers, &QPushButton::clicked, this, [this] { btnClearTeachersClick(); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(); });
    connect(btnClearAll, &QPushButton::clicked, this, [this] { btnClearAllClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    // The teacher field starts with the group's current members, not empty.
    ShowTeachers();
}

void TfmTmx::ShowTeachers() { edTeachers->setText(FTmx->TeachersToString()); }

void TfmTmx::RepaintTile()
{
    if (FRepaintTile)
        FRepaintTile();
}

// The calendar is asked on every call, so all writes and drawing follow the calendar as it is at
// that moment.
bool TfmTmx::Work(int d, int h) const { return editorCalen("TfmTmx.Work").CheckWork_DH(d, h); }

EType TfmTmx::LevelAt(int d, int h) const { return FTmx->FRG互斥日节表->GetDH(d, h); }

// Example: a non-working cell is silver whatever level it holds, and a working G cell is white.
QColor TfmTmx::CellColour(int d, int h) const
{
    if (!Work(d, h))
        return colours::kSilver;
    switch (LevelAt(d, h)) {
    case EType::Y: return colours::kAvoid;
    case EType::R: return colours::kForbidden;
    default: return Qt::white;
    }
}

QString TfmTmx::CellCaption(int d, int h) const
{
    if (!Work(d, h))
        return QString();
    switch (LevelAt(d, h)) {
    case EType::Y: return QStringLiteral("互斥");
    case EType::R: return QStringLiteral("!互斥");
    default: return QString();
    }
}

// Returns false for non-working or unchanged cells so that callers repaint the tile only after a
// real change. On a change it updates the model and then redraws just that picker cell.
bool TfmTmx::Write(int d, int h, EType level)
{
    // MNT_DHSet refuses an unchanged level.
    if (!Work(d, h) || LevelAt(d, h) == level)
        return false;
    FTmx->MNT_DHSet(d, h, level);
    FScrb->UpdateCell(d, h);
    return true;
}

// Y and R both go to G, so clicking an R cell clears it instead of lowering it to Y.
void TfmTmx::Toggle(int d, int h) { Write(d, h, LevelAt(d, h) == EType::G ? EType::Y : EType::G); }

// PickMembers applies additions and removals through the two callbacks. When it returns false,
// neither the field nor the tile is refreshed.
void TfmTmx::edTeachersDblClick()
{
    Guarded([&] {
        if (!PickMembers<TTeacher>(
                this, QStringLiteral("请选择需要互斥的教师"), TDim::师, TFormKind::fk师个, nullptr, 1, FTmx->FTeachers,
                [&](TTeacher *t) { FTmx->MNT_TeacherRemove(t); }, [&](TTeacher *t) { FTmx->MNT_TeacherAdd(t); }))
            return;
        ShowTeachers();
        RepaintTile();
    });
}

void TfmTmx::btnClearTeachersClick()
{
    Guarded([&] {
        // With no members there is nothing to remove and no repaint.
        if (FTmx->FTeachers.isEmpty())
            return;
        // The loop walks its own list, so removing from FTeachers inside the loop does not disturb
        // the iteration.
        for (TTeacher *t : QList<TTeacher *>(FTmx->FTeachers))
            FTmx->MNT_TeacherRemove(t);
        edTeachers->clear();
        RepaintTile();
    });
}

// The tile is repainted even when Toggle changed nothing, for example on a non-working cell.
void TfmTmx::CellClick(int d, int h)
{
    Guarded([&] {
        Toggle(d, h);
        RepaintTile();
    });
}

// Sets R directly, skipping Y.
void TfmTmx::CellDoubleClick(int d, int h)
{
    Guarded([&] {
        if (Write(d, h, EType::R))
            RepaintTile();
    });
}

// Non-working cells get no menu.
void TfmTmx::PopupCellMenu(int d, int h, const QPoint &globalPos)
{
    if (!Work(d, h))
        return;
    FPopupD = d;
    FPopupH = h;
    PopupMenu(pm, globalPos);
}

void TfmTmx::SetLevelAt(int d, int h, EType level)
{
    Guarded([&] {
        // FPopupD and FPopupH start at -1, so an action fired before any popup does nothing.
        if (d >= 0 && h >= 0 && Write(d, h, level))
            RepaintTile();
    });
}

// Each working period is flipped on its own rather than the whole day being set to one level: Y,
// G, R becomes G, Y, G.
void TfmTmx::DayHeadDoubleClick(int d)
{
    Guarded([&] {
        for (int h = 0; h < FScrb->Hours(); ++h)
            if (Work(d, h))
                Toggle(d, h);
        RepaintTile();
    });
}

void TfmTmx::HourHeadDoubleClick(int h)
{
    Guarded([&] {
        // Same per-cell flip as for a day, here down one period across all days.
        for (int d = 0; d < FScrb->Days(); ++d)
            if (Work(d, h))
                Toggle(d, h);
        RepaintTile();
    });
}

void TfmTmx::btnSelectAllClick()
{
    Guarded([&] {
        for (int d = 0; d < FScrb->Days(); ++d)
            for (int h = 0; h < FScrb->Hours(); ++h)
                if (Work(d, h) && LevelAt(d, h) == EType::G)
                    Write(d, h, EType::Y);
        RepaintTile();
    });
}

void TfmTmx::btnClearAllClick()
{
    Guarded([&] {
        for (int d = 0; d < FScrb->Days(); ++d)
            for (int h = 0; h < FScrb->Hours(); ++h)
                Write(d, h, EType::G);
        RepaintTile();
    });
}

// Edits reach the group as they happen, so the result of exec is not needed.
void ShowTmx(QWidget *owner, TTmx *tmx, const std::function<void()> &repaintTile)
{
    TfmTmx window(owner, tmx, repaintTile);
    window.exec();
}

// ======================================================================
// The list of exclusion groups

namespace {

// Gives the generic tile list its captions, loading, creation, deletion, editor and drawing for
// exclusion groups.
class TTmxListKind : public TTileListKind {
public:
    QString Title() const override { return QStringLiteral("互斥教师"); }
    QString NewCaption() const override { return QStringLiteral("新建互斥组"); }
    QString CreatedMessage() const override { return QStringLiteral("已成功创建互斥组！"); }
    QString OpenCaption() const override { return QStringLiteral("互斥组设置.."); }
    QString DeleteMenuCaption() const override { return QStringLiteral("删除"); }
    int GridTop() const override { return 24; }

    QList<TItem> Load() const override
    {
        QList<TItem> r;
        // With no current instance the list is empty.
        if (TInst *inst = currentInst())
            for (TTmx *t : inst->FTmxs)
                r.append(t);
        return r;
    }
    // The int argument is ignored.
    TItem New(int) override { return TTmx::MNT_New({}); }
    // Items come from Load or New, so each one is a TTmx.
    void Delete(TItem item) override { TTmx::MNT_Del(static_cast<TTmx *>(item)); }
    void Open(QWidget *owner, TItem item, const std::function<void()> &repaint) override
    {
        ShowTmx(owner, static_cast<TTmx *>(item), repaint);
    }

    void Paint(QPainter &p, const TTileGeometry &g, TItem item, bool hovered, bool selected) const override
    {
        const TTmx *tmx = static_cast<const TTmx *>(item);
        const TCalen &calen = editorCalen("TfmTmxs.Paint");
        const TRG日节警戒表 &table = *tmx->FRG互斥日节表;
        PaintTileGrid(
            p, g, calen,
            [&](int d, int h) {
                // Only Y and R get a colour; any other level returns an invalid QColor.
                switch (table.GetDH(d, h)) {
                case EType::Y: return colours::kAvoid;
                case EType::R: return colours::kForbidden;
                default: return QColor();
                }
            },
            hovered, selected);
        // A placeholder over the grid shows when the table reports no checked cells.
        if (table.CheckedDHItems().isEmpty())
            PaintTileText(p, g.GridArea(), QStringLiteral("互斥时间待定"), editorFont(QStringLiteral("宋体"), 12, true),
                          Qt::black, false);
        // A group with no teachers shows a placeholder instead of an empty name line.
        const QString teachers = tmx->FTeachers.isEmpty() ? QStringLiteral("互斥组成员待定") : tmx->TeachersToString();
        PaintTileText(p, QRect(16, -1, g.Width - 16, 13), teachers, editorFont(QString(), 8), Qt::black, true);
    }
};

} // namespace

// The window owns the list kind through the unique_ptr.
TfmTmxs::TfmTmxs(QWidget *owner) : TTileListWindow(owner, std::make_unique<TTmxListKind>()) {}

void ShowTmxs(QWidget *owner)
{
    TfmTmxs window(owner);
    window.exec();
}

} // namespace pk
