#pragma once

#include "app/soap_client.h"

#include <QDateTime>
#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QLabel;

namespace pk {

// One listed archive: cloud copies and local files alike.
struct TInstXInfo {
    QString CTID;
    QString XName; // the name as listed, with its place prefix in the mode '☉'
    QDateTime LastPostTime;
    bool Living = false;
};

// The archives to list in the listing mode ('地' local only, '网' cloud only,
// '☉' both, each name after "【本地】" or "【云上】"), latest first.
QList<TInstXInfo> ListTaskArchives(const QList<TInstInfo> &cloud, QChar mode);
// The place of a listed archive ('地' or '网'); in the mode '☉' by its prefix,
// raising "TfmInstDialog.Get存储位置OfInstXInfo" for a name without one.
QChar Get存储位置OfInstXInfo(const TInstXInfo &info, QChar mode);
// The task name of a listed archive: without the prefix in the mode '☉'.
QString NameOfInstXInfo(const TInstXInfo &info, QChar mode);

// The open-task dialog: the listed archives and a name field.
class TfmInstDialog : public QDialog {
public:
    TfmInstDialog(QWidget *owner, const QString &topic, const QList<TInstXInfo> &infos, QChar mode);

    QTreeWidget *List() const { return m_list; }
    QLineEdit *NameEdit() const { return m_name; }
    // The archive chosen with 确定.
    const TInstXInfo &Chosen() const { return m_chosen; }

private:
    void confirm();

    QList<TInstXInfo> m_infos;
    QChar m_mode;
    QTreeWidget *m_list;
    QLineEdit *m_name;
    TInstXInfo m_chosen;
};

// Lists the archives of the account's listing mode (the cloud list fetched
// first unless the mode is '地'), lets the user choose one and hands back its
// place, living flag, name and identifier. A task already open is refused
// inside the dialog (its page is activated). False on cancel; a failing cloud
// list shows its error and answers false.
bool OpenTaskDialog(QWidget *owner, const QString &topic, QChar &place, bool &living, QString &name,
                    QString &CTID);

// The cloud archive manager "任务存档管理".
class TfmStorages : public QDialog {
public:
    // How the manager hands an opened archive to the main window: the task
    // object, its row, and whether it is a temporary adjustment.
    using OpenArchive = std::function<void(const QJsonObject &json, const TInstInfo &info, bool adjust)>;

    TfmStorages(QWidget *owner, OpenArchive openArchive);

    QTreeWidget *List() const { return m_list; }
    const QList<TInstInfo> &Infos() const { return m_infos; }
    // Clears the list and fetches it again (刷新列表).
    void Refresh();

    // The commands of the buttons.
    void Open(bool adjust);
    void Activate();
    void CopyAs();
    void Delete();
    void ExportArchive();
    void ImportArchive();

private:
    void addRow(const TInstInfo &info, bool front);
    // The selected row's entry, or nullptr after the message.
    const TInstInfo *selected();

    OpenArchive m_openArchive;
    QList<TInstInfo> m_infos;
    QTreeWidget *m_list;
};

void ShowStorages(QWidget *owner, const TfmStorages::OpenArchive &openArchive);

// A task name: the topic above one field; the text keeps only digits, Latin
// letters and CJK characters when the field loses the focus and at 确定; an
// empty name shows "请正确填写" and the dialog stays.
class TfmStrNativeGetor : public QDialog {
public:
    TfmStrNativeGetor(QWidget *owner, const QString &topic, const QString &name);

    QLineEdit *NameEdit() const { return m_name; }
    QString Name() const;

private:
    void confirm();

    QLineEdit *m_name;
};

bool AskName(QWidget *owner, const QString &topic, QString &name);

// "排课数据保存位置": where local archives are kept and the account's
// default place; read only.
void ShowStorageLocation(QWidget *owner);

} // namespace pk
