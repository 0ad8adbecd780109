/*
 * Builds the teaching-plan editor's three small modal dialogs, each with its own Show function
 * that constructs it, runs it and reads it back only on OK. The weekly-count dialog and the
 * room-need dialog return plain values, while the exclusion dialog also writes the new exclusion
 * into the class through MNT_CourseCmxAdd. Each OK button is wired separately. Where the entry
 * must be checked, a guarded handler reports the problem and leaves the dialog open instead of
 * accepting.
 */
#include "editors/plan/element_dialogs.h"

#include "core/errors.h"
#include "core/notifier.h"
#include "editors/guarded.h"
#include "editors/pickers.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/exclusions.h"
#include "model/entities/res.h"
#include "model/plan/elem.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pk {

namespace {

// A title bar without the system buttons, so the dialog closes only through its own OK and Cancel.
constexpr Qt::WindowFlags kNoTitleButtons = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

QPushButton *Button(QDialog *d, const char16_t *caption, const char *name)
{
    auto *b = new QPushButton(QString::fromUtf16(caption), d);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Only Cancel is connected here (to reject); each caller wires OK itself, either straight to
// accept or to a handler that checks the entry first. Making OK the default lets Enter press it.
QHBoxLayout *OkCancelRow(QDialog *d, QPushButton *ok, QPushButton *cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    ok->setDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    return row;
}

QSpinBox *CountEdit(QWidget *parent, const char *name, int max, int value)
{
    auto *e = new QSpinBox(parent);
    e->setObjectName(QString::fromLatin1(name));
    // A negative maxPerWeek still gives the valid range 0 .. 0 rather than an inverted one.
    e->setRange(0, std::max(0, max));
    e->setGroupSeparatorShown(true);
    e->setAlignment(Qt::AlignCenter);
    e->setValue(value);
    return e;
}

} // namespace

// ---- weekly count -----------------------------------------------------------

TfmWInt::TfmWInt(QWidget *owner, const QString &topic, int maxPerWeek, const TWTASInt &value)
    : QDialog(owner), FWNUM(value.WeekCount())
{
    // The dialog offers only one editor or an odd/even pair, so any other cycle length is refused
    // before any widget is built.
    if (FWNUM != 1 && FWNUM != 2)
        pk::raise("TfmWInt.Create");
    setWindowFlags(kNoTitleButtons);
    resize(226, 127);
    gbTopic = new QGroupBox(topic, this);
    gbTopic->setObjectName(QStringLiteral("gbTopic"));
    auto *grid = new QGridLayout(gbTopic);
    // The single editor spans both grid rows and columns, on top of the labels and the pair. Only
    // one of the two sets is ever visible, so they share the space.
    ed = CountEdit(gbTopic, "ed", maxPerWeek, value.Seprs[0]);
    lb单 = new QLabel(QStringLiteral("单周"), gbTopic);
    lb双 = new QLabel(QStringLiteral("双周"), gbTopic);
    ed单 = CountEdit(gbTopic, "ed单", maxPerWeek, value.Seprs[0]);
    // With a one-week value there is no second entry, so the even-week editor starts at 0,
    // although it stays hidden.
    ed双 = CountEdit(gbTopic, "ed双", maxPerWeek, FWNUM == 2 ? value.Seprs[1] : 0);
    grid->addWidget(ed, 0, 0, 2, 2);
    grid->addWidget(lb单, 0, 0, Qt::AlignCenter);
    grid->addWidget(lb双, 0, 1, Qt::AlignCenter);
    grid->addWidget(ed单, 1, 0);
    grid->addWidget(ed双, 1, 1);
    const bool two = FWNUM == 2;
    ed->setVisible(!two);
    for (QWidget *w : {static_cast<QWidget *>(lb单), static_cast<QWidget *>(lb双), static_cast<QWidget *>(ed单),
                       static_cast<QWidget *>(ed双)})
        w->setVisible(two);
    BtnOk = Button(this, u"确定", "BtnOk");
    BtnCancel = Button(this, u"取消", "BtnCancel");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbTopic);
    layout->addLayout(OkCancelRow(this, BtnOk, BtnCancel));
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
}

TWTASInt TfmWInt::GetWTASInt() const
{
    // The result is read from whichever editors the constructor made visible.
    if (FWNUM == 1)
        return TWTASInt::Create(1, {ed->value()});
    return TWTASInt::Create(2, {ed单->value(), ed双->value()});
}

