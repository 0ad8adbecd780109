/*
 * Builds and runs the modal editor for one time-range requirement, doing all reads and writes
 * through the TRangeRequirementAccess that the dialog owns. The constructor lays out the member,
 * course, gate and range groups and, for requirements with a kind, a row of kind buttons. It wires
 * each control to a handler and then fills every field through the Show methods. Each handler runs
 * inside Guarded, asks the access for a change only when something really differs, refreshes the
 * affected field and calls RepaintTile so the caller's tile follows each edit. The text helpers at
 * the top are shared with the tile painter.
 */
#include "constraints/range_editor.h"

#include "app/widgets/day_period_picker.h"
#include "constraints/constraint_common.h"
#include "constraints/editor_widgets.h"
#include "constraints/gate_dialog.h"
#include "core/calendar.h"
#include "core/errors.h"
#include "core/fault.h"
#include "editors/guarded.h"
#include "editors/pickers.h"
#include "model/entities/course.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pk {

namespace {
// Fill colour for cells inside the range. The tile painter defines the same value separately, so
// the two must change together.
const QColor kInRange(0x00, 0x00, 0xFF);
} // namespace

// 1 gives the single-lesson label; any other n gives the number followed by the run suffix, e.g. 3
// gives "3节连课". Used both for the editor heading and on tiles.
QString RunLengthText(int lll)
{
    return lll == 1 ? QStringLiteral("单节课") : QString::number(lll) + QStringLiteral("节连课");
}

// Divides NWant by the week count as a float, with the divisor clamped to at least 1 so zero weeks
// never divides by zero; e.g. NWant 6 over 2 weeks gives 3, formatted by PlainDecimal.
static QString PerWeek(const TRuleGate &rg, int weeks) { return PlainDecimal(rg.NWant / float(std::max(1, weeks))); }

// A disabled gate yields an empty string. Otherwise the result is the mode character followed by
// the per-week count, and the strict-compliance warning is appended only for level R.
QString GateText(const TRuleGate &rg, int weeks)
{
    if (!rg.Enabled())
        return QString();
    QString t = QString(rg.Mode) + PerWeek(rg, weeks);
    if (rg.Level == EType::R)
        t += QStringLiteral("(必须严格遵循！)");
    return t;
}

// Tile form of GateText: it never adds the level warning, and a disabled gate shows the pending
// text instead of nothing.
QString GateTileText(const TRuleGate &rg, int weeks)
{
    return rg.Enabled() ? QString(rg.Mode) + PerWeek(rg, weeks) : QStringLiteral("要求待定");
}

