/*
 * Runs the dialog that chooses which lessons an automatic scheduling pass or an undo pass works
 * on, by class and lesson kind, and for the automatic pass by whether only unsettled lessons
 * count. TfmPKDesk keeps FCheckedBans in step with the ticked list entries through lvItemChecked.
 * Once the dialog is accepted, Chosen reads the lessons from the installed desk source, and
 * CollectPKDeskLessons filters them by the checked classes, the ticked kinds and the mode from
 * 再限于已排未排. A dr of 1 gives the automatic form and -1 the undo form.
 */
#include "editors/pk_desk.h"

#include "core/fault.h"
#include "core/notifier.h"
#include "editors/list_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pk {

namespace {

constexpr int kBanRole = Qt::UserRole;

// The class pointer travels through the entry as a void* under kBanRole and is cast back here.
TObject *BanOf(const QListWidgetItem *entry) { return static_cast<TObject *>(entry->data(kBanRole).value<void *>()); }

bool Overlap(const QList<TObject *> &a, const QList<TObject *> &b)
{
    // This returns true at the first shared object; an empty list on either side gives false.
    for (TObject *o : a)
        if (b.contains(o))
            return true;
    return false;
}

} // namespace

QList<int> CollectPKDeskLessons(const QList<TPKDeskSource::TLesson> &lessons, const QList<TObject *> &checkedBans,
                                const TQArray<bool> &kinds, TDR mode)
{
    QList<int> kept;
    for (int i = 0; i < lessons.size(); ++i) {
        const TPKDeskSource::TLesson &l = lessons[i];
        // Fixed lessons are never taken, whatever is ticked; kinds is indexed by the lesson's own
        // kind.
        if (l.fixed || !kinds[l.q])
            continue;
        // Mode -1 drops settled lessons, 1 drops unsettled ones, and 0 keeps both; a settled
        // lesson under mode -1 is skipped here.
        if ((mode == -1 && l.settled) || (mode == 1 && !l.settled))
            continue;
        // A lesson joining several classes comes along when any one of them is checked.
        if (Overlap(l.bans, checkedBans))
            kept.append(i);
    }
    // The result holds indices into lessons, in their order, so the caller maps them back to the
    // lessons.
    return kept;
}

// ---- TfmPKDesk -------------------------------------------------------------

