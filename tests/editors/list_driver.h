/*
 * Helpers that drive a TListEditor as a user would. OpenEditor must run first, since every other
 * helper dereferences editor. Cells and titles are found by field name through ColumnOf, and
 * clicks go to their centres with QTest. A helper that can open a menu returns the application's
 * active popup as a QMenu, or null when nothing opened. Choose then closes that menu and triggers
 * the chosen action, and messages records what the editor shows.
 */
#pragma once

// Drives a list editor as the user does: clicks on cells and titles, menu
// entries, the filter box; reads the grid's texts.

#include "editors/filter_edit.h"
#include "editors/list_editor.h"
#include "editors_test_support.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace pk::testing {

class ListEditorDriver : public ::testing::Test {
protected:
    void OpenEditor(std::unique_ptr<TListKind> kind)
    {
        // The kind moves into the editor; the editor has no parent widget and is shown so that
        // clicks and geometry work.
        editor = std::make_unique<TListEditor>(nullptr, std::move(kind));
        editor->show();
    }
    QModelIndex Cell(int row, const QString &field) const
    {
        // The row is passed through unchanged; the column comes from the editor's field-to-column
        // mapping.
        return editor->gd->model()->index(row, editor->ColumnOf(field));
    }
    QString Text(int row, const QString &field) const { return Cell(row, field).data().toString(); }
    // The row of an entity among the shown ones, -1 when hidden.
    int RowOf(TObject *item) const { return static_cast<int>(editor->ShownItems().indexOf(item)); }
    QString TextOf(TObject *item, const QString &field) const { return Text(RowOf(item), field); }
    // Makes column 0 of the row current, which the editor treats as selecting that entity.
    void Select(int row) { editor->gd->setCurrentIndex(editor->gd->model()->index(row, 0)); }
    // A left click on a data cell; the menu it opens, if any.
    QMenu *ClickCell(int row, const QString &field)
    {
        const QModelIndex i = Cell(row, field);
        // A plain left click with no modifiers at the centre of the cell's visual rectangle.
        QTest::mouseClick(editor->gd->viewport(), Qt::LeftButton, {}, editor->gd->visualRect(i).center());
        // qobject_cast yields null both when no popup is open and when the popup is not a QMenu.
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }
    QMenu *ClickCellOf(TObject *item, const QString &field) { return ClickCell(RowOf(item), field); }
    QMenu *ClickTitle(const QString &field)
    {
        QHeaderView *h = editor->gd->horizontalHeader();
        const int c = editor->ColumnOf(field);
        // Middle of the section horizontally and of the header vertically, in header viewport
        // coordinates.
        const QPoint at(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }
    // Returns the first action whose text matches exactly, or null. With duplicate captions only
    // the first is reachable, so RuntimeEntriesCarryTheirObjects collects its entries itself.
    static QAction *Action(QMenu *menu, const QString &caption)
    {
        for (QAction *a : menu->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }
    static QStringList Captions(const QMenu *menu)
    {
        QStringList r;
        for (const QAction *a : menu->actions())
            r.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        return r;
    }
    // Picks an entry of an open menu, as the user does.
    static void Choose(QMenu *menu, const QString &caption)
    {
        // A failed ASSERT returns from Choose only; the test goes on, with the failure recorded.
        ASSERT_NE(menu, nullptr) << "no menu opened";
        QAction *a = Action(menu, caption);
        ASSERT_NE(a, nullptr) << caption.toStdString();
        // Closed before triggering, so no popup is still open when the action runs, for instance
        // when it opens a modal dialog.
        menu->close();
        a->trigger();
    }
    QMenu *RightClickCell(int row, const QString &field)
    {
        const QPoint at = editor->gd->visualRect(Cell(row, field)).center();
        // A mouse-reason context menu event with local and global positions at the cell centre,
        // sent synchronously to the viewport.
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, editor->gd->viewport()->mapToGlobal(at));
        QApplication::sendEvent(editor->gd->viewport(), &e);
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }
    void TypeFilter(const QString &text) { TypeInto(editor->edFilter, text); }
    bool Reorderable() const
    {
        // Moving is possible only when new, up and down are all enabled; a filter or a group turns
        // this false.
        return editor->btnNew->isEnabled() && editor->btnUp->isEnabled() && editor->btnDown->isEnabled();
    }

    Messages messages;
    std::unique_ptr<TListEditor> editor;
};

} // namespace pk::testing
