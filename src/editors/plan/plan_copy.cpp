/*
 * Copies selected teaching-plan features of one class onto other classes, course by course, and
 * shows a table of any failures. TCopyScrb keeps a selection matrix with a header row of features
 * and a header column of courses, and lays out one TCopyPic widget per cell. The widgets forward
 * clicks, double-clicks and header menus to Apply, which sets, clears or inverts cells by row,
 * column or whole matrix. The window gathers the target classes and passes the matrix marks to
 * CopyPlanFeatures. If that call returns failures, they are listed in a separate dialog.
 */
#include "editors/plan/plan_copy.h"

#include "core/calendar.h"
#include "core/current_task.h"
#include "core/fault.h"
#include "core/notifier.h"
#include "editors/guarded.h"
#include "editors/pickers.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/inst.h"
#include "model/registry.h"
#include "model/plan/elem.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pk {

namespace {

// Width of the course-name column. Feature columns start one pixel to its right.
constexpr int kHeadWidth = 60;
constexpr int kFirstFeatLeft = 61;

} // namespace

QString FeatTitle(TFeat f)
{
    switch (f) {
    case TFeat::f一周节数: return QStringLiteral("一周节数");
    case TFeat::f2节连课次数: return QStringLiteral("2节连课次数");
    case TFeat::f3节连课次数: return QStringLiteral("3节连课次数");
    case TFeat::f教师: return QStringLiteral("任课教师");
    case TFeat::f场地: return QStringLiteral("场地需求");
    case TFeat::f互斥科目: return QStringLiteral("互斥科目");
    case TFeat::f一天半天不多堂: return QStringLiteral("一天半天不多次");
    }
    // Reached only for a value outside the listed features, for example one cast from a column
    // index past the last.
    pk::raise("FeatTitle");
}

QString TCopyFailure::FeatText(int weeks) const
{
    QString t = FeatTitle(Feat);
    // Only the count and run features differ by lesson kind and week. For those the kind is added
    // in brackets and, on a two-week calendar, the odd or even week (W 0 is odd).
    if (Feat == TFeat::f一周节数 || Feat == TFeat::f2节连课次数 || Feat == TFeat::f3节连课次数) {
        t += QStringLiteral("【") + QTypeHelper::ToCHCHAR(Q) + QStringLiteral("】");
        if (weeks == 2)
            t += W == 0 ? QStringLiteral("单周") : QStringLiteral("双周");
    }
    return t;
}

QList<TCopyFailure> CopyPlanFeatures(TBan *source, const QList<TCourse *> &courses,
                                     const std::vector<std::vector<bool>> &marks, const QList<TBan *> &targets)
{
    const int weeks = taskFor("CopyPlanFeatures").FCalen->NUM_W();
    // Mark rows and columns are offset by one for the header row and the course column: course i
    // is row i + 1, and feature f is column f + 1.
    const auto marked = [&marks](int row, TFeat f) { return marks[std::size_t(row)][std::size_t(int(f) + 1)]; };
    QList<TCopyFailure> failures;
    for (TBan *target : targets) {
        for (int i = 0; i < courses.size(); ++i) {
            TCourse *course = courses[i];
            const int row = i + 1;
            // A course that either class lacks is skipped silently and produces no failure.
            if (!target->CheckCourse(course) || !source->CheckCourse(course))
                continue;
            TElem *e = source->FCourses_About.value(course)->Elem;
            TElem *e2 = target->FCourses_About.value(course)->Elem;
            const auto fail = [&](TFeat f, const QString &msg, QType q = QType::正, int w = 0) {
                failures.append(TCopyFailure{target, course, f, q, w, msg});
            };
            const bool counts = marked(row, TFeat::f一周节数);
            // Value-initialised, so every run length other than 2 and 3 stays false.
            TMLLLArray<bool> blocks{};
            blocks[2] = marked(row, TFeat::f2节连课次数);
            blocks[3] = marked(row, TFeat::f3节连课次数);
            // When both classes share one element, the element's own features would be copied onto
            // themselves, so they are skipped. The weekly count and both run counts are copied
            // together in one call.
            if ((counts || blocks[2] || blocks[3]) && e != e2) {
                TElem::TOutcomes lessons;
                TMLLLArray<TElem::TOutcomes> runs;
                if (!e->MNT_TryCopyFeatToAnother_一周节数连课次数(e2, counts, blocks, lessons, runs)) {
                    // Every kind and week whose outcome is not Field1 becomes a failure, with
                    // Field2 as its message. Weeks are bounded by both the calendar and the
                    // outcome's length.
                    const auto list = [&](const TElem::TOutcomes &o, TFeat f) {
                        for (QType q : AllQTypes)
                            for (int w = 0; w < weeks && w < int(o[q].size()); ++w)
                                if (!o[q][std::size_t(w)].Field1)
                                    fail(f, o[q][std::size_t(w)].Field2, q, w);
                    };
                    list(lessons, TFeat::f一周节数);
                    list(runs[2], TFeat::f2节连课次数);
                    list(runs[3], TFeat::f3节连课次数);
                }
            }
            QString msg;
            if (marked(row, TFeat::f教师) && e != e2 && !e->MNT_TryCopyFeatToAnother_Teachers(e2, msg))
                fail(TFeat::f教师, msg);
            // Each copy fills msg only when it fails. Clearing msg between features keeps one
            // feature's message out of the next.
            msg.clear();
            if (marked(row, TFeat::f场地) && e != e2 && !e->MNT_TryCopyFeatToAnother_ResNeeds(e2, msg))
                fail(TFeat::f场地, msg);
            msg.clear();
            // Exclusions belong to each class, so a shared element copies them too.
            if (marked(row, TFeat::f互斥科目) && !source->MNT_TryCopyCourseFeatToAnother_互斥科目(target, course, msg))
                fail(TFeat::f互斥科目, msg);
            msg.clear();
            if (marked(row, TFeat::f一天半天不多堂) && e != e2 && !e->MNT_TryCopyFeatToAnother_一天半天不多堂(e2, msg))
                fail(TFeat::f一天半天不多堂, msg);
        }
    }
    return failures;
}

