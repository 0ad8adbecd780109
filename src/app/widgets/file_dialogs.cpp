#include "app/widgets/file_dialogs.h"

#include "core/ascii.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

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

void showColumnsInChinese(QFileDialog &dialog)
{
    dialog.setProxyModel(new TChineseFileColumns(&dialog));
    // The date column is as wide as Qt's own short dates, and the type column
    // as Qt's narrow default; ours and the Chinese kinds of the files the
    // program writes show whole.
    if (auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = tree->header();
        const int margins = 4 * tree->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const auto widen = [&](int section, const QStringList &texts) {
            int wanted = 0;
            for (const QString &text : texts)
                wanted = std::max(wanted, tree->fontMetrics().horizontalAdvance(text) + margins);
            header->resizeSection(section, std::max(header->sectionSize(section), wanted));
        };
        QStringList kinds{QStringLiteral("文件夹")};
        const QMimeDatabase mimes;
        for (const char *name : {"application/vnd.ms-excel", "application/pdf", "application/json", "application/gzip"})
            kinds << mimes.mimeTypeForName(QString::fromLatin1(name)).comment();
        widen(2, kinds);
        widen(3, {QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 59)), QLocale::ShortFormat)});
    }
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
