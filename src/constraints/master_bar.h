#pragma once

#include "core/enums.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QToolButton;

namespace pk {

class TObject;

// The row that chooses a window's master among its masters: the previous
// and next buttons around a list of the masters' names; a double click on
// the list opens the single-choice picker. The window is told which master
// the user chose and shows it with Show.
class TMasterBar : public QWidget {
public:
    explicit TMasterBar(QWidget *parent);

    void SetMasters(const QList<TObject *> &masters, const QStringList &names);
    // The picker a double click opens: its title, dimension and kind.
    void SetPicker(const QString &title, TDim dim, TFormKind kind, bool excludeCurrent);
    const QList<TObject *> &Masters() const { return FMasters; }
    // Shows the master (nullptr: none) without telling the window.
    void Show(TObject *master);
    TObject *Current() const { return FCurrent; }
    int CurrentIndex() const { return int(FMasters.indexOf(FCurrent)); }

    // The user's commands; each tells OnChoose when it chooses a master.
    // Next from no master chooses the first; neither moves past an end.
    void PriorClick();
    void NextClick();
    void ChooseIndex(int index);
    void DblClick();

    std::function<void(TObject *)> OnChoose;

    QToolButton *btnPrior;
    QComboBox *cbMasters;
    QToolButton *btnNext;

private:
    void choose(TObject *master);

    QList<TObject *> FMasters;
    TObject *FCurrent = nullptr;
    QString FPickTitle;
    TDim FPickDim = TDim::班;
    TFormKind FPickKind = TFormKind::fk班组班个;
    bool FExcludeCurrent = true;
};

} // namespace pk