// ---- the matrix -------------------------------------------------------------

TCopyPic::TCopyPic(TCopyScrb *scrb, int row, int col) : QWidget(nullptr), FRow(row), FCol(col), FScrb(scrb)
{
    // The hints array is indexed by the kind, so its entries follow the order of pkR0C0, pkR0Cn,
    // pkRnC0 and pkRnCn. The widget starts without a parent; 图表构建 reparents it into the inner
    // widget.
    FPicKind = row == 0 ? (col == 0 ? pkR0C0 : pkR0Cn) : (col == 0 ? pkRnC0 : pkRnCn);
    static const char16_t *const hints[] = {u"双击全体反选", u"双击当前列反选", u"双击当前行反选", u"鼠标点击选择/取消本单元格"};
    setToolTip(QString::fromUtf16(hints[FPicKind]));
    setMouseTracking(true);
}

void TCopyPic::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    QString text;
    // Header cells show the feature of column FCol − 1, and first-column cells show the course of
    // row FRow − 1. The corner and data cells have no text.
    if (FPicKind == pkR0Cn)
        text = FeatTitle(TFeat(FCol - 1));
    else if (FPicKind == pkRnC0)
        text = FScrb->Courses().value(FRow - 1)->FName;
    if (!text.isEmpty()) {
        p.setPen(Qt::black);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text);
    }
    if (FPicKind == pkRnCn && FScrb->Selected(FRow, FCol)) {
        // A 16 × 16 check mark centred on the cell.
        const QRect box(std::lrint(width() / 2.0) - 8, std::lrint(height() / 2.0) - 8, 16, 16);
        QPen pen(QColor(0x00, 0xA0, 0x00), 3);
        p.setPen(pen);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawPolyline(QPolygon{QPoint(box.left() + 2, box.top() + 8), QPoint(box.left() + 6, box.bottom() - 2),
                                QPoint(box.right() - 1, box.top() + 2)});
    }
    if (FCursorEntered) {
        p.setPen(QColor(0x00, 0x00, 0xFF));
        p.setBrush(Qt::NoBrush);
        // The rectangle is shrunk by one pixel so that its right and bottom edges fall inside the
        // widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TCopyPic::mousePressEvent(QMouseEvent *e)
{
    // A single press toggles data cells only; header cells act on a double-click or through their
    // menu.
    if (e->button() == Qt::LeftButton && FPicKind == pkRnCn)
        Guarded([this] { FScrb->Apply(FRow, FCol, 2); });
}

void TCopyPic::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    Guarded([this] {
        switch (FPicKind) {
        // On a double-click, the corner inverts the whole matrix, a feature header inverts its
        // column and a course header inverts its row.
        case pkR0C0: FScrb->Apply(-1, -1, 2); break;
        case pkR0Cn: FScrb->Apply(-1, FCol, 2); break;
        case pkRnC0: FScrb->Apply(FRow, -1, 2); break;
        case pkRnCn: FScrb->Apply(FRow, FCol, 2); break;
        }
    });
}

