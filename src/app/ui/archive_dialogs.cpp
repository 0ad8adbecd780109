/*
 * Dialogs for choosing and managing task archives kept in the cloud, reached through a fresh ISr
 * client per call, or kept locally. ListTaskArchives merges both sources according to the storage
 * mode character. TfmInstDialog lets the user pick an entry by name, and OpenTaskDialog turns that
 * choice back into place, name and CTID. TfmStorages manages cloud archives, keeping m_infos
 * index-aligned with its list rows and handing loaded archives to its OpenArchive callback. Both
 * lists come from archiveList, whose delegate and TArchiveColumnsFit size the columns to their
 * text.
 */
#include "app/ui/archive_dialogs.h"

#include "app/archive_bytes.h"
#include "app/local_archives.h"
#include "app/ui/command.h"
#include "app/ui/dialog_parts.h"
#include "app/ui/studio_tab_base.h"
#include "app/ui/task_icons.h"
#include "app/widgets/file_dialogs.h"
#include "app/widgets/item_text.h"
#include "core/fault.h"
#include "core/notifier.h"
#include "core/signin.h"
#include "core/text_utils.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace pk {

namespace {

const QString kHint = QStringLiteral("提示");
// These prefixes tag rows in the combined mode; both are four characters long, which
// NameOfInstXInfo relies on.
const QString kLocalPrefix = QStringLiteral("【本地】");
const QString kCloudPrefix = QStringLiteral("【云上】");

// Every time cell uses this fixed form, which timeNeed measures with a sample time.
QString timeText(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Smallest width of the name column: its starting size and the floor in nameNeed and fitName.
constexpr int kNameWidth = 400;

// A cell whose text the list shortens with "…" shows it whole as its
// tooltip; a cell shown whole has none.
class TArchiveCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The width the cell's column needs to show its text whole, or the
    // given text in its place (without an index: a plain text cell).
    int TextNeed(QTreeWidget *list, const QModelIndex &index, const QString &text = QString()) const
    {
        QStyleOptionViewItem opt;
        opt.initFrom(list);
        opt.widget = list;
        opt.font = list->font();
        const int icon = list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
        // Falls back to the style's small icon size when the list sets none, so a row's icon
        // counts toward its width.
        opt.decorationSize = list->iconSize().isValid() ? list->iconSize() : QSize(icon, icon);
        opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        // A rectangle this wide keeps the style from eliding, so the text rectangle ends where the
        // text and its margins end.
        opt.rect = QRect(0, 0, 100000, list->fontMetrics().height() + 4);
        if (index.isValid())
            initStyleOption(&opt, index);
        // Given text replaces the index's own, which lets timeNeed measure rows that do not exist
        // yet.
        if (!text.isEmpty()) {
            opt.text = text;
            opt.features |= QStyleOptionViewItem::HasDisplay;
        }
        // In a rectangle wide enough the style's text rectangle is the text's
        // own width and margins.
        const QWidget *view = opt.widget;
        return view->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, view).right() + 1 - opt.rect.left();
    }

    // Tooltips for valid cells are handled entirely here, and the event is always consumed, so the
    // default item tooltip never appears.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip || !view || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Compares the full text width with the room ItemTextRoom reports for this cell; only text
        // wider than that room gets a tooltip.
        if (textWidth(opt) > ItemTextRoom(opt))
            QToolTip::showText(event->globalPos(), opt.text, view->viewport(), option.rect);
        else
            QToolTip::hideText();
        return true;
    }

private:
    static qreal textWidth(const QStyleOptionViewItem &opt)
    {
        return QFontMetricsF(opt.font).horizontalAdvance(opt.text);
    }
};

