#include "app/widgets/file_dialogs.h"

#include "core/ascii.h"

#include <QDir>

namespace pk {

QString FilterTextToQt(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        filters.append(parts[i] + QStringLiteral(" (") + patterns.trimmed() + u')');
    }
    return filters.join(QStringLiteral(";;"));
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

} // namespace

bool SelectOpenFile(QWidget *owner, const QString &title, const QString &filter, QString &fileName,
                    const QString &initialFolder)
{
    QFileDialog dialog(owner, title, initialFolder, FilterTextToQt(filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().first();
    return true;
}

TSaveFileDialog::TSaveFileDialog(QWidget *owner, const QString &title, const QString &initialFolder,
                                 const QString &defaultName, const QString &ext)
    : QFileDialog(owner, title), m_ext(ext)
{
    // The dialog of our own, not the desktop's: only it calls accept(), where
    // the extension is added before the overwrite question.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilter(QStringLiteral("(*.") + ext + QStringLiteral(")"));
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
                    const QString &defaultName, const QString &ext)
{
    TSaveFileDialog dialog(owner, title, initialFolder, defaultName, ext);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString chosen = dialog.chosenFile();
    if (chosen.isEmpty())
        return false;
    fileName = chosen;
    return true;
}

} // namespace pk
