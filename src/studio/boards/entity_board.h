#pragma once

// The entity board: one class's, teacher's or room's week filling the board
// area, days across and periods down, painted as one surface; its day and
// period heads; and at its right the strip of mini week tables of related
// entities, replaced during a drag by an enlarged week of the grabbed
// lesson's first teacher or class.

#include "core/generic_records.h"
#include "studio/boards/board_common.h"
#include "studio/boards/drag.h"
#include "model/lessons/cells.h"

#include <QAbstractScrollArea>
#include <QWidget>

#include <memory>
#include <vector>

namespace pk {

class TStudioForm;

namespace 分表 {

// One working day-period of a shown day.
struct TPic {
    int D = 0, H = 0;
    QRect Rect; // in body coordinates
    bool Selected = false;
    boards::TCellContent Content;
};

class TScrb final : public QWidget, public boards::TDropBoard {
public:
    TScrb(TStudioForm *form, QWidget *parent);

    void 图表构建();
    void 图表销毁();
    void 图表内容Get();
    void 刷新指定区域(const QList<QPoint> &dayPeriods);

    void SelectAll();
    void SelectNone();
    void SelectionFix();
    void SelectionUnFix();
    void UnSettleSelection() {}

    const TObject *Mast() const { return m_mast; }
    TPic *Pic(int d, int h) const;
    const std::vector<std::unique_ptr<TPic>> &Pics() const { return m_pics; }
    QList<TPic *> Selection() const { return m_selection; }
    TPic *PicAt(QPoint pos) const;
    // The cell the pointer frames (nullptr: none).
    TPic *Hover() const { return m_hover; }

    QWidget *Surface() const override { return const_cast<TScrb *>(this); }
    std::optional<boards::TCellRef> CellAt(QPoint surfacePos) const override;
    void ShowDropMap() override;
    void HideDropMap() override;
    void SetDragHover(void *pic) override;
    void RefreshEntities(const QList<const TObject *> &entities) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void ensureContent(TPic *pic) const;
    void paintPic(QPainter &p, TPic *pic);
    void select(TPic *pic, bool on);
    void fixSelection(bool fix);

    TStudioForm *m_form;
    const TObject *m_mast = nullptr;
    TDim m_dim = TDim::班;
    int m_weeks = 1;
    std::vector<std::unique_ptr<TPic>> m_pics;
    std::vector<TPic *> m_grid; // [d · periods + h]
    int m_hours = 0;
    QList<TPic *> m_selection;
    TPic *m_hover = nullptr;
    TPic *m_dragHover = nullptr;
};

// Day heads above the body, period heads at its left.
class TScrbX final : public QWidget {
public:
    TScrbX(TStudioForm *form, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TStudioForm *m_form;
};

class TScrbY final : public QWidget {
public:
    TScrbY(TStudioForm *form, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TStudioForm *m_form;
};

// One mini week table of a related entity (nullptr: a blank table).
struct TPicAssistMN {
    const TObject *Kith = nullptr;
    int Br = 0, Bc = 0;
    QRect Rect; // in strip coordinates
    QString HeadText;
    // [d · periods + h]: the texts, one when the weeks agree
    std::vector<QStringList> DAHAText;
    bool Hovered = false;
};

class TPicAssistZQ;

// The strip of mini tables.
class TScrbAssist final : public QAbstractScrollArea {
public:
    TScrbAssist(TStudioForm *form, QWidget *parent);
    ~TScrbAssist() override;

    void 迷你图表构建();
    void 迷你图表销毁();
    void 迷你图表内容Get();
    void try增强大图构建On分表PicDragStart(const TObject *mast, int d, int h);
    void try增强大图销毁On分表PicDragEnd();

    int FPicMNWidth() const;
    int FPicMNHeight() const;
    const std::vector<std::unique_ptr<TPicAssistMN>> &Tables() const { return m_tables; }
    TPicAssistZQ *Enlarged() const { return m_zq; }
    TPicAssistMN *TableAt(QPoint viewportPos) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void fill(TPicAssistMN &t) const;
    void paintTable(QPainter &p, const TPicAssistMN &t, QPoint at) const;
    void updateRange();
    QRect enlargedRect() const;

    TStudioForm *m_form;
    std::vector<std::unique_ptr<TPicAssistMN>> m_tables;
    QList<TObject *> m_kithZQs;
    TPicAssistZQ *m_zq = nullptr;
};

// The enlarged week of one entity, a snapshot taken at drag start.
class TPicAssistZQ final : public QWidget {
public:
    // w: the view's width, its day slots spread over it.
    TPicAssistZQ(TStudioForm *form, const TObject *kith, int d, int h, int w, QWidget *parent);
    const TObject *Kith() const { return m_kith; }
    // The cell of a day-period in the view's coordinates.
    QRect CellRect(int d, int h) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TStudioForm *m_form;
    const TObject *m_kith;
    int m_d, m_h;
    std::vector<TLeftWidth> m_days; // per shown day
    std::vector<TTopHeight> m_hours;
    QString m_head;
    std::vector<TPicText> m_texts; // [d · periods + h]
};

} // namespace 分表
} // namespace pk