void TCopyPic::enterEvent(QEnterEvent *)
{
    FCursorEntered = true;
    update();
}

void TCopyPic::leaveEvent(QEvent *)
{
    FCursorEntered = false;
    update();
}

void TCopyPic::contextMenuEvent(QContextMenuEvent *e)
{
    // Data cells have no menu. The three header menus are shared, so FMenuPic records which header
    // opened one for its actions to read.
    QMenu *m = FPicKind == pkR0C0 ? FScrb->pmR0C0 : FPicKind == pkR0Cn ? FScrb->pmR0Cn : FPicKind == pkRnC0 ? FScrb->pmRnC0 : nullptr;
    if (!m)
        return;
    FScrb->FMenuPic = this;
    m->popup(e->globalPos());
}

TCopyScrb::TCopyScrb(QWidget *parent, QList<TCourse *> courses)
    : QScrollArea(parent), FCourses(std::move(courses)), FRowCount(int(FCourses.size()) + 1)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FInner = new QWidget;
    setWidget(FInner);
    setWidgetResizable(false);
    // Row 0 and column 0 of the selection are never used: Selected and SetSelected refuse them.
    // Selections live apart from the cell widgets, so they survive each rebuild.
    FRowArray_ColArray_Selected.assign(std::size_t(FRowCount), std::vector<bool>(ColCount, false));
    const auto menu = [this](const char *name, const char16_t *what) {
        auto *m = new QMenu(this);
        m->setObjectName(QString::fromUtf8(name));
        const QString w = QString::fromUtf16(what);
        const struct {
            const char16_t *verb;
            int mode;
        } items[] = {{u"勾选", 0}, {u"取消", 1}, {u"反选", 2}};
        for (const auto &it : items) {
            const int mode = it.mode;
            // Modes 0, 1 and 2 mean check, clear and invert. The row or column is read from
            // FMenuPic when the action fires; -1 stands for every row or column, so the corner's
            // menu reaches the whole matrix.
            connect(m->addAction(w + QString::fromUtf16(it.verb)), &QAction::triggered, this, [this, mode] {
                Guarded([&] {
                    if (!FMenuPic)
                        return;
                    const int row = FMenuPic->FPicKind == TCopyPic::pkRnC0 ? FMenuPic->FRow : -1;
                    const int col = FMenuPic->FPicKind == TCopyPic::pkR0Cn ? FMenuPic->FCol : -1;
                    Apply(row, col, mode);
                });
            });
        }
        return m;
    };
    pmR0C0 = menu("pmR0C0", u"全部");
    pmR0Cn = menu("pmR0Cn", u"整列");
    pmRnC0 = menu("pmRnC0", u"整行");
    图表构建();
}

bool TCopyScrb::Selected(int row, int col) const
{
    // Only data cells hold a selection; header indices raise.
    if (row < 1 || col < 1 || row >= FRowCount || col >= ColCount)
        pk::raise("TPic.GetSelected");
    return FRowArray_ColArray_Selected[std::size_t(row)][std::size_t(col)];
}

void TCopyScrb::SetSelected(int row, int col, bool on)
{
    if (row < 1 || col < 1 || row >= FRowCount || col >= ColCount)
        pk::raise("TPic.GetSelected");
    FRowArray_ColArray_Selected[std::size_t(row)][std::size_t(col)] = on;
    // The widget may be absent while the grid is being rebuilt. In that case only the stored mark
    // changes.
    if (TCopyPic *p = Pic(row, col))
        p->update();
}

void TCopyScrb::Apply(int row, int col, int mode)
{
    for (int r = 1; r < FRowCount; ++r)
        for (int c = 1; c < ColCount; ++c)
            if ((row < 0 || r == row) && (col < 0 || c == col))
                SetSelected(r, c, mode == 0 ? true : mode == 1 ? false : !Selected(r, c));
}

TCopyPic *TCopyScrb::Pic(int row, int col) const
{
    if (row < 0 || col < 0 || std::size_t(row) >= FRowArray_ColArray_Pic.size())
        return nullptr;
    return FRowArray_ColArray_Pic[std::size_t(row)][std::size_t(col)];
}

void TCopyScrb::图表销毁()
{
    // FMenuPic must not outlive the widgets deleted next. A menu action that fires later finds
    // null and does nothing.
    FMenuPic = nullptr;
    for (auto &row : FRowArray_ColArray_Pic)
        for (TCopyPic *p : row)
            delete p;
    FRowArray_ColArray_Pic.clear();
}

