#pragma once

#include "core/enums.h"
#include "editors/pick_items.h"

#include <QDialog>
#include <QList>
#include <QString>

class QGroupBox;
class QHBoxLayout;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace pk {

class TFilterEdit;
class TObject;

// The multi-choice picker: the user ticks a set of objects of one kind
// (courses, subdivisions, class groups, classes, teacher groups, teachers,
// rooms), optionally between a minimum and a maximum count (0: no limit).
// On OK items becomes the chosen objects in listing order, those the filter
// hides included. It changes nothing in the model.
bool ShowCBTRSelects(QWidget *owner, const QString &topic, TDim dim, TFormKind kind, TObject *统组,
                     int selCountMin, int selCountMax, const QList<TObject *> &排除项, QList<TObject *> &items);
// The same list, read-only, with items ticked.
void ShowCBTRSelectsViewOnly(QWidget *owner, const QString &topic, TDim dim, TFormKind kind, TObject *统组,
                             const QList<TObject *> &items);
// The single-choice picker: exactly one object, or false and chosen untouched.
// preselected (the present choice, when listed) opens chosen.
bool ShowCBTRSelect1(QWidget *owner, const QString &topic, TDim dim, TFormKind kind, TObject *统组,
                     const QList<TObject *> &排除项, TObject *&chosen, TObject *preselected = nullptr);

// What both pickers share: the listing from the installed pick source, the
// group box with the list, the filter box and OK / Cancel.
class TPickerBase : public QDialog {
public:
    TObject *TheCourse() const { return FListing.TheCourse(); }
    TObject *TheBanGroup() const { return FListing.TheBanGroup(); }
    TObject *TheTeacherGroup() const { return FListing.TheTeacherGroup(); }
    TDim Dim() const { return FDim; }

    QGroupBox *box;
    QListWidget *lv;
    TFilterEdit *edFilter;
    QHBoxLayout *bottom;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    TPickerBase(QWidget *owner, const QString &topic, TDim dim, TFormKind kind, TObject *统组);
    void Load(const QList<TObject *> &excluded, TPickItems &items);
    // The store's object of a list entry.
    int ItemIndex(const QListWidgetItem *entry) const;
    // One entry per item that passes the filter, in store order.
    void FillList();
    void showEvent(QShowEvent *e) override;
    // Sets an entry's check or selection from the store.
    virtual void Decorate(QListWidgetItem *entry, int i) = 0;
    virtual void SetTitle() = 0;

    QString FTopic;
    TDim FDim;
    TPickListing FListing;
    QString FFilterStr;

private:
    void edFilterChange(const QString &filter);
    TPickItems *FStore = nullptr;
};

class TFMCBTRSelects : public TPickerBase {
public:
    TFMCBTRSelects(QWidget *owner, const QString &topic, TDim dim, TFormKind kind, TObject *统组, int selCountMin,
                   int selCountMax, const QList<TObject *> &排除项, const QList<TObject *> &initSelectedItems);
    // The same list, read-only: no exclusions, no limits, nothing to press
    // but the close box.
    static TFMCBTRSelects *CreateViewOnly(QWidget *owner, const QString &topic, TDim dim, TFormKind kind,
                                          TObject *统组, const QList<TObject *> &initSelectedItems);

    QList<TObject *> GetSelectedItems() const { return FItems.SelectedItems(); }
    const TMultiPickItems &Items() const { return FItems; }

    QPushButton *Btn勾选当前所有;
    QPushButton *btn撤销当前勾选;

protected:
    void Decorate(QListWidgetItem *entry, int i) override;
    void SetTitle() override;

private:
    void lvItemChecked(QListWidgetItem *entry);
    void Highlight(QListWidgetItem *entry, bool on);
    void CheckShown(bool checked);
    void btnOKClick();

    int FSelCountMin;
    int FSelCountMax;
    TMultiPickItems FItems;
};

class TFMCBTRSelect1 : public TPickerBase {
public:
    TFMCBTRSelect1(QWidget *owner, const QString &topic, TDim dim, TFormKind kind, TObject *统组,
                   const QList<TObject *> &排除项, TObject *preselected = nullptr);

    TObject *GetSelectedItem() const { return FItems.SelectedObj(); }

protected:
    void Decorate(QListWidgetItem *entry, int i) override;
    void SetTitle() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lvSelectItem();
    void btnOKClick();

    TSinglePickItems FItems;
};

} // namespace pk