// The time column is as wide as its times need, never less than its own
// width, and the name column takes the rest of the view, never less than
// its own. When a listed name needs more, the window first opens wider by as
// much, as far as its screen allows; a name wider still is shortened and has
// its tooltip.
class TArchiveColumnsFit final : public QObject {
public:
    // Parented to the window, so it is deleted with it. It watches the window for its first Show
    // and the list's viewport for every resize.
    TArchiveColumnsFit(QWidget &window, QTreeWidget &list, TArchiveCellDelegate &cells, int timeWidth)
        : QObject(&window), m_window(window), m_list(list), m_cells(cells), m_timeWidth(timeWidth)
    {
        window.installEventFilter(this);
        list.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every viewport resize recomputes the name column, so it follows the window as the user
        // resizes it.
        if (watched == m_list.viewport() && event->type() == QEvent::Resize) {
            fitName();
        } else if (watched == &m_window && event->type() == QEvent::Show && !m_widened) {
            // Still before the window appears: its first size is the one the user sees.
            m_widened = true;
            // The time column only grows, and the list's minimum width grows by the same amount:
            // 132 planned and 150 needed raise it by 18.
            const int timeWidth = std::max(m_timeWidth, timeNeed());
            m_list.setMinimumWidth(m_list.minimumWidth() + timeWidth - m_timeWidth);
            m_timeWidth = timeWidth;
            widen();
            fitName();
        }
        // Events are only observed, never consumed.
        return false;
    }

private:
    // The widest name cell among the current rows, never below kNameWidth.
    int nameNeed() const
    {
        int need = kNameWidth;
        for (int row = 0; row < m_list.topLevelItemCount(); ++row)
            need = std::max(need, m_cells.TextNeed(&m_list, m_list.model()->index(row, 0)));
        return need;
    }

    int timeNeed() const
    {
        QHeaderView *header = m_list.header();
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const QString title = m_list.headerItem()->text(1);
        // The header title plus the header margin on each side is the floor for the time column.
        int need = int(std::ceil(QFontMetricsF(header->font()).horizontalAdvance(title))) + 2 * margin;
        for (int row = 0; row < m_list.topLevelItemCount(); ++row)
            need = std::max(need, m_cells.TextNeed(&m_list, m_list.model()->index(row, 1)));
        // Rows added later show times of the same form.
        return std::max(need, m_cells.TextNeed(&m_list, QModelIndex(),
                                               timeText(QDateTime(QDate(2000, 12, 28), QTime(20, 58, 58)))));
    }

    // The list may take a little less than the window's growth: measured
    // again after each step.
    void widen()
    {
        // Up to three rounds. Each adds the width still missing, limited to the screen's available
        // width less the window frame, and stops once the name fits or the window cannot grow.
        const int need = nameNeed();
        for (int step = 0; step < 3; ++step) {
            const int missing = need - nameRoom();
            if (missing <= 0)
                return;
            int width = m_window.width() + missing;
            if (const QScreen *screen = m_window.screen()) {
                const int frame = m_window.frameGeometry().width() - m_window.width();
                width = std::min(width, screen->availableGeometry().width() - frame);
            }
            if (width <= m_window.width())
                return;
            m_window.resize(width, m_window.height());
            // Activating the layout resizes the list at once, so nameRoom in the next round sees
            // the new viewport width.
            if (QLayout *layout = m_window.layout())
                layout->activate();
        }
    }

    // Viewport width left after the time column; in a narrow window it can fall below kNameWidth
    // or even below zero.
    int nameRoom() const { return m_list.viewport()->width() - m_timeWidth; }

    void fitName()
    {
        QHeaderView *header = m_list.header();
        header->resizeSection(1, m_timeWidth);
        // The name column never drops below kNameWidth; when the room is smaller, the columns
        // together exceed the viewport.
        header->resizeSection(0, std::max(kNameWidth, nameRoom()));
    }

    QWidget &m_window;
    QTreeWidget &m_list;
    TArchiveCellDelegate &m_cells;
    int m_timeWidth;
    bool m_widened = false;
};

// parent becomes the window the fitter watches and must not be null. The last section does not
// stretch, so that TArchiveColumnsFit alone sets both widths.
QTreeWidget *archiveList(int timeWidth, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("名称"), QStringLiteral("最近时间")});
    list->setRootIsDecorated(false);
    list->header()->setStretchLastSection(false);
    list->setColumnWidth(0, kNameWidth);
    list->setColumnWidth(1, timeWidth);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMinimumWidth(kNameWidth + timeWidth + 24);
    auto *cells = new TArchiveCellDelegate(list);
    list->setItemDelegate(cells);
    new TArchiveColumnsFit(*parent, *list, *cells, timeWidth);
    return list;
}

