#pragma once

// The teacher queries: free or busy teachers at chosen times, the lesson
// statistics in five groupings, and the per-day and per-period
// distributions. Each reads the current task and changes nothing.

#include "app/widgets/day_period_picker.h"
#include "reports/output/teacher_counts.h"

#include <QDialog>

#include <memory>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QToolButton;

namespace pk {

class TInst;

namespace reports {

class TStatsGrid;

// Cell sizes of the statistics windows' picker for a panel of the given size.
struct TPickerSizes {
    int XDayWidthDiv2 = 0, XDayWidth = 0, YHourHeight = 0;
};
TPickerSizes FreeBusyPickerSizes(int panelWidth, int panelHeight, int days, int hours);
TPickerSizes StatsPickerSizes(int panelWidth, int panelHeight, int days, int hours);

// A picker whose working cells are painted week by week: the left half for
// the odd week and the right half for the even week of a two-week cycle.
class TWeekHalvesPicker : public TDayPeriodPicker {
public:
    explicit TWeekHalvesPicker(QWidget *parent = nullptr) : TDayPeriodPicker(parent) {}
    int Weeks = 1;
    std::function<bool(int w, int d, int h)> WeekMarked;
    std::function<bool(int d, int h)> Working;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class Tfm空课有课教师查询 : public QDialog {
public:
    Tfm空课有课教师查询(QWidget *owner, bool busy);
    ~Tfm空课有课教师查询() override;

    TFreeBusyQuery &Query() { return *m_query; }
    TWeekHalvesPicker *Picker() const { return m_picker; }
    QListWidget *Coursubs() const { return lvCoursubs; }
    QListWidget *Results() const { return lvResults; }
    QLabel *Topic() const { return lbTopic; }
    QMenu *Menu() const { return pm; }
    QStringList ResultNames() const;
    void RefreshResults();
    // The pop-up menu's commands on a cell.
    void MenuCommand(int d, int h, int command);

private:
    void marksChanged();

    const TInst &m_inst;
    std::unique_ptr<TFreeBusyQuery> m_query;
    QLabel *lbTopic = nullptr;
    QListWidget *lvCoursubs = nullptr;
    QListWidget *lvResults = nullptr;
    TWeekHalvesPicker *m_picker = nullptr;
    QMenu *pm = nullptr;
    int m_menuD = -1, m_menuH = -1;
};

class Tfm教师课时统计 : public QDialog {
public:
    explicit Tfm教师课时统计(QWidget *owner);

    TDayPeriodPicker *Picker() const { return m_picker; }
    QListWidget *Coursubs() const { return lvCoursubs; }
    TStatsGrid *Grid() const { return gd; }
    QPushButton *Button(const QString &caption) const;
    void ToggleMark(int d, int h);
    void RecountTeacherStats();
    TSTATSMode Mode() const { return FSTATSMode; }
    void SetMode(TSTATSMode mode)
    {
        FSTATSMode = mode;
        RecountTeacherStats();
    }

private:
    const TInst &m_inst;
    QList<TCoursub *> FRestrictedCourubs;
    QList<TDHour *> F检测DHours;
    QVector<bool> FDAHArray_是否检测;
    TSTATSMode FSTATSMode = TSTATSMode::sm总体;
    QListWidget *lvCoursubs = nullptr;
    TDayPeriodPicker *m_picker = nullptr;
    TStatsGrid *gd = nullptr;
};

// The per-day (periods false) and per-period (periods true) distributions.
class TDistributionWindow : public QDialog {
public:
    TDistributionWindow(QWidget *owner, bool periods);

    TStatsGrid *Grid() const { return gd; }
    QToolButton *KindButton(QType q) const { return m_kindButtons[q]; }
    // Rebinds the count columns to a kind's counters; nothing is recounted.
    void ShowKind(QType q);

private:
    bool m_periods;
    QList<TDayDistributionRow> m_days;
    QList<TPeriodDistributionRow> m_hours;
    TStatsGrid *gd = nullptr;
    TQArray<QToolButton *> m_kindButtons{};
};

} // namespace reports

void ShowTeacherFreeBusyQuery(QWidget *owner, bool busy);
void ShowTeacherLessonStats(QWidget *owner);
void ShowTeacherDayDistribution(QWidget *owner);
void ShowTeacherPeriodDistribution(QWidget *owner);

} // namespace pk
