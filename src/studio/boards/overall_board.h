#pragma once

// The overall board: one row per class, teacher or room and one column per
// period of every shown day, painted as one surface from the timetable
// cells. Only the cells in view are painted; a cell's content is read on
// first paint and kept until the timetable under it changes. The day and
// period heads above and the row heads at the left are their own widgets
// kept in step with the body's scroll bars.

#include "studio/boards/board_common.h"
#include "studio/boards/drag.h"

#include <QAbstractScrollArea>
#include <QWidget>

#include <memory>
#include <vector>

namespace pk {

class TStudioForm;

namespace 总表 {

class TScrbX;
class TScrbY;

// A row: Y1 = (PH + 1)·Br − 1, Y2 = (PH + 1)·(Br + 1) − 1.
struct TBrObj {
    int Br = 0;
    int Y1 = 0, Y2 = 0;
    const TObject *Mast = nullptr;
};

// A column per period of every shown day: X1 = (PW + 1)·Bc − 1.
struct TBcObj {
    int D = 0, H = 0, Bc = 0;
    int X1 = 0, X2 = 0;
};

// One row × working day-period: its place and what it shows.
struct TPicAgent {
    int Br = 0, Bc = 0;
    int D = 0, H = 0;
    int X1 = 0, Y1 = 0; // FX1, FY1
    bool Selected = false;
    boards::TCellContent Content;
};

class TScrb final : public QAbstractScrollArea, public boards::TDropBoard {
public:
    explicit TScrb(TStudioForm *form, QWidget *parent);
    ~TScrb() override;

    void 图表构建();
    void 图表销毁();
    // Reads every cell again from the timetable.
    void 图表内容Get();
    // Reads those (row, day, period) cells again.
    void 刷新指定区域(const QList<std::tuple<int, int, int>> &cells);

    void SelectAll();
    void SelectNone();
    void SelectionFix();
    void SelectionUnFix();
    void UnSettleSelection() {}

    int PW() const { return m_pw; }
    int PH() const { return m_ph; }
    const std::vector<TBrObj> &BrObjs() const { return m_rows; }
    const std::vector<TBcObj> &BcObjs() const { return m_cols; }
    TPicAgent *Agent(int br, int d, int h) const;
    QList<TPicAgent *> Selection() const;
    // The agent at a point of the viewport, nullptr over a gap or a rest period.
    TPicAgent *AgentAt(QPoint viewportPos) const;
    // The cell the pointer frames (nullptr: none).
    TPicAgent *Hover() const { return m_hover; }
    // Where an agent's cell lies in the viewport.
    QRect CellRect(const TPicAgent *agent) const;
    void SetHeads(TScrbX *x, TScrbY *y);

    // The drop board.
    QWidget *Surface() const override { return viewport(); }
    std::optional<boards::TCellRef> CellAt(QPoint surfacePos) const override;
    void ShowDropMap() override;
    void HideDropMap() override;
    void SetDragHover(void *pic) override;
    void RefreshEntities(const QList<const TObject *> &entities) override;

    // The context menu's highlight of an entity: the colour dialog is
    // replaceable (tests).
    static std::function<bool(QColor &)> &colourPicker();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void ensureContent(TPicAgent *a) const;
    void paintCell(QPainter &p, TPicAgent *a);
    void updateRanges();
    void select(TPicAgent *a, bool on);
    void repaintAgent(const TPicAgent *a);
    void fixSelection(bool fix);
    const TObject *mastOf(int br) const;

    TStudioForm *m_form;
    TDim m_dim = TDim::班;
    boards::TTextStyle m_style = boards::TTextStyle::简;
    int m_pw = 20, m_ph = 20, m_weeks = 1, m_hours = 0;
    std::vector<TBrObj> m_rows;
    std::vector<TBcObj> m_cols;
    std::vector<std::unique_ptr<TPicAgent>> m_agents;
    // [row · columns + column] → agent, nullptr at rest periods
    std::vector<TPicAgent *> m_grid;
    QList<TPicAgent *> m_selection;
    TPicAgent *m_hover = nullptr;
    TPicAgent *m_dragHover = nullptr;
    TPicAgent *CtrlPic1 = nullptr;
    TPicAgent *CtrlPic2 = nullptr;
    TScrbX *m_x = nullptr;
    TScrbY *m_y = nullptr;
};

// Day and period heads above the body.
class TScrbX final : public QWidget {
public:
    TScrbX(TStudioForm *form, QWidget *parent);
    void SetOffset(int x);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    TStudioForm *m_form;
    int m_offset = 0;
    int m_hoverDay = -1, m_hoverBc = -1;
};

// Row heads left of the body: the row entity's name.
class TScrbY final : public QWidget {
public:
    TScrbY(TStudioForm *form, QWidget *parent);
    void SetOffset(int y);
    int Offset() const { return m_offset; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int rowAt(int y) const;
    TStudioForm *m_form;
    int m_offset = 0;
    int m_hover = -1;
};

} // namespace 总表
} // namespace pk