bool ShowWInt(QWidget *owner, const QString &topic, int maxPerWeek, TWTASInt &value)
{
    TfmWInt d(owner, topic, maxPerWeek, value);
    if (d.exec() != QDialog::Accepted)
        return false;
    value = d.GetWTASInt();
    return true;
}

// ---- room need --------------------------------------------------------------

TfmElemResNeed::TfmElemResNeed(QWidget *owner, TElem *elem, TRes *res) : QDialog(owner), FElem(elem)
{
    setWindowFlags(kNoTitleButtons);
    resize(351, 120);
    lbTopic = new QLabel(elem->FCourse->FName + u' ' + elem->CalcStringOfBanNames(), this);
    lbTopic->setObjectName(QStringLiteral("lbTopic"));
    edRes = new QLineEdit(this);
    edRes->setObjectName(QStringLiteral("edRes"));
    edRes->setReadOnly(true);
    edRes->installEventFilter(this);
    btnRes = new QPushButton(QStringLiteral("..."), this);
    btnRes->setObjectName(QStringLiteral("btnRes"));
    edNum = new QSpinBox(this);
    edNum->setObjectName(QStringLiteral("edNum"));
    edNum->setRange(1, 9999);
    // Editing an existing need fixes the room: both the field and the picker button are disabled,
    // which also stops the double-click in eventFilter. Only the number can change.
    if (res) {
        edRes->setText(res->FName);
        edRes->setEnabled(false);
        btnRes->setEnabled(false);
        // The spin box clamps to 1 .. 9999, so a missing entry (value 0) shows as 1.
        edNum->setValue(elem->FResNeeds.value(res));
    } else {
        // The proposed units are one per class, e.g. 3 classes give 3; an element with no classes
        // is clamped to 1.
        edNum->setValue(int(elem->FBans.size()));
    }
    BtnOk = Button(this, u"确定", "BtnOk");
    BtnCancel = Button(this, u"取消", "BtnCancel");
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("场地"), this), 0, 0);
    grid->addWidget(edRes, 0, 1);
    grid->addWidget(btnRes, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("占用单位数"), this), 1, 0);
    grid->addWidget(edNum, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbTopic);
    layout->addLayout(grid);
    layout->addLayout(OkCancelRow(this, BtnOk, BtnCancel));
    connect(btnRes, &QPushButton::clicked, this, [this] { Guarded([this] { edResClick(); }); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { Guarded([this] { BtnOkClick(); }); });
}

