/*
 * Implements the five single-value dialogs and their modal entry routines. Each routine builds its
 * dialog on the stack, runs exec and copies the dialog's value into the caller's variable only on
 * Accepted. The two text dialogs share TTextDialog's edit-and-buttons window, but each subclass
 * wires OK itself: TStringForm accepts directly and disables OK on empty text, while TfmString
 * runs the caller's check first. The quick-code, number and grade dialogs share
 * LayOutWithOkCancel.
 */
#include "editors/small_dialogs.h"

#include "core/text_utils.h"
#include "editors/guarded.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace pk {

namespace {

// CustomizeWindowHint drops the default title-bar buttons, leaving a title with no minimise,
// maximise or close button.
constexpr Qt::WindowFlags kNoTitleButtons = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
// The same title bar with only a close button, used by the number and grade dialogs.
constexpr Qt::WindowFlags kCloseBoxOnly = kNoTitleButtons | Qt::WindowCloseButtonHint;

// The value dialogs' window: a group box, then OK and Cancel at the bottom right.
void LayOutWithOkCancel(QDialog *d, QWidget *box, QPushButton *&ok, QPushButton *&cancel)
{
    // Both buttons are parented to d and placed by the layout below; they come back through the
    // reference parameters so each dialog keeps its own button members.
    ok = new QPushButton(QStringLiteral("确定"), d);
    ok->setObjectName(QStringLiteral("BtnOk"));
    cancel = new QPushButton(QStringLiteral("取消"), d);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(box);
    layout->addLayout(row);
    // As default button, OK is triggered by Enter.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
}

void CentreOnScreen(QWidget *w)
{
    // Moves the widget so its rect centre lands on the available area's centre: a 330×121 window
    // has rect centre (164, 60), so on an area centred at (960, 520) it moves to (796, 460). With
    // no screen it stays where it is.
    if (const QScreen *screen = w->screen())
        w->move(screen->availableGeometry().center() - w->rect().center());
}

} // namespace

// ---- TTextDialog -----------------------------------------------------------

