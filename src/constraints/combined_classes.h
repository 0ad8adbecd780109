#pragma once

#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace pk {

class TCourse;
class TElem;

// 合班课: the task's combined classes, one row per combined element in the
// task's order. A new one merges the single-class elements of chosen classes
// for one course; deleting one splits it back. Every change goes to the
// model at once.
class TFM合班课 : public QDialog {
public:
    explicit TFM合班课(QWidget *owner);

    // The element a row stands for.
    static TElem *ElemOf(const QTreeWidgetItem *row);
    // The rows' elements, in list order.
    QList<TElem *> ListedElems() const;

    // Merges classes of the course that the user chooses.
    void NewForCourse(TCourse *course);
    void btnDelClick();

    QLabel *RzLabel4;
    QTreeWidget *lv;
    QPushButton *btnNew;
    QMenu *pmNew;
    QPushButton *btnDel;
    QPushButton *RzBitBtn3;

private:
    QTreeWidgetItem *AddRow(TElem *elem);
};

void ShowCombinedClasses(QWidget *owner);

} // namespace pk
