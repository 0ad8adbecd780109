#pragma once

// The pool: every lesson not on the timetable (in the entity view only the
// master's) as a tile of its classes across and its periods down, packed
// first fit on a grid of 10 × 10-pixel units. Each grid row keeps its free
// units in column order and the pool keeps the rows that have any, so the
// search visits only rows with room; a removed tile's units are reused.
// Tiles are painted on one surface, only those in view.

#include <QAbstractScrollArea>
#include <QFont>
#include <QRect>
#include <QStringList>

#include <memory>
#include <vector>

namespace pk {

class TBan;
class TParket;
class TStudioForm;

namespace 候表 {

struct TPicAgent;

// A grid row: Y1 = 10 · Br; its units and, in ascending column order, the
// free ones.
struct TBrObj {
    int Br = 0;
    std::vector<TPicAgent *> Ges;
    std::vector<int> VacantGes;
    bool IsEmpty(int columns) const { return int(VacantGes.size()) == columns; }
};

// One tile: its place on the grid and what it shows.
struct TPicAgent {
    TParket *Parket = nullptr;
    int Br1 = 0, Br2 = 0, Bc1 = 0, Bc2 = 0;
    int X1() const { return 10 * Bc1; }
    int Y1() const { return 10 * Br1; }
    int Width() const { return 10 * (Bc2 - Bc1 + 1); }
    int Height() const { return 10 * (Br2 - Br1 + 1); }
    // Units it holds: a tile wider than the grid holds every column of its rows.
    int UnitColumns = 0;
    // The content: classes by ascending index, their names, and per row
    // (period) and column (class) the texts, one per week or one.
    QList<TBan *> ColHeadors;
    QStringList ColHeadTexts;
    QList<QList<QStringList>> CellsText;
    int RowCount = 0, ColCount = 0;
    int HoverRow = -1, HoverCol = -1; // 1-based
    bool Hovered = false;
    bool Selected = false;
};

// A class caption of a tile as it is painted: its text, its rectangle in the
// viewport and its font.
struct TTileCaption {
    QString Text;
    QRect Rect;
    QFont Font;
};

class TScrb final : public QAbstractScrollArea {
public:
    TScrb(TStudioForm *form, QWidget *parent);
    ~TScrb() override;

    void 图表构建();
    void 图表销毁();
    // A lesson that has just left the timetable gets its tile at once.
    void DoOnParketUnSettle(TParket *parket);
    // The tile of a lesson that went onto the timetable is freed.
    void RemoveTileOf(TParket *parket);

    int BrCount() const { return int(m_rows.size()); }
    int BcCount() const { return m_columns; }
    const std::vector<std::unique_ptr<TPicAgent>> &PicAgents() const { return m_agents; }
    TPicAgent *AgentOf(const TParket *parket) const;
    const std::vector<int> &VacantBrObjs() const { return m_vacantRows; }
    TPicAgent *AgentAt(QPoint viewportPos) const;
    // The tile's rectangle in the viewport.
    QRect TileRect(const TPicAgent *a) const;
    // The 1-based row and column of a tile cell under a point of the tile,
    // -1 in the head bands or outside.
    static void HoverCell(const TPicAgent *a, QPoint tilePos, int &row, int &col);
    // The height of a tile's head band, the frame line under it included:
    // the captions' line box in whole grid units.
    static int HeadHeight();
    // The grid rows a lesson's tile takes: the head band, then 30 pixels a period.
    static int TileRows(const TParket *parket);
    // The class captions across the tile's head band.
    QList<TTileCaption> Captions(const TPicAgent *a) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    TPicAgent *place(TParket *parket);
    void appendRow();
    void occupy(TPicAgent *a);
    void release(TPicAgent *a);
    bool blockFree(int r, int c, int rows, int cols) const;
    void fillContent(TPicAgent *a) const;
    void paintTile(QPainter &p, const TPicAgent *a) const;
    void updateRanges();
    void setHover(TPicAgent *a, int row, int col);

    TStudioForm *m_form;
    int m_columns = 0;
    std::vector<TBrObj> m_rows;
    std::vector<int> m_vacantRows;
    std::vector<std::unique_ptr<TPicAgent>> m_agents;
    QList<TPicAgent *> m_selection;
    TPicAgent *m_hover = nullptr;
    TPicAgent *m_pressed = nullptr;
};

} // namespace 候表
} // namespace pk
