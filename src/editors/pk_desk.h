#pragma once

#include "core/calen_arrays.h"
#include "core/enums.h"
#include "editors/installed.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace pk {

class TObject;
class TParket;

// What the scheduling-scope dialog reads of the current task: its classes,
// the lesson kinds its calendar uses, and every lesson of the run-time state
// with what the choice tests. The engine's own source reads the task; tests
// install a double with ScopedPKDeskSource.
class TPKDeskSource {
public:
    struct TLesson {
        TParket *parket = nullptr;
        bool fixed = false;   // locked: automatic runs leave it
        bool settled = false; // has a position
        QType q = QType::正;
        QList<TObject *> bans; // the classes of its pattern
    };

    virtual ~TPKDeskSource() = default;
    virtual QList<TObject *> Bans() const = 0;
    virtual QString BanName(TObject *ban) const = 0;
    virtual TQArray<bool> QArray_Checked() const = 0;
    virtual QList<TLesson> Lessons() const = 0;
};

// The installed source; the fault "pkDeskSource" when none is.
inline const TPKDeskSource &pkDeskSource() { return TInstalled<TPKDeskSource>::Get("pkDeskSource"); }
inline const TPKDeskSource *setPKDeskSource(const TPKDeskSource *s) { return TInstalled<TPKDeskSource>::Set(s); }
using ScopedPKDeskSource = TScopedInstall<TPKDeskSource>;

// The lessons a choice covers, in the lessons' order: unlocked, of a checked
// kind, admitted by the placement mode (0 all, -1 unplaced only, 1 placed
// only), and sharing a class with the checked ones. Positions in lessons.
QList<int> CollectPKDeskLessons(const QList<TPKDeskSource::TLesson> &lessons, const QList<TObject *> &checkedBans,
                                const TQArray<bool> &kinds, TDR mode);

// Automatic scheduling on a chosen scope: the lessons and whether lessons
// already placed may be moved. False when cancelled; then nothing is filled.
bool ShowPKDeskForAutoPK(QWidget *owner, QList<TParket *> &parkets, bool &allowMovePlaced);
// Withdrawal of the placed lessons of a chosen scope.
bool ShowPKDeskForUndoPK(QWidget *owner, QList<TParket *> &parkets);

class TfmPKDesk : public QDialog {
public:
    // Direction 1 schedules, −1 withdraws.
    TfmPKDesk(QWidget *owner, TDR dr);
    ~TfmPKDesk() override;

    QList<TObject *> CheckedBans() const { return FCheckedBans; }
    TQArray<bool> QArrayChecked() const;
    // 0: placed and unplaced lessons; −1: unplaced only; 1 (withdrawal): placed only.
    TDR 再限于已排未排() const;
    // Scheduling only: the fault "TfmPKDesk.Get允许触动消极课子" for a withdrawal.
    bool 允许触动消极课子() const;

    QGroupBox *box;
    QListWidget *lv;
    QPushButton *btnDoCheckAllBans;
    QPushButton *BtnUnCheckAllBans;
    QCheckBox *ck正;
    QCheckBox *ck补;
    QCheckBox *ck早;
    QCheckBox *ck晚;
    QCheckBox *ck再限于剩余未排;
    QCheckBox *ck允许触动消极课子;
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    void lvItemChecked(QListWidgetItem *entry);
    void CheckAll(bool checked);
    void btnOKClick();

    TDR FDR;
    QList<TObject *> FCheckedBans;
};

} // namespace pk