TfmRangeRequirement::TfmRangeRequirement(QWidget *owner, std::unique_ptr<TRangeRequirementAccess> access,
                                         const TRangeRequirementTexts &texts, std::function<void()> repaintTile)
    : QDialog(owner), FAccess(std::move(access)), FTexts(texts), FRepaintTile(std::move(repaintTile))
{
    // A null access raises before any widget is built, since every Show method and handler
    // dereferences FAccess.
    if (!FAccess)
        pk::raise("TfmRangeRequirement.Create");
    const TCalen &calen = editorCalen("TfmRangeRequirement.Create");
    // The week count is read once and clamped to 1. ShowGate uses this stored value and does not
    // read the calendar again.
    FWeeks = std::max(1, calen.NUM_W());
    setWindowTitle(texts.EditorCaption);

    auto *layout = new QVBoxLayout(this);
    auto *heading = new QHBoxLayout;
    Label1 = new QLabel(texts.EditorHeading, this);
    Label1->setFont(editorFont(QStringLiteral("黑体"), 12, true));
    heading->addWidget(Label1);
    // The run-length label exists only when RunLength is positive, i.e. for run requirements;
    // otherwise lbLLL stays null.
    if (FAccess->RunLength() > 0) {
        lbLLL = new QLabel(RunLengthText(FAccess->RunLength()), this);
        lbLLL->setFont(Label1->font());
        heading->addWidget(lbLLL);
    }
    heading->addStretch(1);
    layout->addLayout(heading);

    RzGroupBox1 = new QGroupBox(texts.MembersCaption, this);
    auto *members = new QHBoxLayout(RzGroupBox1);
    // Double-clicking the chooser field opens the member picker through edMembersDblClick.
    edMembers = ChooserField(RzGroupBox1, members, btnMembers, [this] { edMembersDblClick(); });
    btnClearMembers = new QPushButton(QStringLiteral("清除"), RzGroupBox1);
    members->addWidget(btnClearMembers);
    layout->addWidget(RzGroupBox1);

    RzGroupBox4 = new QGroupBox(QStringLiteral("统计科目"), this);
    auto *courses = new QHBoxLayout(RzGroupBox4);
    rd科目不限 = new QRadioButton(QStringLiteral("所有科目"), RzGroupBox4);
    rd科目限定 = new QRadioButton(QStringLiteral("部分科目"), RzGroupBox4);
    courses->addWidget(rd科目不限);
    courses->addWidget(rd科目限定);
    edCourses = ChooserField(RzGroupBox4, courses, btnCourses, [this] { edCoursesDblClick(); });
    btnClearCourses = new QPushButton(QStringLiteral("清除"), RzGroupBox4);
    courses->addWidget(btnClearCourses);
    layout->addWidget(RzGroupBox4);

    RzGroupBox2 = new QGroupBox(texts.GateCaption, this);
    auto *gate = new QHBoxLayout(RzGroupBox2);
    edRG = ChooserField(RzGroupBox2, gate, btnRG, [this] { edRGDblClick(); });
    btnClearRG = new QPushButton(QStringLiteral("清除"), RzGroupBox2);
    gate->addWidget(btnClearRG);
    layout->addWidget(RzGroupBox2);

    RzGroupBox3 = new QGroupBox(QStringLiteral("指定时间范围"), this);
    auto *times = new QVBoxLayout(RzGroupBox3);
    // The strip panel supplies the picker, its container and the day width, all kept in fields for
    // later use.
    const TStripPanel strip = NewStripPanel(RzGroupBox3, calen);
    plScrb = strip.Panel;
    FScrb = strip.Picker;
    DayWidth = strip.DayWidth;
    FScrb->SetSelectable(false);
    ConnectPicker(*FScrb, this);
    times->addWidget(plScrb);
    layout->addWidget(RzGroupBox3);

    auto *bottom = new QHBoxLayout;
    if (FAccess->HasKind()) {
        // One kind is always down: the buttons are exclusive, and a refused
        // change presses the kind that stayed.
        auto *group = new QButtonGroup(this);
        group->setExclusive(true);
        // Buttons for kinds the calendar does not mark as present are disabled, so only those
        // kinds can be pressed.
        const TQArray<bool> &present = calen.QArray_Checked();
        for (QType q : AllQTypes) {
            auto *b = new QToolButton(this);
            b->setText(QString(QTypeHelper::ToCHCHAR(q)));
            b->setFixedSize(20, 20);
            b->setCheckable(true);
            b->setEnabled(present[q]);
            group->addButton(b);
            connect(b, &QToolButton::clicked, this, [this, q] { QBtnClick(q); });
            bottom->addWidget(b);
            // FQBtns stays all null for a requirement without kind; ShowKind returns early in that
            // case and also checks each entry for null.
            FQBtns[q] = b;
        }
    }
    btnSelectAll = new QPushButton(QStringLiteral("全部选择"), this);
    btnClearAll = new QPushButton(QStringLiteral("全部不选"), this);
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    bottom->addWidget(btnSelectAll);
    bottom->addWidget(btnClearAll);
    bottom->addStretch(1);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
    // The dialog takes its size from its contents and keeps it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnClearMembers, &QPushButton::clicked, this, [this] { btnClearMembersClick(); });
    connect(rd科目不限, &QRadioButton::clicked, this, [this] { rd科目不限Click(); });
    connect(rd科目限定, &QRadioButton::clicked, this, [this] { rd科目限定Click(); });
    connect(btnClearCourses, &QPushButton::clicked, this, [this] { btnClearCoursesClick(); });
    connect(btnClearRG, &QPushButton::clicked, this, [this] { btnClearRGClick(); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(); });
    connect(btnClearAll, &QPushButton::clicked, this, [this] { btnClearAllClick(); });
    // Close only accepts: there is no cancel, since every change has already been written through
    // the access.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    // Fields are filled after connecting. setChecked emits no clicked signal, so the radio
    // handlers do not run here.
    ShowKind();
    ShowMembers();
    ShowCourseMode();
    ShowCourses();
    ShowGate();
}

TfmRangeRequirement::~TfmRangeRequirement() = default;

// The repaint callback is optional; an empty function is skipped.
void TfmRangeRequirement::RepaintTile()
{
    if (FRepaintTile)
        FRepaintTile();
}

void TfmRangeRequirement::ShowMembers() { edMembers->setText(FAccess->MemberNames(u',')); }