void TCopyScrb::图表构建()
{
    图表销毁();
    const int W = viewport()->width();
    // Of the viewport width, 85 pixels go to the head column and the gaps; the rest is shared
    // among the feature columns. Leftover pixels widen the first columns by one each. For example,
    // W = 403 gives w = 45 and rest = 3, so columns 1 to 3 get 46.
    const int w = std::max(1, (W - 85) / 7);
    int rest = std::max(0, W - 7 * w - 85);
    int lefts[ColCount], widths[ColCount];
    lefts[0] = 0;
    widths[0] = kHeadWidth;
    for (int c = 1; c < ColCount; ++c) {
        widths[c] = w + (rest > 0 ? 1 : 0);
        rest = std::max(0, rest - 1);
        // Each column starts one pixel past the end of the previous one's slot, and the cell is
        // drawn one pixel narrower than its slot. For example, columns 1 and 2 start at 61 and 108
        // when column 1 is 46 wide.
        lefts[c] = c == 1 ? kFirstFeatLeft : lefts[c - 1] + widths[c - 1] + 1;
    }
    FRowArray_ColArray_Pic.assign(std::size_t(FRowCount), std::vector<TCopyPic *>(ColCount, nullptr));
    for (int r = 0; r < FRowCount; ++r)
        for (int c = 0; c < ColCount; ++c) {
            auto *p = new TCopyPic(this, r, c);
            p->setParent(FInner);
            // The header row is 40 high. Data row r starts at 21r + 20, so 20-high rows are
            // separated by one pixel; row 1 starts at 41 and row 2 at 62.
            const int top = r == 0 ? 0 : 21 * r + 20;
            p->setGeometry(lefts[c], top, c == 0 ? kHeadWidth : widths[c] - 1, r == 0 ? 40 : 20);
            p->show();
            FRowArray_ColArray_Pic[std::size_t(r)][std::size_t(c)] = p;
        }
    // The height ends just below the last row. For example, 3 courses give 21 × 3 + 41 = 104.
    FInner->resize(W, 21 * (FRowCount - 1) + 41);
}

void TCopyScrb::resizeEvent(QResizeEvent *e)
{
    QScrollArea::resizeEvent(e);
    // Column widths depend on the viewport width, so every resize rebuilds all cells.
    Guarded([this] { 图表构建(); });
}

void TCopyScrb::wheelEvent(QWheelEvent *e)
{
    QScrollBar *bar = verticalScrollBar();
    // Each wheel event scrolls a fixed 10 pixels, whatever the size of its delta.
    bar->setValue(bar->value() + (e->angleDelta().y() > 0 ? -10 : 10));
    e->accept();
}

// ---- the window -------------------------------------------------------------