QTreeWidgetItem *archiveRow(const QString &name, const QDateTime &time, bool living)
{
    auto *row = new QTreeWidgetItem({name, timeText(time)});
    // The icon tells living tasks (image 1) from the rest (image 0).
    row->setIcon(0, TaskImage(living ? 1 : 0));
    return row;
}

// Each call makes a new client, which lives only until the end of the statement that uses it.
std::unique_ptr<ISr> client() { return CreateSrClient(); }

} // namespace

// ---- Listing --------------------------------------------------------------------

QList<TInstXInfo> ListTaskArchives(const QList<TInstInfo> &cloud, QChar mode)
{
    // Mode '地' lists only local archives and '网' only cloud ones. '☉' lists both, prefixing each
    // name with its source.
    QList<TInstXInfo> infos;
    if (mode != u'地')
        for (const TInstInfo &c : cloud)
            infos.append({c.CTID_, (mode == u'☉' ? kCloudPrefix : QString()) + c.Name_, c.LastPostTime, c.Living});
    if (mode != u'网')
        for (const TLocalArchive &a : LocalArchives())
            infos.append({a.created.toString(QStringLiteral("yyyyMMddHHmmss")),
                          (mode == u'☉' ? kLocalPrefix : QString()) + a.name, a.lastWritten, true});
    // Newest LastPostTime first; the stable sort keeps cloud entries ahead of local ones with
    // equal times.
    std::stable_sort(infos.begin(), infos.end(),
                     [](const TInstXInfo &a, const TInstXInfo &b) { return a.LastPostTime > b.LastPostTime; });
    return infos;
}

QChar Get存储位置OfInstXInfo(const TInstXInfo &info, QChar mode)
{
    // Outside '☉' mode every entry lives where the mode says. In that mode the prefix decides, and
    // an entry with neither prefix goes to raise.
    if (mode != u'☉')
        return mode;
    if (info.XName.startsWith(kCloudPrefix))
        return u'网';
    if (info.XName.startsWith(kLocalPrefix))
        return u'地';
    raise("TfmInstDialog.Get存储位置OfInstXInfo");
}

QString NameOfInstXInfo(const TInstXInfo &info, QChar mode)
{
    // Both prefixes have the same length, so cutting kLocalPrefix's length strips whichever one a
    // '☉'-mode name carries.
    return mode == u'☉' ? info.XName.mid(kLocalPrefix.size()) : info.XName;
}

// ---- Open-task dialog -------------------------------------------------------------