bool TfmElemResNeed::eventFilter(QObject *watched, QEvent *event)
{
    // The field is read-only, so a double-click opens the same picker as the "..." button;
    // returning true consumes the event.
    if (watched == edRes && event->type() == QEvent::MouseButtonDblClick && edRes->isEnabled()) {
        Guarded([this] { edResClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfmElemResNeed::edResClick()
{
    QList<TObject *> needed;
    // The rooms the element already needs are handed to the picker as a separate list.
    for (TRes *r : FElem->FResNeeds.keys())
        needed.append(r);
    TObject *chosen = nullptr;
    if (ShowCBTRSelect1(this, QStringLiteral("请选择场地"), TDim::资, TFormKind::fk资个, nullptr, needed, chosen))
        edRes->setText(static_cast<TRes *>(chosen)->FName);
}

TRes *TfmElemResNeed::GetRes() const
{
    TRes *r = nullptr;
    // An empty field gives nullptr without any lookup; a name that matches no room also gives
    // nullptr.
    return !edRes->text().isEmpty() && TRes::FindItem(edRes->text(), r) ? r : nullptr;
}

int TfmElemResNeed::GetNum() const { return edNum->value(); }

void TfmElemResNeed::BtnOkClick()
{
    // OK is refused until the field names a real room, so ShowElemResNeedNew never returns a null
    // room on success.
    if (!GetRes()) {
        notifier().information(QStringLiteral("提示"), QStringLiteral("请正确选择场地！"));
        return;
    }
    accept();
}

bool ShowElemResNeedNew(QWidget *owner, TElem *elem, TRes *&res, qint16 &num)
{
    TfmElemResNeed d(owner, elem, nullptr);
    if (d.exec() != QDialog::Accepted)
        return false;
    res = d.GetRes();
    // Values up to 9999 fit the qint16 without loss.
    num = qint16(d.GetNum());
    return true;
}

bool ShowElemResNeedEdit(QWidget *owner, TElem *elem, TRes *res, qint16 &num)
{
    TfmElemResNeed d(owner, elem, res);
    if (d.exec() != QDialog::Accepted)
        return false;
    num = qint16(d.GetNum());
    return true;
}

// ---- exclusion --------------------------------------------------------------

TfmCmxAdd::TfmCmxAdd(QWidget *owner, TBan *ban, TCourse *course) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("添加互斥科目"));
    resize(198, 244);
    // about may be null, and then no course is excluded as already exclusive.
    const TBan::TCourseAbout *about = ban->FCourses_About.value(course);
    // Candidates are the class's other courses that are not yet exclusive with this one. The combo
    // box is filled in the same order, so a combo index is also an index into F候选科目.
    for (TCourse *c : ban->FCourses_About.keys())
        if (c != course && !(about && about->mxCourses.contains(c)))
            F候选科目.append(c);
    edCourse = new QComboBox(this);
    edCourse->setObjectName(QStringLiteral("edCourse"));
    edCourse->setEditable(false);
    for (TCourse *c : F候选科目)
        edCourse->addItem(c->FName);
    // No course is preselected, so the user has to pick one before OK is accepted.
    edCourse->setCurrentIndex(-1);
    rd1 = new QRadioButton(QStringLiteral("不排前一节"), this);
    rd2 = new QRadioButton(QStringLiteral("不排同半天"), this);
    rd3 = new QRadioButton(QStringLiteral("不排同一天"), this);
    // The group makes the three ways mutually exclusive. None starts checked, so GetInt123 answers
    // 0 until the user picks one.
    auto *ways = new QButtonGroup(this);
    for (QRadioButton *r : {rd1, rd2, rd3})
        ways->addButton(r);
    ckR = new QCheckBox(QStringLiteral("必须严格遵循\n(哪怕影响整体排课质量)"), this);
    ckR->setObjectName(QStringLiteral("ckR"));
    // Strict is the default, so GetYR gives 2 (EType::R) unless the box is cleared.
    ckR->setChecked(true);
    BtnOk = Button(this, u"确定", "BtnOk");
    BtnCancel = Button(this, u"取消", "BtnCancel");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("互斥科目"), this));
    layout->addWidget(edCourse);
    layout->addWidget(new QLabel(QStringLiteral("互斥方式"), this));
    for (QRadioButton *r : {rd1, rd2, rd3})
        layout->addWidget(r);
    layout->addWidget(ckR);
    layout->addLayout(OkCancelRow(this, BtnOk, BtnCancel));
    connect(BtnOk, &QPushButton::clicked, this, [this] { Guarded([this] { BtnOkClick(); }); });
}

TCourse *TfmCmxAdd::GetCourse() const
{
    const int i = edCourse->currentIndex();
    return i >= 0 && i < F候选科目.size() ? F候选科目[i] : nullptr;
}

int TfmCmxAdd::GetInt123() const
{
    if (rd1->isChecked())
        return 1;
    if (rd2->isChecked())
        return 2;
    if (rd3->isChecked())
        return 3;
    return 0;
}

int TfmCmxAdd::GetYR() const { return ckR->isChecked() ? 2 : 1; }

void TfmCmxAdd::BtnOkClick()
{
    if (!GetCourse()) {
        notifier().information(QStringLiteral("提示"), QStringLiteral("请正确选择互斥科目!"));
        return;
    }
    if (GetInt123() == 0) {
        notifier().information(QStringLiteral("提示"), QStringLiteral("请正确选择互斥方式!"));
        return;
    }
    accept();
}

bool ShowCmxAdd(QWidget *owner, TBan *ban, TCourse *course, TCmx *&cmx, TCourse *&otherCourse)
{
    TfmCmxAdd d(owner, ban, course);
    if (d.exec() != QDialog::Accepted)
        return false;
    otherCourse = d.GetCourse();
    // Both the course and the way were checked in BtnOkClick before accept, so the model call
    // always gets a course and a way from 1 to 3. cmx is filled by that call.
    ban->MNT_CourseCmxAdd(course, otherCourse, cmx, d.GetYR() == 2 ? EType::R : EType::Y, d.GetInt123());
    return true;
}

} // namespace pk
