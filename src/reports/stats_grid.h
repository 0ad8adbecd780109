#pragma once

// The read-only grid of the teacher statistics windows: titles in two rows
// (columns sharing an upper title such as "课数" show it once across them),
// alternate row colours, sortable columns, and rectangular selections copied
// as tab-separated text.

#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <QVariant>

class QStandardItemModel;
class QSortFilterProxyModel;

namespace pk::reports {

class TTwoRowHeader : public QHeaderView {
public:
    explicit TTwoRowHeader(QWidget *parent = nullptr);
    // "upper|lower" for a two-row title; a plain title takes both rows.
    static QString Upper(const QString &title);
    static QString Lower(const QString &title);

protected:
    QSize sizeHint() const override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent *event) override;
};

class TStatsGrid : public QTableView {
public:
    explicit TStatsGrid(QWidget *parent = nullptr);

    void SetColumns(const QStringList &titles);
    // Replaces every row; numbers sort as numbers.
    void SetRows(const QList<QList<QVariant>> &rows);
    // Replaces one column's values, row by row in the order they were set.
    void SetColumnValues(int col, const QList<QVariant> &values);

    int RowCount() const;
    int ColumnCount() const;
    QString Title(int col) const;
    // The text shown at a row and column, in the current sort order.
    QString Text(int row, int col) const;
    // The visible columns' titles, left to right.
    QStringList VisibleTitles() const;
    // The selected cells as tab-separated lines (what Ctrl+C copies).
    QString SelectionText() const;

    // Moves to the next shown cell after the current one whose text holds
    // `text`, wrapping round; false when no cell holds it. Ctrl+F asks for it.
    bool FindNext(const QString &text);

    static QString FormatCount(double value);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QStandardItemModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QString m_lastFind;
};

} // namespace pk::reports