void TfmRangeRequirement::ShowCourses() { edCourses->setText(TCourse::ToNameSS(FAccess->Courses(), u',')); }

// The course field, its picker button and its clear button are enabled only in limited mode.
// edCoursesDblClick repeats this check on its own.
void TfmRangeRequirement::ShowCourseMode()
{
    const bool limited = FAccess->CourseLtd();
    rd科目限定->setChecked(limited);
    rd科目不限->setChecked(!limited);
    edCourses->setEnabled(limited);
    btnCourses->setEnabled(limited);
    btnClearCourses->setEnabled(limited);
}

// The text colour follows the gate level: R is forbidden, Y is avoid, and any other level is
// black. This is the same mapping LevelColour uses on tiles.
void TfmRangeRequirement::ShowGate()
{
    const TRuleGate &rg = FAccess->RG();
    edRG->setText(GateText(rg, FWeeks));
    QPalette p = edRG->palette();
    p.setColor(QPalette::Text, rg.Level == EType::R   ? colours::kForbidden
                               : rg.Level == EType::Y ? colours::kAvoid
                                                      : QColor(Qt::black));
    edRG->setPalette(p);
}

// Pressing the stored kind's button in the exclusive group also releases whichever button the user
// pressed.
void TfmRangeRequirement::ShowKind()
{
    if (!FAccess->HasKind())
        return;
    if (QToolButton *b = FQBtns[FAccess->Kind()])
        b->setChecked(true);
}

// Reads the stored range with no bounds check, so d and h must lie inside its arrays.
bool TfmRangeRequirement::InRange(int d, int h) const { return FAccess->Range().DAHArray_Checked[d][h]; }

bool TfmRangeRequirement::Editable(int d, int h) const
{
    // A cell is editable when its calendar hour is working and, for a requirement with a kind, the
    // hour's kind matches; e.g. with kind K set, a working hour of another kind stays grey.
    const TDHour *dh = editorCalen("TfmRangeRequirement.Editable").ArrayDHours()[d][h];
    return dh->Work() && (!FAccess->HasKind() || dh->Qob->Q == FAccess->Kind());
}

// Non-editable cells are silver, in-range cells are kInRange and all others are white.
QColor TfmRangeRequirement::CellColour(int d, int h) const
{
    if (!Editable(d, h))
        return colours::kSilver;
    return InRange(d, h) ? kInRange : QColor(Qt::white);
}

// Toggles one cell through DHChange and redraws only that cell. The tile is not repainted here, so
// the bulk handlers can call RepaintTile once after their loops.
void TfmRangeRequirement::Invert(int d, int h)
{
    FAccess->DHChange(TDH::Create(d, h));
    FScrb->UpdateCell(d, h);
}

void TfmRangeRequirement::edMembersDblClick()
{
    Guarded([&] {
        // PickMembers applies additions and removals through the two callbacks. A false result
        // skips the refresh and the tile repaint.
        if (!PickMembers<TObject>(
                this, FTexts.MembersPick, FTexts.MemberDim, FTexts.MemberKind, nullptr, 0, FAccess->Members(),
                [&](TObject *m) { FAccess->MemberRemove(m); }, [&](TObject *m) { FAccess->MemberAdd(m); }))
            return;
        ShowMembers();
        RepaintTile();
    });
}

void TfmRangeRequirement::btnClearMembersClick()
{
    Guarded([&] {
        // The members are copied before the loop, since MemberRemove changes the requirement's
        // list while it runs. An empty list returns early so no needless removal is asked for.
        const QList<TObject *> current = FAccess->Members();
        if (current.isEmpty())
            return;
        for (TObject *m : current)
            FAccess->MemberRemove(m);
        edMembers->clear();
        RepaintTile();
    });
}

void TfmRangeRequirement::rd科目不限Click()
{
    Guarded([&] {
        // Whether or not the mode changed, both course fields are refreshed so the radio buttons
        // and enabled states match the stored mode.
        if (FAccess->CourseLtd()) {
            FAccess->CourseLtdOnToOff();
            RepaintTile();
        }
        ShowCourseMode();
        ShowCourses();
    });
}

void TfmRangeRequirement::rd科目限定Click()
{
    Guarded([&] {
        if (!FAccess->CourseLtd()) {
            FAccess->CourseLtdOffToOn();
            RepaintTile();
        }
        ShowCourseMode();
        ShowCourses();
    });
}

