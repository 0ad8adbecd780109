#pragma once

#include "core/enums.h"

#include <QDialog>
#include <QList>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <vector>

class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace pk {

class TBan;
class TCourse;

// The plan features that can be copied to other classes, in column order.
enum class TFeat : quint8 { f一周节数, f2节连课次数, f3节连课次数, f教师, f场地, f互斥科目, f一天半天不多堂 };
inline constexpr int FeatCount = 7;
QString FeatTitle(TFeat f);

// One copy that failed: the target class, the course, the feature, and for
// the three count features the lesson kind and the week; the model's message.
struct TCopyFailure {
    TBan *Ban = nullptr;
    TCourse *Course = nullptr;
    TFeat Feat = TFeat::f一周节数;
    QType Q = QType::正;
    int W = 0;
    QString Message;

    // The 项目 column: the feature's title, for counts "【" kind "】" and, in
    // a two-week cycle, the week.
    QString FeatText(int weeks) const;
};

// Copies the marked features of the marked courses of `source` to the same
// course of every target class that takes it; answers the failures.
QList<TCopyFailure> CopyPlanFeatures(TBan *source, const QList<TCourse *> &courses,
                                     const std::vector<std::vector<bool>> &marks, const QList<TBan *> &targets);

class TCopyScrb;

// One cell of the check matrix.
class TCopyPic : public QWidget {
public:
    enum TPicKind : quint8 { pkR0C0, pkR0Cn, pkRnC0, pkRnCn };
    TCopyPic(TCopyScrb *scrb, int row, int col);
    int FRow, FCol;
    TPicKind FPicKind;
    bool FCursorEntered = false;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    TCopyScrb *FScrb;
};

// The course × feature check matrix; the marks outlive the cells, which are
// laid out again on every resize.
class TCopyScrb : public QScrollArea {
public:
    TCopyScrb(QWidget *parent, QList<TCourse *> courses);

    int RowCount() const { return FRowCount; }
    static constexpr int ColCount = FeatCount + 1;
    bool Selected(int row, int col) const;
    void SetSelected(int row, int col, bool on);
    // mode 0 marks, 1 clears, 2 inverts; a row or column of -1 means all.
    void Apply(int row, int col, int mode);
    TCopyPic *Pic(int row, int col) const;
    const QList<TCourse *> &Courses() const { return FCourses; }
    // Row × column marks of rows ≥ 1 and columns ≥ 1 (index 0 unused).
    const std::vector<std::vector<bool>> &Marks() const { return FRowArray_ColArray_Selected; }
    void 图表构建();
    void 图表销毁();

    QMenu *pmR0C0;
    QMenu *pmR0Cn;
    QMenu *pmRnC0;
    // The cell whose menu is open.
    TCopyPic *FMenuPic = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

private:
    QList<TCourse *> FCourses;
    int FRowCount;
    std::vector<std::vector<bool>> FRowArray_ColArray_Selected;
    std::vector<std::vector<TCopyPic *>> FRowArray_ColArray_Pic;
    QWidget *FInner;
};

class TFM教学计划应用到其它 : public QDialog {
public:
    TFM教学计划应用到其它(QWidget *owner, TBan *baning);

    void edBansClick();
    void btnClearBansClick();
    void btnExecClick();
    const QList<TBan *> &TargetBans() const { return FTargetBans; }

    TBan *FBaning;
    QList<TCourse *> FCourses;
    QList<TBan *> FTargetBans;
    TCopyScrb *FScrb;
    QLineEdit *edBans;
    QPushButton *btnBans;
    QPushButton *btnClearBans;
    QPushButton *btnExec;
    QPushButton *btnClose;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

class Tfm教学计划复制应用失败项目 : public QDialog {
public:
    Tfm教学计划复制应用失败项目(QWidget *owner, const QList<TCopyFailure> &failures);
    QTableWidget *gd;
    QPushButton *btnClose;
};

void Show教学计划应用到其它(QWidget *owner, TBan *baning);
void Show教学计划复制应用失败项目(QWidget *owner, const QList<TCopyFailure> &failures);

} // namespace pk
