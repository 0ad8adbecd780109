#pragma once

#include "core/generic_records.h"

#include <QDialog>
#include <QWidget>
#include <vector>

class QLineEdit;
class QComboBox;

namespace pk {

class TCalen;

// Where the week grid draws its headers and cells for a grid of width W and
// height H with D days and N periods: period headers 20 pixels wide at the
// left, day headers 30 pixels high at the top, the rest shared evenly.
struct TWeekGridLayout {
    std::vector<TLeftWidth> days;  // day columns from x = 20
    std::vector<TLeftWidth> hours; // period rows from y = 30 (Left = top, Width = height)
};
TWeekGridLayout WeekGridLayout(int width, int height, int days, int hours);

// The whole school's week grid of the current task: every day-period in the
// colour of its lesson kind, rest periods silver with "公休".
class TInstWeekGrid : public QWidget {
public:
    explicit TInstWeekGrid(QWidget *parent = nullptr);

    TWeekGridLayout Layout() const;
    // The picture under the mouse: (day, period), -1 for a header.
    QPoint Hovered() const { return m_hovered; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRect hoveredRect() const;

    QPoint m_hovered{-2, -2};
};

// "任务基本信息": the current task's basic settings, read only.
class TfmInstSetting : public QDialog {
public:
    explicit TfmInstSetting(QWidget *owner);

    // The value shown beside a label ("任务名称", "排课周期", …).
    QString Field(const QString &label) const;
    TInstWeekGrid *Grid() const { return m_grid; }

private:
    TInstWeekGrid *m_grid;
};

void ShowInstSetting(QWidget *owner);

} // namespace pk
