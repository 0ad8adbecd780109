/*
 * Draws a read-only statistics table whose column titles may take two rows, and offers text
 * access, copying and searching over it. Rows live in a QStandardItemModel behind a
 * QSortFilterProxyModel. The view, Text, RowCount and FindNext therefore follow the current sort
 * order, while SetColumnValues writes in the order the rows were set. The header splits each title
 * at its first '|'. paintSection draws the lower part for each column, then paintEvent draws each
 * upper part once across a run of neighbouring shown columns. Copying and searching walk the
 * columns in their shown, left-to-right order and skip hidden ones.
 */
#include "reports/stats_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <map>

namespace pk::reports {

namespace {

// kFixedColour fills every header title box, in both rows; kAlternateColour is the background of
// every second data row.
const QColor kFixedColour(0xDF, 0xE8, 0xF9);
const QColor kAlternateColour(0xF0, 0xF3, 0xF4);

// Paints one header box: the fill, a border shrunk by one pixel on the right and bottom so it
// stays inside r, and the text centred. The pen is left black.
void paintTitle(QPainter *p, const QRect &r, const QString &text)
{
    p->fillRect(r, kFixedColour);
    p->setPen(QColor(0xA0, 0xA8, 0xB8));
    p->drawRect(r.adjusted(0, 0, -1, -1));
    p->setPen(Qt::black);
    p->drawText(r, Qt::AlignCenter, text);
}

} // namespace

// Columns can be clicked to sort and dragged to reorder. Because they can be reordered, paintEvent
// works in visual order rather than logical order.
TTwoRowHeader::TTwoRowHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setSortIndicatorShown(true);
}

// Upper gives the text before the first '|', or an empty string when there is none; Lower gives
// the rest, or the whole title. "课数|正" splits into "课数" and "正", and "教师" gives "" and "教师". An
// empty upper part is what makes a column draw its title over both rows.
QString TTwoRowHeader::Upper(const QString &title)
{
    const qsizetype bar = title.indexOf(u'|');
    return bar < 0 ? QString() : title.left(bar);
}

QString TTwoRowHeader::Lower(const QString &title)
{
    const qsizetype bar = title.indexOf(u'|');
    return bar < 0 ? title : title.mid(bar + 1);
}

QSize TTwoRowHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // Two rows, each the font's height plus six pixels of padding.
    s.setHeight(2 * (fontMetrics().height() + 6));
    return s;
}

void TTwoRowHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QString title = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    QString lower = Lower(title);
    // Only the lower row carries the sort arrow, so a shared upper title stays unchanged when one
    // of its columns is sorted.
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex)
        lower += sortIndicatorOrder() == Qt::AscendingOrder ? QStringLiteral(" ▲") : QStringLiteral(" ▼");
    QRect r = rect;
    // With an upper title the section keeps only its lower half; paintEvent fills the upper half
    // across the whole run.
    if (!Upper(title).isEmpty())
        r.setTop(rect.top() + rect.height() / 2);
    painter->save();
    paintTitle(painter, r, lower);
    painter->restore();
}

void TTwoRowHeader::paintEvent(QPaintEvent *event)
{
    // The base class draws the sections first, through paintSection, so the shared titles drawn
    // next lie on top of them.
    QHeaderView::paintEvent(event);
    if (!model())
        return;
    // The shared upper titles, once over each run of neighbouring columns.
    QPainter p(viewport());
    const int half = height() / 2;
    // runStart is the visual index of the first column in the current run, or -1 before any shown
    // column; runTitle is that run's upper title.
    int runStart = -1;
    QString runTitle;
    const auto flush = [&](int lastVisual) {
        // Runs without an upper title are skipped, since their sections already drew over both
        // rows.
        if (runStart < 0 || runTitle.isEmpty())
            return;
        // The box spans from the left edge of the run's first section to the right edge of its
        // last shown one.
        const int left = sectionViewportPosition(logicalIndex(runStart));
        const int right = sectionViewportPosition(logicalIndex(lastVisual)) + sectionSize(logicalIndex(lastVisual));
        paintTitle(&p, QRect(left, 0, right - left, half), runTitle);
    };
    int lastShown = -1;
    for (int v = 0; v < count(); ++v) {
        const int logical = logicalIndex(v);
        // Hidden columns neither break nor join a run, so shown neighbours on either side of a
        // hidden column share one box when their upper titles match.
        if (isSectionHidden(logical))
            continue;
        const QString upper = Upper(model()->headerData(logical, orientation()).toString());
        // A new run starts at the first shown column and whenever the upper title changes. With
        // shown columns 教师, 课数|正 and 课数|补, the run "" is skipped and "课数" is painted once over the
        // last two.
        if (upper != runTitle || runStart < 0) {
            flush(lastShown);
            runStart = v;
            runTitle = upper;
        }
        lastShown = v;
    }
    // Paints the final run, which no title change closed.
    flush(lastShown);
}