TFM教学计划应用到其它::TFM教学计划应用到其它(QWidget *owner, TBan *baning) : QDialog(owner), FBaning(baning)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(551, 391);
    // Matrix rows follow the task's course order, limited to the courses this class has.
    for (TCourse *c : taskFor("TFM教学计划应用到其它.Create").FCourses)
        if (baning->CheckCourse(c))
            FCourses.append(c);
    auto *title = new QLabel(QStringLiteral("教学计划设置应用到其它班级"), this);
    QFont tf(QStringLiteral("宋体"));
    tf.setPixelSize(16);
    tf.setBold(true);
    title->setFont(tf);

    auto *gbMatrix = new QGroupBox(QStringLiteral("需要复制的项目(鼠标点击选择，双击首行首列整体反选)"), this);
    FScrb = new TCopyScrb(gbMatrix, FCourses);
    FScrb->setObjectName(QStringLiteral("FScrb"));
    (new QVBoxLayout(gbMatrix))->addWidget(FScrb);

    auto *gbBans = new QGroupBox(QStringLiteral("目标班级（希望应用到哪些班级）"), this);
    edBans = new QLineEdit(gbBans);
    edBans->setObjectName(QStringLiteral("edBans"));
    edBans->setReadOnly(true);
    edBans->installEventFilter(this);
    btnBans = new QPushButton(QStringLiteral("..."), gbBans);
    btnBans->setObjectName(QStringLiteral("btnBans"));
    btnClearBans = new QPushButton(QStringLiteral("清除"), gbBans);
    btnClearBans->setObjectName(QStringLiteral("btnClearBans"));
    auto *bansRow = new QHBoxLayout(gbBans);
    bansRow->addWidget(edBans, 1);
    bansRow->addWidget(btnBans);
    bansRow->addWidget(btnClearBans);

    btnExec = new QPushButton(QStringLiteral("应用到目标班级"), this);
    btnExec->setObjectName(QStringLiteral("btnExec"));
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnExec);
    bottom->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(gbMatrix, 1);
    layout->addWidget(gbBans);
    layout->addLayout(bottom);

    connect(btnBans, &QPushButton::clicked, this, [this] { Guarded([this] { edBansClick(); }); });
    connect(btnClearBans, &QPushButton::clicked, this, [this] { Guarded([this] { btnClearBansClick(); }); });
    connect(btnExec, &QPushButton::clicked, this, [this] { Guarded([this] { btnExecClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFM教学计划应用到其它::eventFilter(QObject *watched, QEvent *event)
{
    // The field is read-only, so a double-click opens the same picker as the "..." button.
    if (watched == edBans && event->type() == QEvent::MouseButtonDblClick) {
        Guarded([this] { edBansClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFM教学计划应用到其它::edBansClick()
{
    QList<TObject *> items(FTargetBans.begin(), FTargetBans.end());
    // The current targets are preselected, and the source class is passed to the picker in its own
    // list.
    if (!ShowCBTRSelects(this, QStringLiteral("请选择目标班级"), TDim::班, TFormKind::fk班个, nullptr, 1, 0, {FBaning},
                         items))
        return;
    QList<TBan *> chosen;
    for (TObject *o : items)
        chosen.append(static_cast<TBan *>(o));
    // An unchanged choice leaves the list and the field untouched.
    if (TBan::CheckTwoArraySame(chosen, FTargetBans))
        return;
    // Those still chosen keep their places; new ones follow in the picker's order.
    QList<TBan *> kept;
    for (TBan *b : FTargetBans)
        if (chosen.contains(b))
            kept.append(b);
    for (TBan *b : chosen)
        if (!kept.contains(b))
            kept.append(b);
    FTargetBans = kept;
    edBans->setText(TBan::ToNameSS(FTargetBans, u','));
}

void TFM教学计划应用到其它::btnClearBansClick()
{
    FTargetBans.clear();
    edBans->clear();
}

void TFM教学计划应用到其它::btnExecClick()
{
    bool any = false;
    // Only data cells can ever be set, so any true mark means at least one course feature is
    // chosen.
    for (const auto &row : FScrb->Marks())
        any = any || std::find(row.begin(), row.end(), true) != row.end();
    if (!any) {
        notifier().information(QStringLiteral("提示"), QStringLiteral("请鼠标点击选择需要复制应用的选项!"));
        return;
    }
    if (FTargetBans.isEmpty()) {
        notifier().information(QStringLiteral("提示"), QStringLiteral("请选择目标班级!"));
        return;
    }
    // The copy changes the model right away. Any failures are only reported; they do not undo the
    // features that were copied.
    const QList<TCopyFailure> failures = CopyPlanFeatures(FBaning, FCourses, FScrb->Marks(), FTargetBans);
    if (failures.isEmpty())
        notifier().information(QString(), QStringLiteral("执行成功！"));
    else
        Show教学计划复制应用失败项目(this, failures);
}

Tfm教学计划复制应用失败项目::Tfm教学计划复制应用失败项目(QWidget *owner, const QList<TCopyFailure> &failures)
    : QDialog(owner)
{
    setWindowFlags(Qt::Tool);
    resize(442, 306);
    setMinimumSize(400, 300);
    // The week count decides whether FeatText names the odd or even week.
    const int weeks = taskFor("Tfm教学计划复制应用失败项目.Create").FCalen->NUM_W();
    gd = new QTableWidget(int(failures.size()), 4, this);
    gd->setObjectName(QStringLiteral("gd"));
    gd->setHorizontalHeaderLabels({QStringLiteral("班级"), QStringLiteral("科目"), QStringLiteral("项目"), QStringLiteral("提示")});
    gd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gd->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < failures.size(); ++i) {
        const TCopyFailure &f = failures[i];
        // Each failure gives one table row: class, course, feature text and the message from the
        // copy.
        const QString cells[] = {f.Ban->Name(), f.Course->FName, f.FeatText(weeks), f.Message};
        for (int c = 0; c < 4; ++c)
            gd->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnClose);
    row->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gd, 1);
    layout->addLayout(row);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void Show教学计划应用到其它(QWidget *owner, TBan *baning)
{
    TFM教学计划应用到其它 d(owner, baning);
    d.exec();
}

void Show教学计划复制应用失败项目(QWidget *owner, const QList<TCopyFailure> &failures)
{
    Tfm教学计划复制应用失败项目 d(owner, failures);
    d.exec();
}

} // namespace pk
