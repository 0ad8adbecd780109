#pragma once

#include "core/enums.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

namespace pk {

class TBan;
class TCourse;
class TInst;
class TObject;
class TRes;
class TTeacher;

// View style of a task page: overall timetable with brief or detailed cells,
// or the timetable of one class, teacher or room.
enum class T表式 : quint8 { 总简, 总详, 分详 };

// One open task's page in the main window's page control: it owns the task.
// The studio derives its page from this and registers a factory hook
// (TWindowHooks::CreateStudioTab); without one a task shows on this plain page.
// The main window speaks to a page only through these operations.
class TStudioTabBase : public QWidget {
public:
    explicit TStudioTabBase(std::unique_ptr<TInst> inst);
    // Tears the run-time state down when it exists, then frees the task.
    ~TStudioTabBase() override;
    TStudioTabBase(const TStudioTabBase &) = delete;
    TStudioTabBase &operator=(const TStudioTabBase &) = delete;

    TInst *Inst() const { return FInst.get(); }
    // The tab's caption (TInst.Caption) and image: -1 none for a temporary
    // adjustment, 0 a sleeping task, 1 a living one.
    QString Caption() const;
    int GetTabImageIndex() const;

    // Masking: while an editor changes the task the page shows a frozen
    // picture. doMaskOn raises "TStudioTab.doMaskOn" on a masked page,
    // doMaskOff "TStudioTab.doMaskOff" on a live one; callers test Masked.
    virtual bool Masked() const { return FMasked; }
    virtual void doMaskOn();
    virtual void doMaskOff();
    // Called after a whole-timetable scheduling or withdrawal, and after a
    // task opens (the rule inspection).
    virtual void RefreshAfter课表大排大撤() {}
    virtual void RefreshAllEQs() {}

    // The view: style, dimension and per-dimension master.
    virtual T表式 表式() const { return F表式; }
    virtual TDim DIM() const { return FDim; }
    virtual void 课表视图Go(T表式 style, TDim dim, TObject *mast);
    virtual TObject *Get分表MastObj(TDim dim) const;

    // Called when the page becomes the active one.
    virtual void Activated() {}

    // The list editors call these before they delete an entity the page may
    // show as a master or a mark.
    virtual void MNTDoBefore_BanDel(TBan *) {}
    virtual void MNTDoBefore_TeacherDel(TTeacher *) {}
    virtual void MNTDoBefore_ResDel(TRes *) {}
    virtual void MNTDoBefore_CourseDel(TCourse *) {}

    // Unsaved changes: the page remembers the task's stored form when it
    // opens and after each save.
    void RememberSavedState();
    bool HasUnsavedChanges() const;

protected:
    // The page's own mask (a plain page shows a notice).
    bool FMasked = false;

private:
    QByteArray savedStateOfTask() const;

    std::unique_ptr<TInst> FInst;
    T表式 F表式 = T表式::总简;
    TDim FDim = TDim::班;
    QByteArray FSavedState;
    QWidget *FMaskNotice = nullptr;
};

// The open pages, in opening order.
const QList<TStudioTabBase *> &studioTabs();
// The open page of a task, by name without letter case; a temporary
// adjustment is found under its permanent task's name.
bool FindStudioTab(const QString &name, TStudioTabBase *&tab);
TStudioTabBase *FindStudioTab(const QString &name);

// Makes the page the active one of its page control.
void ActivateStudioTab(TStudioTabBase *tab);

// The current page (kept in step with the main window's active page).
TStudioTabBase *currentStudioTab();
void setCurrentStudioTab(TStudioTabBase *tab);

} // namespace pk
