// The main window's task commands: new, open, adjust, save, copy and close a
// task, and the raw task files.
#include "app/ui/main_window.h"

#include "app/archive_bytes.h"
#include "app/local_archives.h"
#include "app/soap_client.h"
#include "app/ui/archive_dialogs.h"
#include "app/ui/dialog_parts.h"
#include "app/ui/engine_port.h"
#include "app/ui/main_window_common.h"
#include "app/ui/task_icons.h"
#include "app/ui/window_hooks.h"
#include "app/widgets/file_dialogs.h"
#include "core/current_task.h"
#include "core/notifier.h"
#include "core/save_file.h"
#include "core/signin.h"
#include "model/inst.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>

namespace pk {

using namespace main_window_detail;

// ---- New task ----------------------------------------------------------------------------------

bool TMainForm::TryNewTask()
{
    // Without a wizard hook nothing happens and false is returned; the resync guard is not yet in
    // place.
    if (!windowHooks().ShowNewTaskWizard)
        return false;
    // On every return after this, exceptions included, the current task is realigned with the
    // visible page.
    const auto resync = qScopeGuard([this] { syncCurrentToPage(); });
    std::unique_ptr<TInst> task;
    bool scheduleAtOnce = false;
    // A cancelled wizard, or one that produced no task, returns false.
    if (!windowHooks().ShowNewTaskWizard(this, task, scheduleAtOnce) || !task)
        return false;
    TInst *inst = task.get();
    // Made current before the engine checks; ShowTask sets it again.
    setCurrentTask(inst);
    // Only a task that passes the check gets its run-time state built.
    const bool scened = enginePort().CheckBefore战阵开场(*inst);
    if (scened)
        enginePort().战阵开场(*inst);
    TStudioTabBase *tab = ShowTask(std::move(task));
    // A task that fails the check still opens, masked, and counts as created.
    if (!scened) {
        tab->doMaskOn();
        return true;
    }
    tab->RefreshAllEQs();
    if (scheduleAtOnce) {
        {
            // The window is disabled while scheduling runs; the guard re-enables it even if
            // Schedule throws.
            setEnabled(false);
            const auto enable = qScopeGuard([this] { setEnabled(true); });
            // Lessons the wizard placed keep their places.
            TScheduleRequest request = TScheduleRequest::AllLessons();
            // With TakeOffFirst off, lessons the wizard placed are not taken off before
            // scheduling.
            request.TakeOffFirst = false;
            enginePort().Schedule(*inst, request);
        }
        // Refreshed after the inner block, with the window enabled again.
        tab->RefreshAfter课表大排大撤();
        warnWhenLessonsWait();
    }
    return true;
}

// ---- Pages -------------------------------------------------------------------------------------

TStudioTabBase *TMainForm::ShowTask(std::unique_ptr<TInst> inst)
{
    // The raw pointer is taken before ownership moves into the tab.
    TInst *raw = inst.get();
    // A CreateStudioTab hook may make its own tab type; without it the base tab is used.
    TStudioTabBase *tab = windowHooks().CreateStudioTab ? windowHooks().CreateStudioTab(std::move(inst))
                                                        : new TStudioTabBase(std::move(inst));
    setCurrentTask(raw);
    // A fresh page starts as its own saved state, so it counts as unchanged until edited.
    tab->RememberSavedState();
    const int index = m_pages->addTab(tab, TaskImage(tab->GetTabImageIndex()), tab->Caption());
    m_pages->show();
    m_browser->hide();
    m_pages->setCurrentIndex(index);
    // onPageChanged is also called directly for the new index.
    onPageChanged(index);
    return tab;
}

void TMainForm::OpenArchivedTask(const QJsonObject &json, QChar place, bool living, const QString &name,
                                 const QString &CTID, bool adjust)
{
    // A failed read frees the half-read task and leaves no task current.
    const auto resync = qScopeGuard([this] { syncCurrentToPage(); });
    // Reads the formal task; for an adjustment the second reader takes that task over and returns
    // the adjusted one.
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn正式(json, place, CTID, name, living);
    if (adjust)
        inst = TInst::CreateFromJosn调整(json, std::move(inst));
    TInst *raw = inst.get();
    setCurrentTask(raw);
    // The run-time state is built only for a task that passes validation;
    // one that fails opens masked, its message shown.
    const bool scened = enginePort().CheckBefore战阵开场(*raw);
    if (scened)
        enginePort().战阵开场(*raw);
    TStudioTabBase *tab = ShowTask(std::move(inst));
    if (scened)
        tab->RefreshAllEQs();
    else
        tab->doMaskOn();
}

// Closes one page, asking about unsaved changes first; false means the page stays open (cancelled,
// or the chosen save failed), true that it is gone or was never a page.
bool TMainForm::CloseTab(TStudioTabBase *tab)
{
    const int index = m_pages->indexOf(tab);
    if (index < 0)
        return true;
    TInst *inst = tab->Inst();
    // Only living tasks that are not LSTZ are asked about; others close without a question.
    if (!inst->IsLSTZ() && inst->FLiving) {
        // Brought to the front before the question so the user sees which task it concerns.
        m_pages->setCurrentIndex(index);
        if (tab->HasUnsavedChanges()) {
            // 取消 keeps the page open with its changes.
            switch (notifier().questionYesNoCancel(
                kHint, QStringLiteral("任务“%1”有尚未保存的修改，是否先保存？").arg(inst->Name()))) {
            case Notifier::Answer::Yes:
                // The save has said why it failed; say what became of the page.
                if (!SaveTask()) {
                    notifier().warning(kHint, QStringLiteral("任务“%1”未保存，仍保持打开。\n"
                                                             "如要放弃修改并关闭，请在询问是否保存时选择“否”。")
                                                  .arg(inst->Name()));
                    return false;
                }
                break;
            case Notifier::Answer::No:
                break;
            case Notifier::Answer::Cancel:
                return false;
            }
        }
    }
    // dimIndex gives -1 for a dimension without a button, and qMax clamps that to slot 0, so the
    // first timetable button is unchecked then.
    if (QToolButton *b = m_dimButtons[qMax(0, dimIndex(tab->DIM()))])
        b->setChecked(false);
    m_pages->removeTab(index);
    // The tab was handed the task's unique_ptr in ShowTask; it is taken out of the tab widget
    // before it is deleted.
    delete tab;
    // Re-syncs the current task with whatever page is shown now.
    syncCurrentToPage();
    if (m_pages->count() == 0) {
        m_pages->hide();
        m_browser->show();
    }
    return true;
}

bool TMainForm::CloseCurrentTask()
{
    TStudioTabBase *tab = currentTab();
    return tab ? CloseTab(tab) : true;
}

bool TMainForm::CloseAllTasks()
{
    // Always closes the first page; the first refusal stops the loop and returns false, leaving
    // that page and the ones after it open.
    while (m_pages->count() > 0) {
        m_pages->setCurrentIndex(0);
        if (!CloseTab(static_cast<TStudioTabBase *>(m_pages->widget(0))))
            return false;
    }
    return true;
}

// ---- Archives -------------------------------------------------------------------------------------

namespace {

// Loads an archive as a JSON object: place 地 reads the local archive file named after the task,
// any other place asks the server; every failure throws ArchiveError with its own message, so
// nothing is returned empty.
QJsonObject readArchive(QChar place, const QString &name, const QString &forWhat)
{
    std::optional<QJsonObject> json;
    if (place == u'地') {
        const std::optional<QString> path = LocalArchivePath(name);
        if (!path)
            throw ArchiveError(QStringLiteral("任务名称不能用作文件名：") + name);
        json = LoadJsonFile(*path);
    } else {
        const TSignInState &s = signInState();
        std::optional<QByteArray> attachment;
        // forWhat is sent with the request; a failed call and a missing attachment both throw.
        if (!CreateSrClient()->LoadInst(s.UserCode, s.Password, s.ClientIPCity, name, forWhat, attachment)
            || !attachment)
            throw ArchiveError(QStringLiteral("无法从云上读取任务：") + name);
        json = JsonFromAttachment(*attachment);
    }
    if (!json)
        throw ArchiveError(QStringLiteral("任务存档的内容不是有效的 JSON 对象！"));
    return *json;
}

} // namespace

void TMainForm::OpenTask()
{
    QChar place;
    bool living = false;
    QString name, ctid;
    if (!OpenTaskDialog(this, QStringLiteral("选择要打开的排课实例"), place, living, name, ctid))
        return;
    // The archive is read before OpenArchivedTask runs, so a read failure throws with no task
    // opened or made current.
    OpenArchivedTask(readArchive(place, name, QStringLiteral("打开任务")), place, living, name, ctid, false);
}

void TMainForm::AdjustTask()
{
    QChar place;
    bool living = false;
    QString name, ctid;
    if (!OpenTaskDialog(this, QStringLiteral("选择要临时调整的排课实例"), place, living, name, ctid))
        return;
    // Same as OpenTask, but the archive goes through the adjustment reader.
    OpenArchivedTask(readArchive(place, name, QStringLiteral("临时调整")), place, living, name, ctid, true);
}

bool TMainForm::SaveTask()
{
    // Saves the current task where it came from, to the server for 网 and to the local archive
    // otherwise; the checks short-circuit in order, so a later one runs only when the earlier ones
    // passed.
    if (!CheckInstPresent() || !CheckInstNotLSTZ() || !CheckInstLiving() || !EnsureInstScened())
        return false;
    TInst &inst = *currentTask();
    const QString unexpected = QStringLiteral("出现意外错误，请重新尝试！");
    if (inst.F存储位置 == u'网') {
        try {
            const TSignInState &s = signInState();
            QString ret;
            // On refusal the server's message, returned in ret, is shown as the error.
            if (!CreateSrClient()->SaveInst(s.UserCode, s.Password, s.ClientIPCity, inst.Name(),
                                            AttachmentFromJson(inst.SaveToJosn()), ret)) {
                notifier().error(kError, ret);
                return false;
            }
        } catch (...) {
            notifier().error(kError, unexpected);
            return false;
        }
    } else {
        try {
            const std::optional<QString> path = LocalArchivePath(inst.Name());
            if (!path) {
                notifier().error(kError, QStringLiteral("任务名称不能用作文件名：") + inst.Name());
                return false;
            }
            // The data folder is created first, so a first local save has a folder to go to.
            QDir().mkpath(LocalDataFolder());
            // Written aside and renamed: a failed save keeps the old archive.
            writeArchiveFile(*path, AttachmentFromJson(inst.SaveToJosn()));
        } catch (...) {
            notifier().error(kError, unexpected);
            return false;
        }
    }
    // Reached only on success, so a failed save leaves the page's unsaved state as it was.
    currentTab()->RememberSavedState();
    notifier().information(kHint, QStringLiteral("保存成功！"));
    return true;
}

void TMainForm::CopyTask()
{
    if (!CheckInstPresent() || !CheckInstNotLSTZ())
        return;
    QString newName;
    if (!AskName(this, QStringLiteral("请输入复制转存之后的任务名称"), newName))
        return;
    const TSignInState &s = signInState();
    const std::unique_ptr<ISr> sr = CreateSrClient();
    QString stored, ret;
    // The server's name for the copy, returned in stored, is the one then made living.
    sr->CopyInst(s.UserCode, s.Password, s.ClientIPCity, currentTask()->Name(), newName, stored);
    if (!sr->MakeInstLiving(s.UserCode, s.Password, s.ClientIPCity, stored, ret)) {
        notifier().error(kError, ret);
        return;
    }
    notifier().information(QString(), QStringLiteral("当前任务已成功复制转存！"));
}

void TMainForm::OpenRawTask()
{
    QString file;
    if (!SelectOpenFile(this, QStringLiteral("请选择本地原始PK文件"), QStringLiteral("原始PK文件(*.PK)|*.PK"), file,
                        ExecutableFolder()))
        return;
    // The file must hold a JSON object, otherwise ArchiveError is thrown.
    const std::optional<QJsonObject> json = jsonFromArchiveText(readArchiveFile(file));
    if (!json)
        throw ArchiveError(QStringLiteral("文件的内容不是有效的 JSON 对象：") + file);
    // Opened as a local, living task named after the file's base name, with a fixed text in place
    // of a CTID.
    OpenArchivedTask(*json, u'地', true, QFileInfo(file).completeBaseName(), QStringLiteral("CTID未加载"), false);
}

void TMainForm::SaveRawTask()
{
    if (!CheckInstPresent())
        return;
    TSaveFileDialog dialog(this, QStringLiteral("存为本地原始PK文件"), ExecutableFolder(), currentTask()->Name(),
                           QStringLiteral("pk"), QStringLiteral("原始PK文件 (*.pk)|*.PK"));
    // The overwrite question is asked below instead, after the refusal check.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString file = dialog.selectedFiles().value(0);
    if (file.isEmpty())
        return;
    // A name not ending in PK, such as "plan.txt", becomes "plan.txt.pk"; the test ignores case.
    if (file.right(2).toUpper() != QLatin1String("PK"))
        file += QStringLiteral(".pk");
    // A save that would be refused (a pipe or a folder stands there) is
    // refused before the user is asked whether to lose what is there.
    if (const QString refusal = saveRefusal(file); !refusal.isEmpty())
        throw ArchiveError(withReason(QStringLiteral("无法写入文件：") + file, refusal));
    // Asked only when the file exists; a No leaves it untouched.
    if (QFileInfo::exists(file)
        && !notifier().question(kHint, QStringLiteral("已存在同名文件,继续执行将导致原文件被删除！是否继续?")))
        return;
    writeArchiveFile(file, archiveTextFromJson(currentTask()->SaveToJosn()));
}

} // namespace pk