TfmPKDesk::TfmPKDesk(QWidget *owner, TDR dr) : QDialog(owner), FDR(dr)
{
    const TPKDeskSource &source = pkDeskSource();
    setWindowTitle(dr == 1 ? QStringLiteral("自动排课") : QStringLiteral("撤销排课"));
    resize(517, 342);
    setMinimumSize(500, 300);

    box = new QGroupBox(QStringLiteral("选择执行班级及正补早晚"), this);
    lv = new QListWidget(box);
    lv->setObjectName(QStringLiteral("lv"));
    SetFlowing(lv);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    btnDoCheckAllBans = new QPushButton(QStringLiteral("选择所有班级"), box);
    BtnUnCheckAllBans = new QPushButton(QStringLiteral("取消所有班级"), box);
    ck正 = new QCheckBox(QStringLiteral("正课"), box);
    ck补 = new QCheckBox(QStringLiteral("补课"), box);
    ck早 = new QCheckBox(QStringLiteral("早课"), box);
    ck晚 = new QCheckBox(QStringLiteral("晚课"), box);
    auto *side = new QVBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(btnDoCheckAllBans), static_cast<QWidget *>(BtnUnCheckAllBans),
                       static_cast<QWidget *>(ck正), static_cast<QWidget *>(ck补), static_cast<QWidget *>(ck早),
                       static_cast<QWidget *>(ck晚)})
        side->addWidget(w);
    side->addStretch();
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->addWidget(lv, 1);
    boxLayout->addLayout(side);

    ck再限于剩余未排 = new QCheckBox(QStringLiteral("仅限于剩余未排课"), this);
    ck允许触动消极课子 = new QCheckBox(QStringLiteral("允许酌情变动其它已排课"), this);
    btnOK = new QPushButton(QStringLiteral("执行"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    QHBoxLayout *bottom = LayOutBoxOverRow(this, box, btnOK, btnCancel);
    bottom->insertWidget(0, ck再限于剩余未排);
    bottom->insertWidget(1, ck允许触动消极课子);

    // Every class starts checked.
    for (TObject *ban : source.Bans()) {
        auto *entry = new QListWidgetItem(source.BanName(ban), lv);
        entry->setData(kBanRole, QVariant::fromValue(static_cast<void *>(ban)));
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        entry->setCheckState(Qt::Checked);
        FCheckedBans.append(ban);
    }
    // A kind the calendar lacks can be neither chosen nor left chosen.
    const TQArray<bool> used = source.QArray_Checked();
    const std::pair<QCheckBox *, QType> kinds[] = {{ck正, QType::正}, {ck补, QType::补}, {ck早, QType::早}, {ck晚, QType::晚}};
    for (const auto &[ck, q] : kinds) {
        // A kind that is not used is both disabled and left unticked.
        ck->setEnabled(used[q]);
        ck->setChecked(used[q]);
    }
    // Limiting to unsettled lessons is offered only in the automatic form.
    ck再限于剩余未排->setVisible(dr == 1);
    ck再限于剩余未排->setChecked(false);
    // The permission stays hidden and unticked until the limit box is ticked.
    ck允许触动消极课子->setVisible(false);
    ck允许触动消极课子->setChecked(false);

    connect(lv, &QListWidget::itemChanged, this, [this](QListWidgetItem *e) { lvItemChecked(e); });
    connect(btnDoCheckAllBans, &QPushButton::clicked, this, [this] { CheckAll(true); });
    connect(BtnUnCheckAllBans, &QPushButton::clicked, this, [this] { CheckAll(false); });
    // Hiding the permission keeps what it says.
    connect(ck再限于剩余未排, &QCheckBox::toggled, this, [this](bool on) { ck允许触动消极课子->setVisible(on); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfmPKDesk::~TfmPKDesk() = default;

void TfmPKDesk::lvItemChecked(QListWidgetItem *entry)
{
    TObject *ban = BanOf(entry);
    // removeAll before append keeps at most one copy of each class; the order follows the ticking,
    // which matters nowhere because CollectPKDeskLessons only tests membership.
    FCheckedBans.removeAll(ban);
    if (entry->checkState() == Qt::Checked)
        FCheckedBans.append(ban);
}

void TfmPKDesk::CheckAll(bool checked)
{
    const Qt::CheckState target = checked ? Qt::Checked : Qt::Unchecked;
    // Each changed entry emits itemChanged, so FCheckedBans follows through lvItemChecked.
    for (int i = 0; i < lv->count(); ++i)
        if (lv->item(i)->checkState() != target)
            lv->item(i)->setCheckState(target);
}

TQArray<bool> TfmPKDesk::QArrayChecked() const
{
    TQArray<bool> kinds;
    kinds[QType::正] = ck正->isChecked();
    kinds[QType::补] = ck补->isChecked();
    kinds[QType::早] = ck早->isChecked();
    kinds[QType::晚] = ck晚->isChecked();
    return kinds;
}

TDR TfmPKDesk::再限于已排未排() const
{
    // The undo form gives mode 1, which keeps settled lessons only; the automatic form gives -1
    // with the box ticked (unsettled only) and 0 without.
    if (FDR == -1)
        return 1;
    return ck再限于剩余未排->isChecked() ? -1 : 0;
}

bool TfmPKDesk::允许触动消极课子() const
{
    // Raises in the undo form; ShowPKDeskForAutoPK calls this only on a form built with 1.
    if (FDR != 1)
        pk::raise("TfmPKDesk.Get允许触动消极课子");
    // The box is read even while hidden, so its last state still counts.
    return ck允许触动消极课子->isChecked();
}

void TfmPKDesk::btnOKClick()
{
    if (FCheckedBans.isEmpty()) {
        notifier().information(QStringLiteral("提示"), QStringLiteral("请正确选择班级范围!"));
        return;
    }
    const TQArray<bool> kinds = QArrayChecked();
    // If none of the four kinds is used, every box is unticked and disabled, and this dialog can
    // never be accepted.
    if (!kinds[QType::正] && !kinds[QType::补] && !kinds[QType::早] && !kinds[QType::晚]) {
        notifier().information(QStringLiteral("提示"), QStringLiteral("请正确选择正补早晚课!"));
        return;
    }
    accept();
}

namespace {

QList<TParket *> Chosen(const TfmPKDesk &d)
{
    // Lessons are read after the dialog has closed, and the indices from CollectPKDeskLessons
    // refer to this same list.
    const QList<TPKDeskSource::TLesson> lessons = pkDeskSource().Lessons();
    QList<TParket *> parkets;
    for (int i : CollectPKDeskLessons(lessons, d.CheckedBans(), d.QArrayChecked(), d.再限于已排未排()))
        parkets.append(lessons[i].parket);
    return parkets;
}

} // namespace

bool ShowPKDeskForAutoPK(QWidget *owner, QList<TParket *> &parkets, bool &allowMovePlaced)
{
    TfmPKDesk d(owner, 1);
    if (d.exec() != QDialog::Accepted)
        return false;
    parkets = Chosen(d);
    // This is read only after accept, from a form built with 1, so the getter does not raise.
    allowMovePlaced = d.允许触动消极课子();
    return true;
}

bool ShowPKDeskForUndoPK(QWidget *owner, QList<TParket *> &parkets)
{
    TfmPKDesk d(owner, -1);
    if (d.exec() != QDialog::Accepted)
        return false;
    // parkets is assigned only on accept; a cancel leaves the caller's list untouched.
    parkets = Chosen(d);
    return true;
}

} // namespace pk
