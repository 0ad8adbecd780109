#pragma once

// What the detail list of one of our file dialogs shows whole: every column
// that is not hidden lies inside the view, and the size, kind and date of
// every entry of the folder shown fit their columns (names are Qt's to
// shorten). Shared by the dialogs' own tests and the whole program's.

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QFileDialog>
#include <QHeaderView>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QTreeView>

#include <cmath>

// One line per fault; empty when everything shows whole.
inline QStringList fileListCuts(const QFileDialog &dialog)
{
    QStringList cuts;
    const QString where = QStringLiteral("file dialog \"%1\"").arg(dialog.windowTitle());
    const auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!tree || !tree->isVisibleTo(&dialog))
        return {where + QStringLiteral(": no detail list")};
    const QHeaderView *header = tree->header();
    const QAbstractItemModel *model = tree->model();
    const int view = tree->viewport()->width();
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        const int left = header->sectionViewportPosition(column);
        const int right = left + header->sectionSize(column);
        if (left < 0 || right > view)
            cuts << QStringLiteral("%1: column \"%2\" spans %3..%4 px of a view of %5")
                        .arg(where, title)
                        .arg(left)
                        .arg(right)
                        .arg(view);
        if (column == 0)
            continue;
        // A cell's text has the focus frame's margin and one pixel on each
        // side; Qt shortens a text whose width, to the fraction of a pixel,
        // exceeds its room.
        const int margins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
        for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row) {
            const QString text = model->index(row, column, tree->rootIndex()).data().toString();
            const int need = int(std::ceil(QFontMetricsF(tree->font()).horizontalAdvance(text))) + margins;
            if (need > header->sectionSize(column))
                cuts << QStringLiteral("%1: \"%2\" in column \"%3\" needs %4 px, has %5")
                            .arg(where, text, title)
                            .arg(need)
                            .arg(header->sectionSize(column));
        }
    }
    return cuts;
}

// The folder the dialog shows is listed with the kinds of its files (Qt
// reads them in the background).
inline bool fileListLoaded(const QFileDialog &dialog)
{
    const auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!tree)
        return false;
    const QAbstractItemModel *model = tree->model();
    const int rows = model->rowCount(tree->rootIndex());
    for (int row = 0; row < rows; ++row)
        if (model->index(row, 2, tree->rootIndex()).data().toString().isEmpty())
            return false;
    return rows > 0;
}