void TfmRangeRequirement::edCoursesDblClick()
{
    Guarded([&] {
        // In all-courses mode the double-click does nothing.
        if (!FAccess->CourseLtd())
            return;
        if (!PickMembers<TCourse>(
                this, QStringLiteral("请选择累加统计科目"), TDim::科, TFormKind::fk科统, nullptr, 0, FAccess->Courses(),
                [&](TCourse *c) { FAccess->CourseRemove(c); }, [&](TCourse *c) { FAccess->CourseAdd(c); }))
            return;
        ShowCourses();
        RepaintTile();
    });
}

void TfmRangeRequirement::btnClearCoursesClick()
{
    Guarded([&] {
        // Copied for the same reason as in btnClearMembersClick: CourseRemove edits the list being
        // looped over.
        const QList<TCourse *> current = FAccess->Courses();
        if (current.isEmpty())
            return;
        for (TCourse *c : current)
            FAccess->CourseRemove(c);
        edCourses->clear();
        RepaintTile();
    });
}

void TfmRangeRequirement::edRGDblClick()
{
    Guarded([&] {
        // The gate is edited as a copy and written back only if the dialog confirms and the result
        // differs from the stored gate.
        TRuleGate rg = FAccess->RG();
        if (!EditRuleGate(this, rg) || rg.CheckSameToAnother(FAccess->RG()))
            return;
        FAccess->RGChange(rg);
        ShowGate();
        RepaintTile();
    });
}

void TfmRangeRequirement::btnClearRGClick()
{
    Guarded([&] {
        // A disabled gate counts as already cleared; otherwise the gate is reset to the one
        // TRuleGate::CreateGreen makes.
        if (!FAccess->RG().Enabled())
            return;
        FAccess->RGChange(TRuleGate::CreateGreen());
        ShowGate();
        RepaintTile();
    });
}

void TfmRangeRequirement::QBtnClick(QType q)
{
    Guarded([&] {
        // A click on the current kind, or any click on a requirement without kind, only presses
        // the stored kind's button again.
        if (!FAccess->HasKind() || q == FAccess->Kind()) {
            ShowKind();
            return;
        }
        TError2 err;
        // The check runs before the change. On refusal, the stored kind's button is pressed again
        // before the error dialog opens.
        if (!FAccess->CheckBeforeKindChange(q, err)) {
            ShowKind();
            err.Dialog();
            return;
        }
        FAccess->KindChange(q);
        ShowKind();
        // The whole picker is redrawn because the kind decides which cells are editable.
        FScrb->update();
        RepaintTile();
    });
}

void TfmRangeRequirement::CellClick(int d, int h)
{
    Guarded([&] {
        // A click on a non-editable cell changes nothing, but focus still returns to the picker.
        if (Editable(d, h)) {
            Invert(d, h);
            RepaintTile();
        }
        FScrb->setFocus();
    });
}

void TfmRangeRequirement::DayHeadDoubleClick(int d)
{
    Guarded([&] {
        // Inverts every editable cell of the day rather than setting them all; e.g. periods 1–2 in
        // range and 3–4 out end with 3–4 in and 1–2 out. The tile is repainted even if no cell was
        // editable.
        for (int h = 0; h < FScrb->Hours(); ++h)
            if (Editable(d, h))
                Invert(d, h);
        RepaintTile();
    });
}

void TfmRangeRequirement::HourHeadDoubleClick(int h)
{
    Guarded([&] {
        // Same inversion as DayHeadDoubleClick, applied down one period across all days.
        for (int d = 0; d < FScrb->Days(); ++d)
            if (Editable(d, h))
                Invert(d, h);
        RepaintTile();
    });
}

void TfmRangeRequirement::btnSelectAllClick()
{
    Guarded([&] {
        // Only working cells that are editable and not yet in range are toggled, so no cell is
        // ever flipped out. btnClearAllClick mirrors this by toggling only the in-range ones.
        for (const TDHour *dh : editorCalen("TfmRangeRequirement.SelectAll").WorkDHours()) {
            const TDH at = dh->GetDH();
            if (Editable(at.d, at.h) && !InRange(at.d, at.h))
                Invert(at.d, at.h);
        }
        RepaintTile();
    });
}

void TfmRangeRequirement::btnClearAllClick()
{
    Guarded([&] {
        for (const TDHour *dh : editorCalen("TfmRangeRequirement.ClearAll").WorkDHours()) {
            const TDH at = dh->GetDH();
            if (Editable(at.d, at.h) && InRange(at.d, at.h))
                Invert(at.d, at.h);
        }
        RepaintTile();
    });
}

} // namespace pk
