#pragma once

#include "core/enums.h"
#include "core/errors.h"

#include <QChar>
#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace pk {

// Five small modal dialogs that ask for one value each. Every entry routine
// returns true only when the user confirmed, and only then writes its in-out
// arguments. None of them touches the model: the caller applies the value.

// A caller's check of a typed text: true accepts it; false refuses it with
// err saying why.
using TFuncCheckStr = std::function<bool(const QString &S, TError2 &err)>;

// A line of text. OK stays disabled while the edit is empty unless allowEmpty.
// A non-null passwordChar hides what is typed; the dialog keeps nothing of it
// once the call returns.
bool ShowStringForm(QWidget *owner, const QString &caption, QString &text, bool allowEmpty,
                    QChar passwordChar = QChar());
// A line of text that check must accept before the dialog closes; a refusal
// is shown and the dialog stays open with the text as typed. A null check
// accepts everything.
bool ShowString(QWidget *owner, const QString &caption, QString &text, const TFuncCheckStr &check);
// A quick code and its automatic flag; the code comes back upper-cased.
bool ShowKJM(QWidget *owner, const QString &name, QString &kjm, bool &kjmAuto);
// A whole number from min to max (both within 0 .. 65535).
bool ShowNumGet(QWidget *owner, const QString &topic, int min, int max, int &value);
// A priority grade, moved one level at a time within ±TfmDGGet::MaxLevels.
bool ShowDGGet(QWidget *owner, const QString &topic, DGType &dg);

// The dialogs behind the routines; tests drive them directly.

// The two text dialogs' common window: an edit, OK and Cancel.
class TTextDialog : public QDialog {
public:
    QString Text() const;

    QLineEdit *Edit1;
    QPushButton *btn_ok;
    QPushButton *btn_Cancel;

protected:
    TTextDialog(QWidget *owner, const QString &caption, const QString &text);
    void showEvent(QShowEvent *e) override;
};

class TStringForm : public TTextDialog {
public:
    TStringForm(QWidget *owner, const QString &caption, const QString &text, bool allowEmpty, QChar passwordChar);
    ~TStringForm() override;
    // Empties the edit, its undo history included.
    void Wipe();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool FAllowEmpty;
};

class TfmString : public TTextDialog {
public:
    TfmString(QWidget *owner, const QString &caption, const QString &text, TFuncCheckStr check);

private:
    void btn_okClick();
    TFuncCheckStr FFuncCheckStr;
};

class TFMKJM : public QDialog {
public:
    TFMKJM(QWidget *owner, const QString &name, const QString &kjm, bool kjmAuto);
    // The code as typed, upper-cased.
    QString KJM() const;
    bool KJMAuto() const;

    QLineEdit *edKJM;
    QCheckBox *ckAuto;
    QPushButton *BtnOk;
    QPushButton *BtnCancel;

private:
    void ckAutoClick();
    QString FName;
};

class TfmNumGet : public QDialog {
public:
    TfmNumGet(QWidget *owner, const QString &topic, int min, int max, int value);
    int Value() const;

    QGroupBox *RzGroupBox1;
    QSpinBox *edWord;
    QPushButton *BtnOk;
    QPushButton *BtnCancel;
};

class TfmDGGet : public QDialog {
public:
    // 2^n is the grade's weight in the engine; past a few dozen levels it
    // overflows a float, and far before that one entity would swamp the rest.
    static constexpr int MaxLevels = 10;

    TfmDGGet(QWidget *owner, const QString &topic, const DGType &initValue);
    const DGType &DG() const { return FDG; }

    QGroupBox *RzGroupBox1;
    QLineEdit *ed;
    QPushButton *btnUp;
    QPushButton *btnDown;
    QPushButton *BtnOk;
    QPushButton *BtnCancel;

private:
    void btnUpClick();
    void btnDownClick();
    void ShowGrade();
    DGType FDG;
};

} // namespace pk
