#pragma once

#include "core/weekly.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace pk {

class TBan;
class TCmx;
class TCourse;
class TElem;
class TRes;

// The teaching-plan editor's three small dialogs. Only the exclusion dialog
// changes the model; the other two hand their values back.

// A count over the week cycle: one number, or an odd-week and an even-week
// number. Each week's number stays within 0 .. maxPerWeek, so no week asks
// for more lessons than it has periods. On OK value becomes the entered one.
bool ShowWInt(QWidget *owner, const QString &topic, int maxPerWeek, TWTASInt &value);
// A new room need of the element: a room it does not need yet and how many
// units it takes (1 .. 9999; proposed: one per class of the element).
bool ShowElemResNeedNew(QWidget *owner, TElem *elem, TRes *&res, qint16 &num);
// A new number of units for a room the element needs.
bool ShowElemResNeedEdit(QWidget *owner, TElem *elem, TRes *res, qint16 &num);
// Makes the course of the class exclusive with another of its courses; on
// OK answers the new exclusion and the other course.
bool ShowCmxAdd(QWidget *owner, TBan *ban, TCourse *course, TCmx *&cmx, TCourse *&otherCourse);

class TfmWInt : public QDialog {
public:
    TfmWInt(QWidget *owner, const QString &topic, int maxPerWeek, const TWTASInt &value);
    TWTASInt GetWTASInt() const;

    int FWNUM;
    QGroupBox *gbTopic;
    QSpinBox *ed;
    QLabel *lb单;
    QLabel *lb双;
    QSpinBox *ed单;
    QSpinBox *ed双;
    QPushButton *BtnOk;
    QPushButton *BtnCancel;
};

class TfmElemResNeed : public QDialog {
public:
    // res null: a new need.
    TfmElemResNeed(QWidget *owner, TElem *elem, TRes *res);
    // The room named in the field, nullptr when it names none.
    TRes *GetRes() const;
    int GetNum() const;
    // The room picker, as a double click on the field opens it.
    void edResClick();

    TElem *FElem;
    QLabel *lbTopic;
    QLineEdit *edRes;
    QPushButton *btnRes;
    QSpinBox *edNum;
    QPushButton *BtnOk;
    QPushButton *BtnCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BtnOkClick();
};

class TfmCmxAdd : public QDialog {
public:
    TfmCmxAdd(QWidget *owner, TBan *ban, TCourse *course);
    TCourse *GetCourse() const;
    // 1, 2 or 3; 0 while no way is chosen.
    int GetInt123() const;
    // EType Y (1) or R (2).
    int GetYR() const;

    QList<TCourse *> F候选科目;
    QComboBox *edCourse;
    QRadioButton *rd1;
    QRadioButton *rd2;
    QRadioButton *rd3;
    QCheckBox *ckR;
    QPushButton *BtnOk;
    QPushButton *BtnCancel;

private:
    void BtnOkClick();
};

} // namespace pk
