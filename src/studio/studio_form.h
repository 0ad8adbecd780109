#pragma once

#include "core/generic_records.h"
#include "studio/drag_record.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <vector>

class QCheckBox;
class QMenu;
class QToolButton;

namespace pk {

class TFMStudio监察;
class TObject;
class TStudioTab;

namespace boards {
class TDragController;
struct TLessonsMoved;
}
namespace 总表 {
class TScrb;
class TScrbX;
class TScrbY;
} // namespace 总表
namespace 分表 {
class TScrb;
class TScrbX;
class TScrbY;
class TScrbAssist;
} // namespace 分表
namespace 候表 {
class TScrb;
}

// What of a teaching-plan element the boards can mark: its course, its
// classes, its teachers and the rooms it needs.
struct TElemMarkables {
    const TObject *Course = nullptr;
    QList<const TObject *> Bans, Teachers, Reses;
};

// The live form of a studio page: the tool bar, the board area (pl课表), the
// pool panel below it and the rule inspection at the right. The boards
// themselves come with their own work; the area keeps their layout figures.
class TStudioForm : public QWidget {
public:
    explicit TStudioForm(TStudioTab *tab);
    ~TStudioForm() override;

    TStudioTab *StudioTab() const { return m_tab; }
    TFMStudio监察 *监察Form() const { return F监察form; }
    QWidget *pl课表() const { return m_board; }
    QToolButton *Button(const QString &name) const;
    QCheckBox *RestDaysBox() const { return m_restDays; }
    QMenu *MiniTableMenu() const { return m_miniMenu; }

    // The overall board's cell size: 20 × 20 brief, 40 × 60 detailed, 0 in 分详.
    int 总表PH() const;
    int 总表PW() const;
    int 总表PWDiv2() const;
    // Rows of the overall board: the most of classes, teachers and rooms, at least 30.
    int 总表BrCount() const;

    const std::vector<TLeftWidth> &F分表DALeftWidths() const { return m_dayLayout; }
    const std::vector<TTopHeight> &F分表HATopHeights() const { return m_hourLayout; }
    void Recalc分表DALeftWidths();
    void Recalc分表HATopHeights();

    // Sets the tool bar for the page's style, dimension and master.
    void UpdateToolBar();
    // The colour of the first marked course, class, teacher or room of the
    // elements, each further one mixed in; false when none is marked.
    bool CheckMarkedColor(const QList<TElemMarkables> &elems, QColor &color) const;

    TDragingInfo FDragingInfo;

    // ---- the boards of the current style (the others do not exist)
    总表::TScrb *OverallBoard() const { return F总表Scrb; }
    总表::TScrbX *OverallHeadX() const { return F总表ScrbX; }
    总表::TScrbY *OverallHeadY() const { return F总表ScrbY; }
    分表::TScrb *EntityBoard() const { return F分表Scrb; }
    分表::TScrbX *EntityHeadX() const { return F分表ScrbX; }
    分表::TScrbY *EntityHeadY() const { return F分表ScrbY; }
    分表::TScrbAssist *SideStrip() const { return F分表ScrbAssist; }
    候表::TScrb *PoolBoard() const { return F候表Scrb; }
    boards::TDragController *Drag() const { return m_drag; }
    // Frees the boards and builds those of the page's style, from the
    // timetable as it is now; a drag under way is cancelled first.
    void RebuildBoards();
    // Places the boards in the board area after a resize.
    void LayoutBoards();
    void RepaintBoards();

private:
    void destroyBoards();
    // A drop moved lessons: the boards, the pool, the side strip and the
    // inspection show them again.
    void onLessonsMoved(const boards::TLessonsMoved &moved);
    void gridCommand(void (总表::TScrb::*overall)(), void (分表::TScrb::*entity)());

    void buildToolBar(QWidget *bar);
    void stepMaster(int delta);
    void chooseMaster();

    TStudioTab *m_tab;
    TFMStudio监察 *F监察form = nullptr;
    QWidget *m_board = nullptr;
    QWidget *m_pool = nullptr;
    QList<QToolButton *> m_buttons;
    QCheckBox *m_restDays = nullptr;
    QMenu *m_styleMenu = nullptr;
    QMenu *m_miniMenu = nullptr;
    std::vector<TLeftWidth> m_dayLayout;
    总表::TScrb *F总表Scrb = nullptr;
    总表::TScrbX *F总表ScrbX = nullptr;
    总表::TScrbY *F总表ScrbY = nullptr;
    分表::TScrb *F分表Scrb = nullptr;
    分表::TScrbX *F分表ScrbX = nullptr;
    分表::TScrbY *F分表ScrbY = nullptr;
    分表::TScrbAssist *F分表ScrbAssist = nullptr;
    候表::TScrb *F候表Scrb = nullptr;
    boards::TDragController *m_drag = nullptr;
    std::vector<TTopHeight> m_hourLayout;
};

// The form of the active page, or nullptr.
TStudioForm *currentStudioForm();
void setCurrentStudioForm(TStudioForm *form);

} // namespace pk
