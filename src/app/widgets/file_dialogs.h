#pragma once

#include <QFileDialog>
#include <QString>

class QWidget;

namespace pk {

// "desc|*.a;*.b|desc2|*.c" (the filter texts the callers pass) to Qt's
// "desc (*.a *.b);;desc2 (*.c)", for a dialog that shows each filter by the
// part before the patterns Qt reads (QFileDialog::HideNameFilterDetails):
// a name that shows its own pattern, "Excel97-2003(*.xls)", is shown as it
// is; one that does not, "desc", is shown with the patterns, "desc (*.a *.b)".
QString FilterTextToQt(const QString &filter);
// The dialog's filters from a filter text as above, each shown once with
// its pattern.
void SetFileFilters(QFileDialog &dialog, const QString &filter);
// The name with "." + ext appended unless it already ends with it (ASCII
// case ignored): a.txt -> a.txt.jsz, b.JSZ stays.
QString WithExtension(const QString &fileName, const QString &ext);
// A file's size as the dialogs show it: "512 字节", "2.0 KB", "3.4 MB",
// "1000.0 KB"; no group separator.
QString FileSizeText(qint64 bytes);

// An open dialog; true and the chosen path when the user confirms.
bool SelectOpenFile(QWidget *owner, const QString &title, const QString &filter, QString &fileName,
                    const QString &initialFolder);
// A save dialog proposing initialFolder/defaultName.ext with the given
// filter (as for the open dialog, e.g. "Excel97-2003(*.xls)|*.xls"); the
// extension is appended before the dialog asks about an existing file, so
// its question is about the name that will be written.
bool SelectSaveFile(QWidget *owner, const QString &title, const QString &initialFolder, QString &fileName,
                    const QString &defaultName, const QString &ext, const QString &filter);

// The save dialog itself (tests drive it).
class TSaveFileDialog : public QFileDialog {
public:
    TSaveFileDialog(QWidget *owner, const QString &title, const QString &initialFolder,
                    const QString &defaultName, const QString &ext, const QString &filter);
    // The chosen name, extension included.
    QString chosenFile() const;

protected:
    void accept() override;

private:
    QString m_ext;
};

} // namespace pk
