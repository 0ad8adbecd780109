#include "app/widgets/file_dialogs.h"

#include "core/ascii.h"

#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace pk {

QString FilterTextToQt(const QString &filter)
{
    // A name ending in parentheses that open on a wildcard shows its pattern.
    static const QRegularExpression ownPattern(QStringLiteral("\\(\\*[^()]*\\)$"));
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        patterns = u'(' + patterns.simplified() + u')';
        QString shown = parts[i].trimmed();
        if (!ownPattern.match(shown).hasMatch())
            shown = shown.isEmpty() ? patterns : shown + u' ' + patterns;
        filters.append(shown + u' ' + patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

void SetFileFilters(QFileDialog &dialog, const QString &filter)
{
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(FilterTextToQt(filter));
}

QString WithExtension(const QString &fileName, const QString &ext)
{
    const QString dotExt = u'.' + ext;
    if (asciiEndsWithIgnoreCase(fileName, dotExt))
        return fileName;
    return fileName + dotExt;
}

namespace {

QString joinFolder(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

// Qt's file list writes sizes and dates after the system's locale, not the
// program's (C on many machines: "2.00 KiB", "15 Dec 2026"), and its Chinese
// texts lack the word for a folder. The dialogs show them as a Chinese
// desktop does: 字节 below a KB, then KB, MB, GB; dates after the program's
// locale.
class TChineseFileColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case 1: return files->isDir(source) ? QString() : FileSizeText(files->size(source));
        case 2:
            if (files->isDir(source))
                return QStringLiteral("文件夹");
            break;
        case 3: return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        default: break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Qt sizes the detail list's columns after short English texts and leaves
// the name column its own wide default, so wider kinds and dates run out of
// the view. Here the size, kind and date columns are as wide as their titles
// and texts need (the widest the program's own files give, and those of the
// folder shown), the name column takes the rest of the view, and the dialog
// first opens wide enough for a usual name beside them.
class TFileColumnsFit final : public QObject {
public:
    TFileColumnsFit(QFileDialog &dialog, QTreeView &tree, QFileSystemModel &files)
        : QObject(&dialog), m_dialog(dialog), m_tree(tree)
    {
        const QMimeDatabase mimes;
        m_samples[0] = {FileSizeText(1023), FileSizeText(1073636966)}; // "1023 字节", "1023.9 MB"
        m_samples[1] << QStringLiteral("文件夹");
        for (const char *name : {"application/vnd.ms-excel", "application/pdf", "application/json", "application/gzip"})
            m_samples[1] << mimes.mimeTypeForName(QString::fromLatin1(name)).comment();
        m_samples[2] << QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 59)), QLocale::ShortFormat);
        dialog.installEventFilter(this);
        tree.viewport()->installEventFilter(this);
        connect(&files, &QFileSystemModel::directoryLoaded, this, [this, &files](const QString &path) {
            const auto *proxy = qobject_cast<const QAbstractProxyModel *>(m_tree.model());
            if (proxy && proxy->mapFromSource(files.index(path)) == m_tree.rootIndex()) {
                sizeDetails(true);
                fitName();
            }
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_tree.viewport() && event->type() == QEvent::Resize) {
            firstSizes();
            fitName();
        } else if (watched == &m_dialog && event->type() == QEvent::Show && !m_widened) {
            // Still before the window appears: its first size is the one the user sees.
            m_widened = true;
            firstSizes();
            const int missing = usualNameNeed() - (m_tree.viewport()->width() - detailsWidth());
            if (missing > 0)
                m_dialog.resize(m_dialog.width() + missing, m_dialog.height());
            fitName();
        }
        return false;
    }

private:
    QHeaderView *header() const { return m_tree.header(); }

    // A cell's text has the focus frame's margin and one pixel on each side;
    // Qt shortens a text whose width, to the fraction of a pixel, exceeds its room.
    int cellNeed(const QString &text) const
    {
        const int margin = m_tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &m_tree) + 1;
        return int(std::ceil(QFontMetricsF(m_tree.font()).horizontalAdvance(text))) + 2 * margin;
    }

    int titleNeed(int column) const
    {
        QStyle *style = header()->style();
        const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header());
        const QString title = header()->model()->headerData(column, Qt::Horizontal).toString();
        int need = int(std::ceil(QFontMetricsF(header()->font()).horizontalAdvance(title))) + 2 * margin;
        if (header()->isSortIndicatorShown() && header()->sortIndicatorSection() == column)
            need += style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header()) + margin;
        return need;
    }

    // What a name like the ones the program proposes needs beside its icon.
    int usualNameNeed() const
    {
        const int icon = m_tree.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &m_tree);
        return std::max(titleNeed(0), cellNeed(QStringLiteral("一中2026学年课表_结果输出.xls")) + icon + 4);
    }

    int detailsWidth() const { return header()->length() - header()->sectionSize(0); }

    void firstSizes()
    {
        if (!m_sized) {
            m_sized = true;
            sizeDetails(false);
        }
    }

    // Size, kind and date as wide as they need; only wider than they are
    // when keepWider (the user may have widened one).
    void sizeDetails(bool keepWider)
    {
        const QAbstractItemModel *model = m_tree.model();
        const QModelIndex root = m_tree.rootIndex();
        for (int column = 1; column <= 3 && column < header()->count(); ++column) {
            if (header()->isSectionHidden(column))
                continue;
            int need = titleNeed(column);
            for (const QString &text : m_samples[column - 1])
                need = std::max(need, cellNeed(text));
            for (int row = 0; row < model->rowCount(root); ++row)
                need = std::max(need, cellNeed(model->index(row, column, root).data().toString()));
            header()->resizeSection(column, keepWider ? std::max(header()->sectionSize(column), need) : need);
        }
    }

    // The name column fills the view and no more, down to its title's width.
    void fitName()
    {
        if (header()->isSectionHidden(0))
            return;
        header()->resizeSection(0, std::max(titleNeed(0), m_tree.viewport()->width() - detailsWidth()));
    }

    QFileDialog &m_dialog;
    QTreeView &m_tree;
    QStringList m_samples[3];
    bool m_sized = false;
    bool m_widened = false;
};