// The edit in an upper panel, OK and Cancel in a lower panel with a raised top edge.
TTextDialog::TTextDialog(QWidget *owner, const QString &caption, const QString &text) : QDialog(owner)
{
    setWindowFlags(kNoTitleButtons);
    setWindowTitle(caption);
    setFixedSize(330, 121);

    Edit1 = new QLineEdit(text, this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    auto *upper = new QWidget(this);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(16, 16, 16, 8);
    upperLayout->addWidget(Edit1);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Raised);

    btn_ok = new QPushButton(QStringLiteral("确定"), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setDefault(true);
    btn_Cancel = new QPushButton(QStringLiteral("取消"), this);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    auto *lower = new QHBoxLayout;
    lower->setContentsMargins(16, 4, 16, 8);
    lower->addStretch();
    lower->addWidget(btn_ok);
    lower->addWidget(btn_Cancel);

    auto *layout = new QVBoxLayout(this);
    // No outer margins or spacing, so the separator line runs the full width between the two
    // panels.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(upper);
    layout->addWidget(line);
    layout->addLayout(lower);
    // Only Cancel is wired here; each subclass connects OK to accept directly or after a check.
    connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TTextDialog::Text() const { return Edit1->text(); }

void TTextDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Focus is set after the base handler on each show, so typing goes straight into the edit.
    Edit1->setFocus();
}

// ---- TStringForm -----------------------------------------------------------

TStringForm::TStringForm(QWidget *owner, const QString &caption, const QString &text, bool allowEmpty,
                         QChar passwordChar)
    : TTextDialog(owner, caption, text), FAllowEmpty(allowEmpty)
{
    // Any character other than the default QChar() switches to password echo and sets that
    // character as the mask through the style sheet.
    if (!passwordChar.isNull()) {
        Edit1->setEchoMode(QLineEdit::Password);
        Edit1->setStyleSheet(QStringLiteral("lineedit-password-character: %1").arg(passwordChar.unicode()));
    }
    // Sets OK's initial state the same way the textChanged handler does, so it is right before any
    // typing.
    if (!FAllowEmpty)
        btn_ok->setEnabled(!text.isEmpty());
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!FAllowEmpty)
            btn_ok->setEnabled(!t.isEmpty());
    });
    connect(btn_ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Wiping in the destructor clears the text even when the form is used without ShowStringForm.
TStringForm::~TStringForm() { Wipe(); }

void TStringForm::Wipe()
{
    // setText drops the undo history too, which clear() would keep.
    Edit1->setText(QString());
}

void TStringForm::showEvent(QShowEvent *e)
{
    TTextDialog::showEvent(e);
    CentreOnScreen(this);
}

bool ShowStringForm(QWidget *owner, const QString &caption, QString &text, bool allowEmpty, QChar passwordChar)
{
    TStringForm form(owner, caption, text, allowEmpty, passwordChar);
    const bool ok = form.exec() == QDialog::Accepted;
    if (ok)
        text = form.Text();
    // Wipe runs only after Text has been read, because Text reads the edit; it runs on both
    // outcomes.
    form.Wipe();
    return ok;
}

// ---- TfmString -------------------------------------------------------------

TfmString::TfmString(QWidget *owner, const QString &caption, const QString &text, TFuncCheckStr check)
    : TTextDialog(owner, caption, text), FFuncCheckStr(std::move(check))
{
    connect(btn_ok, &QPushButton::clicked, this, [this] { Guarded([this] { btn_okClick(); }); });
}

void TfmString::btn_okClick()
{
    if (!FFuncCheckStr) {
        accept();
        return;
    }
    // A fresh TError2 on each click, so a refusal's message never carries into the next attempt.
    TError2 err;
    if (FFuncCheckStr(Edit1->text(), err)) {
        accept();
        return;
    }
    err.Dialog();
}

bool ShowString(QWidget *owner, const QString &caption, QString &text, const TFuncCheckStr &check)
{
    TfmString form(owner, caption, text, check);
    if (form.exec() != QDialog::Accepted)
        return false;
    text = form.Text();
    return true;
}

// ---- TFMKJM ----------------------------------------------------------------

TFMKJM::TFMKJM(QWidget *owner, const QString &name, const QString &kjm, bool kjmAuto) : QDialog(owner), FName(name)
{
    setWindowTitle(QStringLiteral("FMKJM"));
    setFixedSize(286, 123);

    auto *box = new QGroupBox(QStringLiteral("设置快捷码"), this);
    edKJM = new QLineEdit(kjm, box);
    edKJM->setObjectName(QStringLiteral("edKJM"));
    ckAuto = new QCheckBox(QStringLiteral("自动"), box);
    ckAuto->setObjectName(QStringLiteral("ckAuto"));
    auto *row = new QHBoxLayout(box);
    row->addWidget(new QLabel(QStringLiteral("快捷码"), box));
    row->addWidget(edKJM, 1);
    row->addWidget(ckAuto);

    LayOutWithOkCancel(this, box, BtnOk, BtnCancel);

    // With automatic on, the edit starts disabled and shows the code passed in, not one
    // regenerated from the name.
    ckAuto->setChecked(kjmAuto);
    edKJM->setEnabled(!kjmAuto);
    connect(ckAuto, &QCheckBox::clicked, this, [this] { ckAutoClick(); });
}

void TFMKJM::ckAutoClick()
{
    // Checking automatic regenerates the code from the name with MakeKJM; unchecking keeps the
    // current text and only enables the edit.
    if (ckAuto->isChecked())
        edKJM->setText(MakeKJM(FName));
    edKJM->setEnabled(!ckAuto->isChecked());
}

// Upper-casing happens on read, so the edit itself may still show lower case.
QString TFMKJM::KJM() const { return edKJM->text().toUpper(); }

bool TFMKJM::KJMAuto() const { return ckAuto->isChecked(); }

bool ShowKJM(QWidget *owner, const QString &name, QString &kjm, bool &kjmAuto)
{
    TFMKJM form(owner, name, kjm, kjmAuto);
    if (form.exec() != QDialog::Accepted)
        return false;
    kjm = form.KJM();
    kjmAuto = form.KJMAuto();
    return true;
}

// ---- TfmNumGet -------------------------------------------------------------

TfmNumGet::TfmNumGet(QWidget *owner, const QString &topic, int min, int max, int value) : QDialog(owner)
{
    setWindowFlags(kCloseBoxOnly);
    setFixedSize(220, 115);

    // The bounds are Words: keep them there, and the minimum below the maximum.
    const int lo = std::clamp(min, 0, 65535);
    // Clamping keeps both bounds in 0 .. 65535 and the maximum at least the minimum: min -5 and
    // max 70000 give 0 .. 65535, while min 10 and max 3 give 10 .. 10.
    const int hi = std::clamp(max, lo, 65535);

    RzGroupBox1 = new QGroupBox(topic, this);
    RzGroupBox1->setObjectName(QStringLiteral("RzGroupBox1"));
    edWord = new QSpinBox(RzGroupBox1);
    edWord->setObjectName(QStringLiteral("edWord"));
    edWord->setRange(lo, hi);
    // QSpinBox clamps the value into the range, so a value of 99 with a range of 0 .. 50 shows 50.
    edWord->setValue(value);
    auto *row = new QHBoxLayout(RzGroupBox1);
    row->addWidget(edWord);

    LayOutWithOkCancel(this, RzGroupBox1, BtnOk, BtnCancel);
}

int TfmNumGet::Value() const { return edWord->value(); }

bool ShowNumGet(QWidget *owner, const QString &topic, int min, int max, int &value)
{
    TfmNumGet form(owner, topic, min, max, value);
    if (form.exec() != QDialog::Accepted)
        return false;
    value = form.Value();
    return true;
}

// ---- TfmDGGet --------------------------------------------------------------

TfmDGGet::TfmDGGet(QWidget *owner, const QString &topic, const DGType &initValue) : QDialog(owner), FDG(initValue)
{
    setWindowFlags(kCloseBoxOnly);
    setFixedSize(252, 116);

    RzGroupBox1 = new QGroupBox(topic, this);
    RzGroupBox1->setObjectName(QStringLiteral("RzGroupBox1"));
    ed = new QLineEdit(RzGroupBox1);
    ed->setObjectName(QStringLiteral("ed"));
    ed->setReadOnly(true);
    ed->setStyleSheet(QStringLiteral("background-color: white"));
    btnUp = new QPushButton(QStringLiteral("↑增高"), RzGroupBox1);
    btnUp->setObjectName(QStringLiteral("btnUp"));
    btnDown = new QPushButton(QStringLiteral("↓降低"), RzGroupBox1);
    btnDown->setObjectName(QStringLiteral("btnDown"));
    auto *row = new QHBoxLayout(RzGroupBox1);
    row->addWidget(ed, 1);
    row->addWidget(btnUp);
    row->addWidget(btnDown);

    LayOutWithOkCancel(this, RzGroupBox1, BtnOk, BtnCancel);

    connect(btnUp, &QPushButton::clicked, this, [this] { btnUpClick(); });
    connect(btnDown, &QPushButton::clicked, this, [this] { btnDownClick(); });
    ShowGrade();
}

void TfmDGGet::btnUpClick()
{
    // A zero grade has no level to step from, so Up sets the high kind outright; at +MaxLevels a
    // click changes nothing but redraws.
    if (FDG.DGK == TDGKind::dgkZero)
        FDG.Set高();
    else if (FDG.n < MaxLevels)
        FDG.MakeUp();
    ShowGrade();
}

void TfmDGGet::btnDownClick()
{
    if (FDG.DGK == TDGKind::dgkZero)
        FDG.Set低();
    else if (FDG.n > -MaxLevels)
        FDG.MakeDown();
    ShowGrade();
}

void TfmDGGet::ShowGrade()
{
    ed->setText(FDG.ToUOS());
    // A grade read from elsewhere may lie outside the range: it can still be
    // moved back towards it, never further out.
    const bool zero = FDG.DGK == TDGKind::dgkZero;
    // With n = 10 only Down is enabled, with n = -10 only Up, and a zero grade enables both.
    btnUp->setEnabled(zero || FDG.n < MaxLevels);
    btnDown->setEnabled(zero || FDG.n > -MaxLevels);
}

bool ShowDGGet(QWidget *owner, const QString &topic, DGType &dg)
{
    TfmDGGet form(owner, topic, dg);
    if (form.exec() != QDialog::Accepted)
        return false;
    dg = form.DG();
    return true;
}

} // namespace pk