TStatsGrid::TStatsGrid(QWidget *parent) : QTableView(parent)
{
    m_model = new QStandardItemModel(this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    // Sorting goes through the proxy, so the item model keeps rows in the order they were set.
    setModel(m_proxy);
    setHorizontalHeader(new TTwoRowHeader(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setAlternatingRowColors(true);
    QPalette pal = palette();
    pal.setColor(QPalette::AlternateBase, kAlternateColour);
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setSortingEnabled(true);
    // No column starts sorted, so rows first show in the order given.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

void TStatsGrid::SetColumns(const QStringList &titles)
{
    m_model->setColumnCount(int(titles.size()));
    m_model->setHorizontalHeaderLabels(titles);
}

// Clears every row before appending, so each call replaces the whole table. Each value goes in as
// display data with its type kept, so the proxy compares doubles as numbers. Doubles are centred
// and everything else is left-aligned. A row shorter than the column count leaves its last cells
// empty.
void TStatsGrid::SetRows(const QList<QList<QVariant>> &rows)
{
    m_model->setRowCount(0);
    for (const QList<QVariant> &row : rows) {
        QList<QStandardItem *> items;
        for (const QVariant &v : row) {
            auto *item = new QStandardItem;
            item->setData(v, Qt::DisplayRole);
            item->setTextAlignment(v.typeId() == QMetaType::Double ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
            items.append(item);
        }
        m_model->appendRow(items);
    }
}

void TStatsGrid::SetColumnValues(int col, const QList<QVariant> &values)
{
    // Rows are matched in source-model order, not sorted order, and the loop stops at whichever
    // runs out first, the rows or the list. Cells without an item are skipped, and alignment stays
    // as SetRows set it.
    for (int r = 0; r < m_model->rowCount() && r < values.size(); ++r)
        if (QStandardItem *item = m_model->item(r, col))
            item->setData(values[r], Qt::DisplayRole);
}

int TStatsGrid::RowCount() const { return m_proxy->rowCount(); }
int TStatsGrid::ColumnCount() const { return m_proxy->columnCount(); }
// Reads the source model's header, so the title comes back whole, with its '|' if it has one.
QString TStatsGrid::Title(int col) const { return m_model->headerData(col, Qt::Horizontal).toString(); }

QString TStatsGrid::Text(int row, int col) const
{
    // The row is a row of the sorted view. Doubles go through FormatCount, so the text matches
    // what copying and searching see.
    const QVariant v = m_proxy->index(row, col).data(Qt::DisplayRole);
    return v.typeId() == QMetaType::Double ? FormatCount(v.toDouble()) : v.toString();
}

QStringList TStatsGrid::VisibleTitles() const
{
    QStringList r;
    for (int v = 0; v < horizontalHeader()->count(); ++v) {
        const int logical = horizontalHeader()->logicalIndex(v);
        if (!isColumnHidden(logical))
            r << Title(logical);
    }
    return r;
}

QString TStatsGrid::FormatCount(double value) { return QString::number(value, 'g', 6); }

QString TStatsGrid::SelectionText() const
{
    // Keyed by view row, then by visual column, so lines come out top to bottom and cells left to
    // right however the selection was made. Each line holds only that row's selected cells, so an
    // irregular selection gives lines of different lengths. No selection gives an empty string.
    std::map<int, std::map<int, QString>> cells;
    for (const QModelIndex &i : selectionModel()->selectedIndexes())
        if (!isColumnHidden(i.column()))
            cells[i.row()][horizontalHeader()->visualIndex(i.column())] = Text(i.row(), i.column());
    QStringList lines;
    for (const auto &[row, cols] : cells) {
        QStringList texts;
        for (const auto &[c, text] : cols)
            texts << text;
        lines << texts.join(u'\t');
    }
    return lines.join(u'\n');
}

bool TStatsGrid::FindNext(const QString &text)
{
    if (text.isEmpty())
        return false;
    QList<int> cols; // shown columns, left to right
    for (int v = 0; v < horizontalHeader()->count(); ++v)
        if (!isColumnHidden(horizontalHeader()->logicalIndex(v)))
            cols << horizontalHeader()->logicalIndex(v);
    // Cells are numbered row by row over the shown columns only; n is zero when there are no rows
    // or no shown columns.
    const int rows = RowCount(), n = rows * int(cols.size());
    if (n == 0)
        return false;
    const QModelIndex cur = currentIndex();
    int start = -1;
    // Without a current cell in a shown column, start stays -1 and the search begins at the first
    // cell.
    if (cur.isValid() && cols.contains(cur.column()))
        start = cur.row() * int(cols.size()) + int(cols.indexOf(cur.column()));
    // Checks every cell once, starting just after the current one and ending with the current one
    // itself. With 3 rows, 2 shown columns and the current cell at row 1, second column, start is
    // 3 and the order is 4, 5, 0, 1, 2, 3.
    for (int k = 1; k <= n; ++k) {
        const int at = (start + k) % n;
        const int r = at / int(cols.size()), c = cols[at % cols.size()];
        // Matches case-insensitively against the shown text, so numbers are found as formatted.
        if (Text(r, c).contains(text, Qt::CaseInsensitive)) {
            setCurrentIndex(m_proxy->index(r, c));
            return true;
        }
    }
    return false;
}

void TStatsGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(SelectionText());
        return;
    }
    // The Find key sequence always asks for the text. F3 repeats the last search without asking,
    // but only once there has been one; before that, F3 falls through to the view.
    if (event->matches(QKeySequence::Find) || (event->key() == Qt::Key_F3 && !m_lastFind.isEmpty())) {
        bool ok = true;
        if (event->key() != Qt::Key_F3)
            m_lastFind = QInputDialog::getText(this, QStringLiteral("查找"), QStringLiteral("查找内容："),
                                               QLineEdit::Normal, m_lastFind, &ok);
        // A cancelled dialog leaves ok false, so no search runs and no message shows.
        if (ok && !FindNext(m_lastFind))
            QMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("没有找到“%1”。").arg(m_lastFind));
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace pk::reports