void showColumnsInChinese(QFileDialog &dialog)
{
    auto *columns = new TChineseFileColumns(&dialog);
    dialog.setProxyModel(columns);
    auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *files = qobject_cast<QFileSystemModel *>(columns->sourceModel());
    if (tree && files)
        new TFileColumnsFit(dialog, *tree, *files);
}

} // namespace

QString FileSizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 字节").arg(bytes);
    const char *const units[] = {"KB", "MB", "GB", "TB"};
    double size = double(bytes) / 1024;
    int unit = 0;
    // A size that would show as 1024.0 goes up a unit.
    for (; size >= 1023.95 && unit < 3; ++unit)
        size /= 1024;
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(size, 'f', 1) + u' ' + QLatin1String(units[unit]);
}

bool SelectOpenFile(QWidget *owner, const QString &title, const QString &filter, QString &fileName,
                    const QString &initialFolder)
{
    QFileDialog dialog(owner, title, initialFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    SetFileFilters(dialog, filter);
    showColumnsInChinese(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().first();
    return true;
}

TSaveFileDialog::TSaveFileDialog(QWidget *owner, const QString &title, const QString &initialFolder,
                                 const QString &defaultName, const QString &ext, const QString &filter)
    : QFileDialog(owner, title), m_ext(ext)
{
    // The dialog of our own, not the desktop's: only it calls accept(), where
    // the extension is added before the overwrite question.
    setOption(QFileDialog::DontUseNativeDialog);
    showColumnsInChinese(*this);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    SetFileFilters(*this, filter);
    if (!initialFolder.isEmpty())
        setDirectory(initialFolder);
    selectFile(joinFolder(initialFolder, defaultName + u'.' + ext));
}

void TSaveFileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (files.size() == 1 && !QFileInfo(files.first()).isDir()) {
        const QString full = WithExtension(files.first(), m_ext);
        if (full != files.first())
            selectFile(full);
    }
    QFileDialog::accept();
}

QString TSaveFileDialog::chosenFile() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : WithExtension(files.first(), m_ext);
}

bool SelectSaveFile(QWidget *owner, const QString &title, const QString &initialFolder, QString &fileName,
                    const QString &defaultName, const QString &ext, const QString &filter)
{
    TSaveFileDialog dialog(owner, title, initialFolder, defaultName, ext, filter);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString chosen = dialog.chosenFile();
    if (chosen.isEmpty())
        return false;
    fileName = chosen;
    return true;
}

} // namespace pk
