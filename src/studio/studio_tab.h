#pragma once

#include "app/ui/studio_tab_base.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <array>
#include <memory>

class QLabel;

namespace pk {

class TBan;
class TCourse;
class TRes;
class TStudioForm;
class TTeacher;

// One view of a page: its style, dimension and per-entity master.
struct T课表视图 {
    T表式 表式 = T表式::总简;
    TDim DIM = TDim::班;
    TObject *分表Mast = nullptr;

    static T课表视图 Create(T表式 style, TDim dim, TObject *mast) { return {style, dim, mast}; }
    friend bool operator==(const T课表视图 &, const T课表视图 &) = default;
};

// The studio's page of one open task: how the user looks at the task (style,
// dimension, masters, marks, history, layout figures) and the live studio
// form, or, while an editor changes the task, a frozen picture of it.
class TStudioTab : public TStudioTabBase {
public:
    explicit TStudioTab(std::unique_ptr<TInst> inst);
    ~TStudioTab() override;

    // ---- view
    T表式 表式() const override { return F表式; }
    TDim DIM() const override { return FDim; }
    // Shows the view and appends it to the history when it differs from the
    // one shown (another style or dimension, or another master in 分详).
    void 课表视图Go(T表式 style, TDim dim, TObject *mast) override;
    // Back to the view before the current one; nothing with fewer than two.
    void 课表视图Back();
    // 总简 → 总详 → 分详 (with the dimension's master) → 总简.
    void 表式轮转();
    const QList<T课表视图> &History() const { return F课表视图List; }

    TObject *Get分表MastObj(TDim dim) const override;
    TObject *Get分表MastObj() const { return Get分表MastObj(FDim); }
    // The master while the style is 分详, else none.
    TObject *Get分表MastObjActive() const;
    // The task's classes, teachers or rooms for the current dimension.
    QList<TObject *> MastObjs() const;
    int 分表MastIndex() const;
    QString 分表MastName() const;
    static QString NameOf(TDim dim, const TObject *object);

    // ---- masking
    bool Masked() const override { return FMask != nullptr; }
    void doMaskOn() override;
    void doMaskOff() override;
    QLabel *Mask() const { return FMask; }
    void RefreshAfter课表大排大撤() override;
    void RefreshAllEQs() override;
    TStudioForm *StudioForm() const { return FStudioForm; }
    // Closes the page as 关闭当前任务 does, once the click that asked for it
    // has returned (closing frees the button that was clicked).
    void CloseLater();

    // ---- layout figures
    // Decides what is still undecided (rest days shown, mini-table columns)
    // from the page's width, then the visible days and the widths.
    void do日码数据();
    void Toggle公休日();
    void Set辅助小表显示栏数(int columns);
    int 公休日显隐dr = 0;
    QList<int> VisibleDayArray;
    int VisibleDayCount = 0;
    int 辅助小小列宽 = 0;
    int 辅助小表宽度 = 0;
    int 辅助小表显示栏数 = -1;
    int 分表辅助区宽度 = 0;

    // ---- marks: entities the boards highlight, with their colours
    QHash<const TObject *, QColor> FMarkedCourses, FMarkedBans, FMarkedTeachers, FMarkedReses;

    // The list editors call these before they delete an entity.
    void MNTDoBefore_BanDel(TBan *ban) override;
    void MNTDoBefore_TeacherDel(TTeacher *teacher) override;
    void MNTDoBefore_ResDel(TRes *res) override;
    void MNTDoBefore_CourseDel(TCourse *course) override;

    // Its form becomes the current studio form.
    void Activated() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateStudioForm();
    void showView(const T课表视图 &view);
    void dropMaster(TDim dim, TObject *object);

    T表式 F表式 = T表式::总简;
    TDim FDim = TDim::班;
    std::array<TObject *, 3> FMasts{}; // 班, 师, 资
    QList<T课表视图> F课表视图List;
    TStudioForm *FStudioForm = nullptr;
    QLabel *FMask = nullptr;
};

// Creates the studio's pages for the main window (TWindowHooks::CreateStudioTab).
void RegisterStudioWindows();

} // namespace pk
