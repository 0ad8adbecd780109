#pragma once

#include "constraints/range_requirement.h"
#include "core/calen_arrays.h"

#include <QDialog>

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace pk {

class TDayPeriodPicker;

// The editor of one time-range requirement: its members, its counted
// courses, its gate, its lesson kind (class and run requirements) and its
// range on a day × period picker. Every change goes to the requirement at
// once through its operations and redraws the requirement's tile; the
// editor asks an operation only for a real change, as the operations raise
// on an unchanged value.
class TfmRangeRequirement : public QDialog {
public:
    TfmRangeRequirement(QWidget *owner, std::unique_ptr<TRangeRequirementAccess> access,
                        const TRangeRequirementTexts &texts, std::function<void()> repaintTile);
    ~TfmRangeRequirement() override;

    TRangeRequirementAccess &Access() const { return *FAccess; }
    int DayWidth = 0;

    QColor CellColour(int d, int h) const;
    // Whether the cell belongs to the requirement's kind and is working:
    // only those change.
    bool Editable(int d, int h) const;

    void edMembersDblClick();
    void btnClearMembersClick();
    void rd科目不限Click();
    void rd科目限定Click();
    void edCoursesDblClick();
    void btnClearCoursesClick();
    void edRGDblClick();
    void btnClearRGClick();
    void QBtnClick(QType q);
    void CellClick(int d, int h);
    void DayHeadDoubleClick(int d);
    void HourHeadDoubleClick(int h);
    void btnSelectAllClick();
    void btnClearAllClick();

    QLabel *Label1;
    QLabel *lbLLL = nullptr;
    QGroupBox *RzGroupBox1;
    QLineEdit *edMembers;
    QToolButton *btnMembers;
    QPushButton *btnClearMembers;
    QGroupBox *RzGroupBox4;
    QRadioButton *rd科目不限;
    QRadioButton *rd科目限定;
    QLineEdit *edCourses;
    QToolButton *btnCourses;
    QPushButton *btnClearCourses;
    QGroupBox *RzGroupBox2;
    QLineEdit *edRG;
    QToolButton *btnRG;
    QPushButton *btnClearRG;
    QGroupBox *RzGroupBox3;
    QWidget *plScrb;
    TDayPeriodPicker *FScrb;
    // The lesson-kind buttons, by kind; none for a requirement without kind.
    TQArray<QToolButton *> FQBtns{};
    QPushButton *btnSelectAll;
    QPushButton *btnClearAll;
    QPushButton *btnClose;

private:
    bool InRange(int d, int h) const;
    // Inverts the cell; only for an editable one.
    void Invert(int d, int h);
    void ShowMembers();
    void ShowCourses();
    void ShowCourseMode();
    void ShowGate();
    void ShowKind();
    void RepaintTile();

    std::unique_ptr<TRangeRequirementAccess> FAccess;
    TRangeRequirementTexts FTexts;
    std::function<void()> FRepaintTile;
    int FWeeks = 1;
};

} // namespace pk