TfmInstDialog::TfmInstDialog(QWidget *owner, const QString &topic, const QList<TInstXInfo> &infos, QChar mode)
    : QDialog(owner), m_infos(infos), m_mode(mode)
{
    setWindowTitle(topic);
    auto *topicLabel = new QLabel(topic, this);
    // 132 is only the starting time-column width; TArchiveColumnsFit widens it when the times need
    // more.
    m_list = archiveList(132, this);
    for (const TInstXInfo &info : infos)
        m_list->addTopLevelItem(archiveRow(info.XName, info.LastPostTime, info.Living));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("排课实例名称"));
    QPushButton *ok = DialogButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    QPushButton *cancel = DialogButton(QStringLiteral("取消"), this);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("排课实例名称"), this));
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(ok);
    nameRow->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(topicLabel);
    layout->addWidget(m_list, 1);
    layout->addLayout(nameRow);

    // A single click copies the row's name into the field, prefix included; a double click also
    // confirms.
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *row) { m_name->setText(row->text(0)); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *row) {
        m_name->setText(row->text(0));
        RunCommand([this] { confirm(); });
    });
    connect(ok, &QPushButton::clicked, this, [this] { RunCommand([this] { confirm(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmInstDialog::confirm()
{
    // The typed name is matched case-insensitively against the full listed names, so in '☉' mode
    // it must carry its prefix. The first match wins.
    const QString typed = m_name->text();
    const auto found = std::find_if(m_infos.cbegin(), m_infos.cend(), [&typed](const TInstXInfo &info) {
        return info.XName.compare(typed, Qt::CaseInsensitive) == 0;
    });
    if (found == m_infos.cend()) {
        notifier().information(kHint, QStringLiteral("请正确选择要打开的任务!"));
        return;
    }
    // A task already open in a tab is brought forward instead of being opened again, and the
    // dialog stays open.
    if (TStudioTabBase *tab = FindStudioTab(NameOfInstXInfo(*found, m_mode))) {
        ActivateStudioTab(tab);
        notifier().information(kHint, QStringLiteral("任务已加载,请不要重复打开!"));
        return;
    }
    // The entry is copied, so Chosen stays valid after the dialog closes.
    m_chosen = *found;
    accept();
}

bool OpenTaskDialog(QWidget *owner, const QString &topic, QChar &place, bool &living, QString &name,
                    QString &CTID)
{
    const TSignInState &s = signInState();
    const QChar mode = s.ClientUser.存储位置;
    QList<TInstInfo> cloud;
    // The cloud is queried only when the mode includes it; a failing query is shown, and the
    // function returns before any dialog opens.
    if (mode != u'地') {
        try {
            cloud = client()->QueryInstInfos(s.UserCode, s.Password, s.ClientIPCity);
        } catch (...) {
            ShowCurrentException();
            return false;
        }
    }
    TfmInstDialog dialog(owner, topic, ListTaskArchives(cloud, mode), mode);
    // The output arguments change only when the user accepts an entry.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const TInstXInfo &chosen = dialog.Chosen();
    place = Get存储位置OfInstXInfo(chosen, mode);
    living = chosen.Living;
    name = NameOfInstXInfo(chosen, mode);
    CTID = chosen.CTID;
    return true;
}

// ---- Cloud archive manager ----------------------------------------------------------

TfmStorages::TfmStorages(QWidget *owner, OpenArchive openArchive) : QDialog(owner), m_openArchive(std::move(openArchive))
{
    setWindowTitle(QStringLiteral("任务存档管理"));
    m_list = archiveList(143, this);
    auto *buttons = new QVBoxLayout;
    // Every button runs its command through RunCommand; the lambdas capture this, and the dialog
    // owns the buttons.
    const auto add = [&](const QString &text, const std::function<void()> &command) {
        QPushButton *b = DialogButton(text, this);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [command] { RunCommand(command); });
    };
    add(QStringLiteral("打开"), [this] { Open(false); });
    add(QStringLiteral("临时调整"), [this] { Open(true); });
    add(QStringLiteral("激活"), [this] { Activate(); });
    add(QStringLiteral("复制转存为"), [this] { CopyAs(); });
    add(QStringLiteral("删除"), [this] { Delete(); });
    add(QStringLiteral("导入存档"), [this] { ImportArchive(); });
    add(QStringLiteral("导出存档"), [this] { ExportArchive(); });
    add(QStringLiteral("刷新列表"), [this] { Refresh(); });
    buttons->addStretch();
    QPushButton *close = DialogButton(QStringLiteral("关闭"), this);
    buttons->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Double-clicking a row opens it normally, like the first button.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { RunCommand([this] { Open(false); }); });

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
}

void TfmStorages::Refresh()
{
    // Clears both the rows and m_infos before refilling, so row i keeps matching m_infos[i]; rows
    // follow the service's order.
    m_list->clear();
    m_infos.clear();
    const TSignInState &s = signInState();
    const QList<TInstInfo> infos = client()->QueryInstInfos(s.UserCode, s.Password, s.ClientIPCity);
    for (const TInstInfo &info : infos)
        addRow(info, false);
}

void TfmStorages::addRow(const TInstInfo &info, bool front)
{
    // Adds to m_infos and the list at the same end. A row added at the front also becomes current,
    // so the next action applies to it.
    QTreeWidgetItem *row = archiveRow(info.Name_, info.LastPostTime, info.Living);
    if (front) {
        m_infos.prepend(info);
        m_list->insertTopLevelItem(0, row);
        m_list->setCurrentItem(row);
    } else {
        m_infos.append(info);
        m_list->addTopLevelItem(row);
    }
}

const TInstInfo *TfmStorages::selected()
{
    // The current item must also be selected and its index must fall inside m_infos; otherwise the
    // user gets a hint and nullptr is returned. The result points into m_infos and must not be
    // kept across changes to it.
    const int at = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (at < 0 || at >= m_infos.size() || !m_list->currentItem()->isSelected()) {
        notifier().information(kHint, QStringLiteral("请正确选择需要操作的存档!"));
        return nullptr;
    }
    return &m_infos[at];
}

void TfmStorages::Open(bool adjust)
{
    const TInstInfo *info = selected();
    if (!info)
        return;
    // A task already open in a tab is only activated; the message differs between adjusting and
    // opening.
    if (TStudioTabBase *tab = FindStudioTab(info->Name_)) {
        ActivateStudioTab(tab);
        notifier().information(kHint, adjust ? QStringLiteral("相关存档已加载,请不要重复加载!")
                                             : QStringLiteral("相关存档已加载,请不要重复打开!"));
        return;
    }
    const TSignInState &s = signInState();
    std::optional<QByteArray> attachment;
    // The second-to-last argument names the purpose of the load. A failed call, or one that
    // returns no attachment, ends here with an error message.
    if (!client()->LoadInst(s.UserCode, s.Password, s.ClientIPCity, info->Name_,
                            adjust ? QStringLiteral("临时调整") : QStringLiteral("打开任务"), attachment)
        || !attachment) {
        notifier().error(QStringLiteral("错误"), QStringLiteral("无法从云上读取任务：") + info->Name_);
        return;
    }
    // Bytes that do not yield a JSON object throw ArchiveError, and the callback is not called.
    const std::optional<QJsonObject> json = JsonFromAttachment(*attachment);
    if (!json)
        throw ArchiveError(QStringLiteral("任务存档的内容不是有效的 JSON 对象！"));
    m_openArchive(*json, *info, adjust);
}

void TfmStorages::Activate()
{
    const TInstInfo *info = selected();
    if (!info)
        return;
    // Living tasks are refused before any confirmation is asked.
    if (info->Living) {
        notifier().information(kHint, QStringLiteral("已激活状态任务不能执行该操作!"));
        return;
    }
    if (!notifier().question(kHint, QStringLiteral("确定要激活该任务吗？选择是将执行激活该任务")))
        return;
    const TSignInState &s = signInState();
    QString ret;
    // The row keeps its image until the list is fetched again.
    if (!client()->MakeInstLiving(s.UserCode, s.Password, s.ClientIPCity, info->Name_, ret))
        notifier().question(kHint, ret);
}

void TfmStorages::CopyAs()
{
    const TInstInfo *info = selected();
    if (!info)
        return;
    QString newName;
    if (!AskName(this, QStringLiteral("请输入复制转存之后的任务名称"), newName))
        return;
    const TSignInState &s = signInState();
    QString stored;
    client()->CopyInst(s.UserCode, s.Password, s.ClientIPCity, info->Name_, newName, stored);
    // The new row has no CTID and is not living; its name is the one the service returns in
    // stored, not necessarily newName.
    addRow({QString(), stored, QDateTime::currentDateTime(), false}, true);
    notifier().information(kHint, QStringLiteral("已成功任务复制转存！"));
}

void TfmStorages::Delete()
{
    const TInstInfo *info = selected();
    if (!info)
        return;
    if (!notifier().question(kHint, QStringLiteral("确定要删除任务存档吗?选择\"是\"将执行删除")))
        return;
    // The index is taken while info still points into m_infos; removeAt leaves that pointer
    // dangling.
    const int at = int(info - m_infos.constData());
    const TSignInState &s = signInState();
    // The entry and its row are removed only after the remote call returns, and together, so the
    // two lists stay aligned.
    client()->DeleteInst(s.UserCode, s.Password, s.ClientIPCity, info->Name_);
    m_infos.removeAt(at);
    delete m_list->takeTopLevelItem(at);
    notifier().information(kHint, QStringLiteral("删除成功！"));
}

void TfmStorages::ExportArchive()
{
    const TInstInfo *info = selected();
    if (!info)
        return;
    const QString name = info->Name_;
    QString file;
    // The archive name is offered as the file name with the pks extension; cancelling ends the
    // export before anything is downloaded.
    if (!SelectSaveFile(this, QStringLiteral("存档导出"), ExecutableFolder(), file, name, QStringLiteral("pks"),
                        QStringLiteral("排课存档文件(*.pks)|*.pks")))
        return;
    const TSignInState &s = signInState();
    std::optional<QByteArray> attachment;
    if (!client()->LoadInst(s.UserCode, s.Password, s.ClientIPCity, name, QStringLiteral("存档导出"), attachment)
        || !attachment) {
        notifier().error(QStringLiteral("错误"), QStringLiteral("无法从云上读取任务：") + name);
        return;
    }
    writeArchiveFile(file, *attachment);
    notifier().information(kHint, QStringLiteral("已成功导出任务存档！"));
}

void TfmStorages::ImportArchive()
{
    QString file;
    if (!SelectOpenFile(this, QStringLiteral("请选择需要导入的排课存档(PKS格式)"),
                        QStringLiteral("排课存档文件(*.pks)|*.pks"), file, ExecutableFolder()))
        return;
    // Proposes the file name without its last suffix, which the user may change.
    QString name = QFileInfo(file).completeBaseName();
    if (!AskName(this, QStringLiteral("请输入导入后任务名称"), name))
        return;
    const QByteArray bytes = readArchiveFile(file);
    const TSignInState &s = signInState();
    QString ret;
    // On failure ret holds the service's message. On success it is taken as the stored task name
    // for the new row.
    if (!client()->NewInst(s.UserCode, s.Password, s.ClientIPCity, name, false, QStringLiteral("存档导入"), bytes,
                           ret)) {
        notifier().information(kHint, ret);
        return;
    }
    addRow({QString(), ret, QDateTime::currentDateTime(), false}, true);
    notifier().information(kHint, QStringLiteral("已成功导入任务存档！"));
}

void ShowStorages(QWidget *owner, const TfmStorages::OpenArchive &openArchive)
{
    // The list is filled before the dialog shows; an exception from Refresh leaves the dialog
    // unshown.
    TfmStorages dialog(owner, openArchive);
    dialog.Refresh();
    dialog.exec();
}

// ---- Task name --------------------------------------------------------------------------

namespace {

// Keeps only name characters when the user leaves the field.
class TNameEdit final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        // Stripping happens on each loss of focus, not on each keystroke.
        setText(StripToNameChars(text()));
        QLineEdit::focusOutEvent(event);
    }
};

} // namespace

TfmStrNativeGetor::TfmStrNativeGetor(QWidget *owner, const QString &topic, const QString &name) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("请确定任务名称"));
    // An empty topic falls back to the same text as the window title.
    auto *topicLabel = new QLabel(topic.isEmpty() ? QStringLiteral("请确定任务名称") : topic, this);
    m_name = new TNameEdit(name, this);
    m_name->setObjectName(QStringLiteral("名称"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(topicLabel);
    layout->addWidget(m_name);
    layout->addLayout(OkCancelRow(this, [this] { confirm(); }));
}

QString TfmStrNativeGetor::Name() const { return m_name->text(); }

void TfmStrNativeGetor::confirm()
{
    // 确定 pressed with Enter never takes the focus from the field.
    m_name->setText(StripToNameChars(m_name->text()));
    // A name with nothing left after stripping is refused with a hint, and the dialog stays open.
    if (m_name->text().isEmpty()) {
        notifier().information(kHint, QStringLiteral("请正确填写"));
        return;
    }
    accept();
}

bool AskName(QWidget *owner, const QString &topic, QString &name)
{
    // name is both the proposal and, on acceptance, the result; on cancel it is left unchanged.
    TfmStrNativeGetor dialog(owner, topic, name);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    name = dialog.Name();
    return true;
}

// ---- Storage location ---------------------------------------------------------------------

void ShowStorageLocation(QWidget *owner)
{
    // Display only: the path field is read-only and both radio buttons are disabled. A stored
    // place other than '网' or '地' leaves both unchecked.
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("排课数据保存位置"));
    auto *path = new QLineEdit(LocalDataFolder(), &dialog);
    path->setReadOnly(true);
    auto *cloud = new QRadioButton(QStringLiteral("云存储"), &dialog);
    auto *local = new QRadioButton(QStringLiteral("本地存储"), &dialog);
    const QChar place = signInState().ClientUser.默认存储位置;
    cloud->setChecked(place == u'网');
    local->setChecked(place == u'地');
    cloud->setEnabled(false);
    local->setEnabled(false);
    auto *places = new QHBoxLayout;
    places->addWidget(cloud);
    places->addWidget(local);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("本地存储路径"), &dialog));
    layout->addWidget(path);
    layout->addLayout(places);
    layout->addLayout(OkCancelRow(&dialog));
    dialog.exec();
}

} // namespace pk
