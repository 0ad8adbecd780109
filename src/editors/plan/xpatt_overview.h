#pragma once

#include "core/enums.h"
#include "editors/plan/pic_packing.h"

#include <QDialog>
#include <QList>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <memory>

class QMenu;
class QPushButton;

namespace pk {

class TBan;
class TPatt;
class TXPattScrb;

// One combination's picture: its classes as columns, its period positions
// as rows, the courses in the cells, and its number of lessons below.
class TXPattPic : public QWidget {
public:
    TXPattPic(TXPattScrb *scrb, int agent, TPatt *patt);

    // What the picture draws, as it draws it: the class names, the cell
    // texts row by row, "份数待定" without lessons, and "×" with the count.
    QStringList Captions() const;
    TPatt *Patt() const { return FPatt; }
    int Agent() const { return FAgent; }

    bool FCursorEntered = false;
    bool FSelected = false;
    QList<TBan *> FColHeadors;
    QStringList FColHeadTexts;
    // [position][class]: one text, or the odd- and the even-week texts.
    QList<QList<QStringList>> FCells_Text;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    TXPattScrb *FScrb;
    int FAgent;
    TPatt *FPatt;
};

// The scroll box of pictures, packed on the square grid; a picture is made
// only once its area comes into view.
class TXPattScrb : public QScrollArea {
public:
    TXPattScrb(QWidget *parent, QMenu *pmPic);
    ~TXPattScrb() override;

    void 图表构建();
    void 图表销毁();
    // Places one combination and answers its agent.
    int PlacePattAgent(TPatt *patt);
    // Frees the agent, its picture and the marks on its squares.
    void FreeAgent(int agent);
    void CreateVisiblePics();
    TXPattPic *CreatePic(int agent);

    const TPicPacking &Packing() const { return *FPacking; }
    TXPattPic *PicOf(const TPatt *patt) const;
    int AgentOf(const TPatt *patt) const;
    QList<TXPattPic *> Pics() const;
    const QList<TXPattPic *> &Selection() const { return FSelection; }
    void PicClicked(TXPattPic *pic, bool ctrl);
    void ClearSelection();
    QWidget *Inner() const { return FInner; }
    QMenu *FpmPic;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<TPicPacking> FPacking;
    std::map<int, TPatt *> FPicAgents;
    std::map<int, TXPattPic *> FPics;
    QList<TXPattPic *> FSelection;
    QWidget *FInner;
};

class TFMXPatts : public QDialog {
public:
    explicit TFMXPatts(QWidget *owner);

    void NewClick(QType q);
    void DefineClick();
    void IncClick();
    void DecClick();
    void DelClick();

    TXPattScrb *FScrb;
    QPushButton *btnNew;
    QMenu *pmNew;
    QPushButton *btnDefine;
    QPushButton *btnInc;
    QPushButton *btnDec;
    QPushButton *btnDel;
    QPushButton *btnClose;
    QMenu *pmPic;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void pmNewPopup();
    bool OneSelected(TXPattPic *&pic) const;
    bool FBuilt = false;
};

void ShowXPatts(QWidget *owner);

} // namespace pk
