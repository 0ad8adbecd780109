#pragma once

#include "core/enums.h"

#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QMenu;
class QPushButton;

namespace pk {

class TBan;
class TElem;
class TPatt;
struct TElean;
class TVMBox;

// A small owner-drawn block of the combination matrix: a fill, one centred
// line of text, a blue frame under the mouse, a navy one when selected.
class TVMBlock : public QWidget {
public:
    TVMBlock(TVMBox *box, QWidget *parent);
    void SetCursorEntered(bool on);
    void SetSelected(bool on);
    void SetLook(const QColor &ground, const QString &text);
    const QString &Text() const { return FText; }
    const QColor &GroundColor() const { return FGroundColor; }
    // The remove mark: a bold "×" at the block's top edge while the block
    // holds something.
    void AddBtnX(std::function<void()> onClick);
    void RemoveBtnX();
    QLabel *FBtnX = nullptr;

    bool FCursorEntered = false;
    bool FSelected = false;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;

    TVMBox *FBox;
    QColor FGroundColor;
    QString FText;
};

// A class column's head.
class TVMHead : public TVMBlock {
public:
    TVMHead(TVMBox *box, QWidget *parent, int headIndex);
    void SetObject(TBan *ban);
    int FHeadIndex;
    TBan *FObject = nullptr;
};

// One period position × class column × week cell.
class TVMCell : public TVMBlock {
public:
    TVMCell(TVMBox *box, QWidget *parent, int week, int headIndex, int hourIndex, TVMHead *head);
    void SetElem(TElem *elem);
    // Recoloured from its column's class and its element.
    void Recolour();
    TVMHead *FVMHead;
    int FHourIndex;
    int FWeek;
    int FRow;
    TElem *FElem = nullptr;
    TElean *FElean = nullptr;
};

// The matrix: one column per class (one sub-column per week), one row per
// period position, and always one empty column at the end.
class TVMBox : public QScrollArea {
public:
    TVMBox(QWidget *parent, QMenu *cellPopupMenu, QMenu *headPopupMenu, QList<TElean *> &eleans);

    int HeadCount() const { return int(FArrayVMHeads.size()); }
    int Rows() const { return FRows; }
    int Weeks() const { return FWeeks; }
    TVMHead *Head(int h) const { return FArrayVMHeads.at(std::size_t(h)); }
    TVMCell *Cell(int r, int h, int w) const;
    TVMHead *HeadOf(TBan *ban) const { return FStations_VMHead.value(ban, nullptr); }

    // The user's steps.
    void SetHeadBan(TVMHead *head, TBan *ban);
    void RemoveHeadBan(TVMHead *head);
    // False, with the reason told, when the element cannot be shown there.
    bool ChooseCourse(TVMCell *cell, TElem *elem);
    void ClearCell(TVMCell *cell);
    void LoadView();

    // The block whose menu is open.
    TVMBlock *FMenuBlock = nullptr;
    void BlockPressed(TVMBlock *block, const QPoint &globalPos);

private:
    void AddColumn();
    void Place();
    void PutElem(TElean *elean, TElem *elem);

    QList<TElean *> &FEleans;
    std::vector<TVMHead *> FArrayVMHeads;
    // [position][head][week]
    std::vector<std::vector<std::vector<TVMCell *>>> FArrayVMCells;
    QHash<TBan *, TVMHead *> FStations_VMHead;
    QMenu *FHeadPopupMenu;
    QMenu *FCellPopupMenu;
    QWidget *FInner;
    int FRows;
    int FWeeks;
};

enum class TDataOperateState : quint8 { dosNew, dosEdit, dosBrowse, dosNone };

class TFMXPatt : public QDialog {
public:
    static TFMXPatt *CreateAsNew(QWidget *owner, QType q);
    static TFMXPatt *CreateAsBrowse(QWidget *owner, TPatt *patt);
    ~TFMXPatt() override;

    void btnOKClick();

    QType FQ;
    QList<TElean *> FEleans;
    TPatt *FPatt = nullptr;
    TDataOperateState FDOS = TDataOperateState::dosNone;
    TVMBox *FVMBox;
    QLabel *lbQ;
    QWidget *plView;
    QMenu *pmHead;
    QMenu *pmCell;
    QPushButton *btnOK;
    QPushButton *BtnCancel;
    QPushButton *btnClose;

private:
    TFMXPatt(QWidget *owner, QType q);
    void pmHeadPopup();
    void pmCellPopup();
};

// The dialog in new mode for lesson kind q; on OK the new combination.
bool NewXPatt(QWidget *owner, QType q, TPatt *&patt);
// The combination, read-only.
void BrowseXPatt(QWidget *owner, TPatt *patt);

} // namespace pk
