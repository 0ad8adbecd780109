/*
 * Lets the user step through the list, pick from it or pick with the picker, but never changes the
 * shown master itself. Every command ends in choose, which calls OnChoose only for a non-null
 * master in FMasters that differs from FCurrent. The window answers by calling Show. SetMasters
 * must come before Show, because Show turns any master outside the list into none.
 */
#include "constraints/master_bar.h"

#include "constraints/editor_widgets.h"
#include "editors/guarded.h"
#include "editors/pickers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

namespace pk {

TMasterBar::TMasterBar(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    btnPrior = new QToolButton(this);
    btnPrior->setArrowType(Qt::LeftArrow);
    btnPrior->setToolTip(QStringLiteral("Move Left"));
    cbMasters = new QComboBox(this);
    cbMasters->setMinimumContentsLength(10);
    OnDoubleClick(cbMasters, [this] { DblClick(); });
    btnNext = new QToolButton(this);
    btnNext->setArrowType(Qt::RightArrow);
    btnNext->setToolTip(QStringLiteral("Move Right"));
    row->addWidget(btnPrior);
    row->addWidget(cbMasters, 1);
    row->addWidget(btnNext);
    connect(btnPrior, &QToolButton::clicked, this, [this] { PriorClick(); });
    connect(btnNext, &QToolButton::clicked, this, [this] { NextClick(); });
    // Only an entry the user chooses counts; what the window shows is set
    // with the signals blocked.
    connect(cbMasters, &QComboBox::activated, this, [this](int index) { ChooseIndex(index); });
}

void TMasterBar::SetMasters(const QList<TObject *> &masters, const QStringList &names)
{
    FMasters = masters;
    FCurrent = nullptr;
    // Blocked so that clearing and refilling the list raise no signals; index -1 leaves no entry
    // shown until Show.
    const QSignalBlocker block(cbMasters);
    cbMasters->clear();
    cbMasters->addItems(names);
    cbMasters->setCurrentIndex(-1);
}

void TMasterBar::SetPicker(const QString &title, TDim dim, TFormKind kind, bool excludeCurrent)
{
    FPickTitle = title;
    FPickDim = dim;
    FPickKind = kind;
    FExcludeCurrent = excludeCurrent;
}

void TMasterBar::Show(TObject *master)
{
    // A master outside the list becomes none, so CurrentIndex is then -1.
    FCurrent = FMasters.contains(master) ? master : nullptr;
    const QSignalBlocker block(cbMasters);
    cbMasters->setCurrentIndex(CurrentIndex());
}

void TMasterBar::choose(TObject *master)
{
    if (master && master != FCurrent && FMasters.contains(master) && OnChoose)
        OnChoose(master);
}

void TMasterBar::PriorClick()
{
    // With no master i is -1 and nothing happens; at the first master it stops as well.
    const int i = CurrentIndex();
    if (i > 0)
        choose(FMasters[i - 1]);
}

void TMasterBar::NextClick()
{
    // With no master i is -1, so i + 1 = 0 picks the first; with three masters and the last shown,
    // 3 < 3 fails and nothing moves.
    const int i = CurrentIndex();
    if (i + 1 < FMasters.size())
        choose(FMasters[i + 1]);
}

void TMasterBar::ChooseIndex(int index)
{
    if (index >= 0 && index < FMasters.size())
        choose(FMasters[index]);
}

void TMasterBar::DblClick()
{
    Guarded([&] {
        QList<TObject *> excluded;
        if (FExcludeCurrent && FCurrent)
            excluded.append(FCurrent);
        TObject *chosen = nullptr;
        if (ShowCBTRSelect1(window(), FPickTitle, FPickDim, FPickKind, nullptr, excluded, chosen))
            choose(chosen);
    });
}

} // namespace pk
