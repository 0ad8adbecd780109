// The main window's commands: guards, scheduling runs through the engine
// port, saving, copying, closing, the password, brand pages.
#include "app/archive_bytes.h"
#include "app/local_archives.h"
#include "app/soap_client.h"
#include "app/ui/archive_dialogs.h"
#include "app/ui/command.h"
#include "app/ui/desktop_open.h"
#include "app/ui/engine_port.h"
#include "app/ui/main_window.h"
#include "app/ui/progress_windows.h"
#include "app/ui/small_dialogs.h"
#include "app/ui/window_hooks.h"
#include "app/widgets/file_dialogs.h"
#include "core/calendar.h"
#include "core/progress.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "engine/runtime/run_time_state.h"
#include "model/entities/groups.h"
#include "model/entities/teacher.h"
#include "ui_support.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QCursor>
#include <QEnterEvent>
#include <QStyleOptionToolButton>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>

using namespace pk;
using namespace pktest;

namespace {

// The engine as the shell sees it, recording each call.
class FakeEngine final : public TEnginePort {
public:
    bool validates = true;
    // When false, SOWUnSettles only records the call and every placement stays as it was; the
    // withdrawal test sets it so lessons really come off and their positions can be checked
    // afterwards.
    bool takesOff = false; // withdrawals take the lessons off the timetable
    // Returned unchanged by Teacher单时课数禁超一孬; the export test sets it to -1, and with that value
    // the export command asks before writing anything.
    float clash = 0;
    // Log of port calls in the order they arrive, one entry per call; tests compare the whole
    // list, so an extra, missing or reordered call fails them.
    QStringList calls;
    // Runs inside Schedule before it returns, so a test can look at the window in the middle of a
    // run or throw from there to simulate a failed run.
    std::function<void()> duringRun;

    bool CheckBefore战阵开场(TInst &) override
    {
        calls << QStringLiteral("check");
        // On failure the error goes through the installed notifier, so the text a test expects in
        // texts(notes) is the second string, under the 错误 caption.
        if (!validates)
            notifier().error(QStringLiteral("错误"), QStringLiteral("请检查修正有关设置："));
        return validates;
    }
    void 战阵开场(TInst &inst) override
    {
        calls << QStringLiteral("开场");
        // 开场 installs a fresh TSOW战阵 and 收场 resets it, so the pair brackets one built run-time
        // state; the editor test expects both calls around opening an editor.
        inst.F战阵 = std::make_unique<TSOW战阵>();
    }
    void 战阵收场(TInst &inst) override
    {
        calls << QStringLiteral("收场");
        inst.F战阵.reset();
    }
    // Records only how many lessons were handed over, e.g. "unsettle 0" when nothing is placed;
    // with takesOff, only settled lessons are taken off, so a waiting lesson in the list is left
    // alone.
    void SOWUnSettles(TInst &, const QList<TParket *> &parkets) override
    {
        calls << QStringLiteral("unsettle %1").arg(parkets.size());
        if (takesOff)
            for (TParket *p : parkets)
                if (p->Settled())
                    p->TakeOff();
    }
    // "schedule SCOPE TAKE-OFF-FIRST MODE"
    TScheduleSummary Schedule(TInst &, const TScheduleRequest &r) override
    {
        // Indexed by int(r.Scope), so the three scope values are assumed to be 0, 1 and 2 in this
        // order; a full run logs "schedule all 1 1" and remaining lessons log "schedule remaining
        // 0 0".
        const char *scope[] = {"all", "remaining", "called"};
        calls << QStringLiteral("schedule %1 %2 %3")
                     .arg(QLatin1String(scope[int(r.Scope)]))
                     .arg(int(r.TakeOffFirst))
                     .arg(int(r.允许触动消极课子));
        // A throw from the hook leaves Schedule before the empty summary is returned and reaches
        // the window's command handling.
        if (duringRun)
            duringRun();
        // The default summary reports no result, so any warning afterwards comes from the task's
        // own lists, such as FWaitingParkets.
        return {};
    }
    float Teacher单时课数禁超一孬(const TInst &) override { return clash; }
};

// The three guard refusals, each expected as the first message under the 提示 caption; kUnplaced is
// the warning after a run that leaves waiting lessons.
const QString kNoTask = QStringLiteral("当前没有任务实例！");
const QString kLSTZ = QStringLiteral("当前为临时调整，无法进行有关操作！");
const QString kSleeping = QStringLiteral("当前任务处于休眠状态未激活，无法进行有关操作！");
const QString kUnplaced = QStringLiteral("有少数课未得到安排，请检查有关设置并予以调整。\n"
                                         "强烈建议您启用“优化调节”功能选项，完美提升排课效果！！");

// Members are built in declaration order and destroyed in reverse, so the window, declared last,
// is made after the data folder, service, sign-in, notifier, engine port and hooks are in place
// and goes before any of them.
class MainWindowTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The window is destroyed here while the scopes it uses are still alive; afterwards no
        // current task may be left behind.
        window.reset();
        EXPECT_EQ(pk::currentTask(), nullptr);
    }

    // The window takes ownership of the task and returns the page that shows it.
    TStudioTabBase *open(std::unique_ptr<TInst> task) { return window->ShowTask(std::move(task)); }
    // living = false gives the sleeping task the guard test needs; u'地' is the place the local
    // save test writes to the data folder.
    TStudioTabBase *openTask(const QString &name, QChar place = u'地', bool living = true)
    {
        return open(makeTask(name, place, living));
    }
    TStudioTabBase *openAdjustment(const QString &name)
    {
        // An adjustment is built from smallTaskObject plus a task of that name, and its page is
        // the state the kLSTZ guard refuses.
        return open(TInst::CreateFromJosn调整(smallTaskObject(), makeTask(name)));
    }
    // The ASSERTs end only this helper on failure, not the calling test, which then goes on with
    // its later checks.
    void trigger(const QString &caption)
    {
        QAction *a = window->Action(caption);
        // A missing action would otherwise be dereferenced; the caption is printed so the failing
        // command can be seen.
        ASSERT_NE(a, nullptr) << caption.toStdString();
        ASSERT_TRUE(a->isEnabled()) << caption.toStdString();
        a->trigger();
    }

    // Declared first so the temporary directory exists before the data folder under it is set.
    QTemporaryDir dir;
    ScopedLocalDataFolder data{dir.path() + QStringLiteral("/datas")};
    // No service answers here: a sign-out at the end fails at once.
    ScopedServiceConfig service{ServiceConfig{QStringLiteral("http://127.0.0.1:9"), 5000}};
    // Signed in for the whole test; the window signs out when it is destroyed, which is why tests
    // that rebuild the window sign in again.
    ScopedSignIn signIn{QStringLiteral("tester"), samplePayload()};
    // Records every message and answers questions from its answer and cancel fields, which tests
    // set before the command that asks.
    RecordingNotifier notes;
    ScopedNotifier notifierScope{&notes};
    FakeEngine engine;
    // Installs FakeEngine as the port, so every scheduling command in these tests reaches the
    // recording methods above.
    ScopedEnginePort enginePortScope{&engine};
    // Counts opened editors; only ShowCourses and ShowRuleTuning are registered, so entries
    // needing other windows are disabled.
    int editorCalls = 0;
    // The immediately called lambda builds the hooks in place, so the member can be initialised
    // from a single expression.
    ScopedWindowHooks hooks{[this] {
        TWindowHooks h;
        h.ShowCourses = [this](QWidget *) { ++editorCalls; };
        h.ShowRuleTuning = [this](QWidget *) { ++editorCalls; };
        return h;
    }()};
    std::unique_ptr<TMainForm> window = std::make_unique<TMainForm>();
};

TEST_F(MainWindowTest, GuardsRefuseWithTheirMessagesAndLetTheRestThrough)
{
    // None opens no task, Adjustment opens an adjustment and Sleeping opens a task that is not
    // living.
    enum State { None, Adjustment, Sleeping };
    // Hidden menu items cannot be triggered: their commands are called.
    const auto copy = [this] { window->CopyTask(); };
    // Each case is one command in one state; a case with run calls it directly instead of
    // triggering a menu item.
    const struct {
        const char *command;
        std::function<void()> run;
        State state;
        QString message; // empty: the guards let it through
    } cases[] = {
        {"全体自动排课", {}, None, kNoTask},   {"全体自动排课", {}, Adjustment, kLSTZ}, {"全体自动排课", {}, Sleeping, kSleeping},
        {"保存", {}, None, kNoTask},           {"保存", {}, Adjustment, kLSTZ},         {"保存", {}, Sleeping, kSleeping},
        {"全体撤销排课", {}, None, kNoTask},   {"全体撤销排课", {}, Adjustment, kLSTZ}, {"全体撤销排课", {}, Sleeping, kSleeping},
        {"复制备份为", copy, None, kNoTask},   {"复制备份为", copy, Adjustment, kLSTZ},
        {"班级总课表(简)", {}, None, kNoTask}, {"班级总课表(简)", {}, Adjustment, {}},  {"教师总课表(详)", {}, Sleeping, {}},
        {"科目", {}, None, kNoTask},           {"科目", {}, Adjustment, {}},            {"科目", {}, Sleeping, kSleeping},
        {"排课优化调节", {}, None, kNoTask},   {"排课优化调节", {}, Adjustment, {}},    {"排课优化调节", {}, Sleeping, kSleeping},
        {"任务基本信息", {}, None, kNoTask},
    };
    // Every case starts from no open task: the task for its state is opened here and every page is
    // closed at the end of the case.
    for (const auto &c : cases) {
        const QString command = QString::fromUtf8(c.command);
        // The state prints as its number, so 0 is None, 1 Adjustment and 2 Sleeping.
        SCOPED_TRACE(command.toStdString() + " in state " + std::to_string(c.state));
        if (c.state == Adjustment)
            openAdjustment(QStringLiteral("任务"));
        else if (c.state == Sleeping)
            openTask(QStringLiteral("任务"), u'地', false);
        notes.messages.clear();
        editorCalls = 0;
        if (c.run)
            c.run();
        else
            trigger(command);
        // A command the guards let through may still show other messages of its own; only the
        // three guard texts must be absent.
        if (c.message.isEmpty()) {
            EXPECT_FALSE(texts(notes).contains(kNoTask) || texts(notes).contains(kLSTZ) || texts(notes).contains(kSleeping))
                << texts(notes).join(u'|').toStdString();
        } else {
            // A refused command shows its guard text first and opens no editor.
            ASSERT_FALSE(notes.messages.empty());
            EXPECT_EQ(notes.messages.front().text, c.message);
            EXPECT_EQ(notes.messages.front().caption, QStringLiteral("提示"));
            EXPECT_EQ(editorCalls, 0);
        }
        // Closing every page here also clears the current task before the next case opens its own.
        window->CloseAllTasks();
    }
}

TEST_F(MainWindowTest, EditorGuardMasksThePageAndTearsTheRunTimeStateDown)
{
    TStudioTabBase *tab = openTask(QStringLiteral("任务"));
    // Builds the run-time state first, so the editor command has one to tear down.
    ASSERT_TRUE(window->EnsureInstScened());
    trigger(QStringLiteral("科目"));
    EXPECT_EQ(editorCalls, 1);
    EXPECT_TRUE(tab->Masked());
    EXPECT_FALSE(tab->Inst()->Thescened());
    // The check and 开场 come from EnsureInstScened, 收场 from opening the editor.
    EXPECT_EQ(engine.calls, (QStringList{"check", "开场", "收场"}));

    // A timetable button asks for the timetable again: built and unmasked.
    window->Button(QStringLiteral("教师课表"))->click();
    // The timetable button validates and builds again, which also unmasks the page and switches
    // the window to the 师 dimension.
    EXPECT_FALSE(tab->Masked());
    EXPECT_TRUE(tab->Inst()->Thescened());
    EXPECT_EQ(window->DIM(), TDim::师);
}

TEST_F(MainWindowTest, MaskedPageWhoseValidationFailsKeepsItsDimensionButton)
{
    TStudioTabBase *tab = openTask(QStringLiteral("任务"));
    trigger(QStringLiteral("科目"));
    ASSERT_TRUE(tab->Masked());
    // Set only after the page is masked, so the failure hits the rebuild the button asks for.
    engine.validates = false;
    notes.messages.clear();
    window->Button(QStringLiteral("场地课表"))->click();
    EXPECT_TRUE(tab->Masked());
    // The window stays on 班, the dimension it showed before the click, because the failed
    // validation stops the switch.
    EXPECT_EQ(window->DIM(), TDim::班);
    // The engine's error text is the only message; the window adds none of its own.
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("请检查修正有关设置：")});
}

TEST_F(MainWindowTest, AutomaticRunsCallTheEngineInOrderAndWarnOfWaitingLessons)
{
    TStudioTabBase *tab = openTask(QStringLiteral("任务"));
    // Adds three waiting lessons to the current task; the fake Schedule places none, so all three
    // still wait after the run.
    elemWithWaitingLessons(3);
    ASSERT_EQ(tab->Inst()->FWaitingParkets.size(), 3);

    trigger(QStringLiteral("全体自动排课"));
    // A full run validates, builds, then schedules all lessons with taking off first and the last
    // flag both set to 1.
    EXPECT_EQ(engine.calls, (QStringList{"check", "开场", "schedule all 1 1"}));
    // Exactly one message: the kUnplaced warning, because waiting lessons remain after the run.
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].kind, RecordingNotifier::Kind::Warning);
    EXPECT_EQ(notes.messages[0].caption, QStringLiteral("警告"));
    EXPECT_EQ(notes.messages[0].text, kUnplaced);
    // The window is enabled again once the run is over.
    EXPECT_TRUE(window->isEnabled());

    // The remaining lessons only: nothing taken off first, others stay put.
    engine.calls.clear();
    // The state built by the previous run is reused, so no check or 开场 is logged before
    // scheduling.
    trigger(QStringLiteral("编排剩余课(其它保持不动)"));
    EXPECT_EQ(engine.calls, (QStringList{"schedule remaining 0 0"}));

    // Withdrawing builds nothing again.
    engine.calls.clear();
    trigger(QStringLiteral("全体撤销排课"));
    // No lesson was placed, so zero lessons are handed over and no confirmation is asked, as the
    // withdrawal test shows.
    EXPECT_EQ(engine.calls, (QStringList{"unsettle 0"}));
}

TEST_F(MainWindowTest, FailedRunShowsItsErrorAndLeavesWindowEnabledAndProgressClosed)
{
    openTask(QStringLiteral("任务"));
    bool disabledDuringRun = false;
    bool progressShown = false;
    // Runs inside Schedule: it records whether the window was disabled, opens a progress window,
    // steps it, then throws a transport error.
    engine.duringRun = [&] {
        disabledDuringRun = !window->isEnabled();
        // The scope's destructor runs while the exception unwinds, which is what closes the
        // progress window checked below.
        ProgressFormScope progress(QStringLiteral("正在自动排课..."), 5);
        ProgressFormStep(1);
        progressShown = TProgressForm::Instance() != nullptr;
        throw ServiceError(ServiceError::Kind::Transport, QStringLiteral("无法连接服务：测试"));
    };
    trigger(QStringLiteral("全体自动排课"));
    EXPECT_TRUE(disabledDuringRun);
    EXPECT_TRUE(progressShown);
    // Even after a thrown error the window is enabled again and no progress window remains.
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(TProgressForm::Instance(), nullptr);
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].kind, RecordingNotifier::Kind::Error);
    EXPECT_EQ(notes.messages[0].text, QStringLiteral("无法连接服务：测试"));
}

TEST_F(MainWindowTest, EntriesWhoseWindowsAreNotRegisteredAreDisabled)
{
    openTask(QStringLiteral("任务"));
    // Command states follow the registered hooks: no hook for teachers is installed, so 教师 is
    // disabled while 科目 is enabled.
    window->UpdateCommands();
    EXPECT_FALSE(window->Action(QStringLiteral("教师"))->isEnabled());
    EXPECT_TRUE(window->Action(QStringLiteral("科目"))->isEnabled());
}

TEST_F(MainWindowTest, AutomaticButtonComesBackWhenATaskOpensAfterTheLastClosed)
{
    // With no task open the automatic-run button starts disabled.
    EXPECT_FALSE(window->Button(QStringLiteral("自动排课"))->isEnabled());
    openTask(QStringLiteral("甲"));
    EXPECT_TRUE(window->Button(QStringLiteral("自动排课"))->isEnabled());
    ASSERT_TRUE(window->CloseCurrentTask());
    EXPECT_FALSE(window->Button(QStringLiteral("自动排课"))->isEnabled());
    // isVisibleTo is used because the window is never shown; the welcome browser is visible only
    // while no task is open.
    EXPECT_TRUE(window->Browser()->isVisibleTo(window.get()));
    openTask(QStringLiteral("乙"));
    EXPECT_TRUE(window->Button(QStringLiteral("自动排课"))->isEnabled());
    EXPECT_FALSE(window->Browser()->isVisibleTo(window.get()));
}

TEST_F(MainWindowTest, PagesKeepTheCurrentTaskInStep)
{
    TStudioTabBase *a = openTask(QStringLiteral("甲"));
    TStudioTabBase *b = openTask(QStringLiteral("乙"));
    EXPECT_EQ(currentInst(), b->Inst());
    EXPECT_EQ(currentStudioTab(), b);
    // Switching pages alone updates the current task and page.
    window->Pages()->setCurrentWidget(a);
    EXPECT_EQ(currentInst(), a->Inst());
    EXPECT_EQ(currentStudioTab(), a);
    // Closing the current page makes the remaining page current, e.g. closing 甲 leaves 乙 current.
    ASSERT_TRUE(window->CloseCurrentTask());
    EXPECT_EQ(currentInst(), b->Inst());
    // With the last page closed, both globals are null again.
    ASSERT_TRUE(window->CloseCurrentTask());
    EXPECT_EQ(currentInst(), nullptr);
    EXPECT_EQ(currentStudioTab(), nullptr);
}

TEST_F(MainWindowTest, LocalSaveWritesTheArchiveAndAFailedSaveSaysSo)
{
    TStudioTabBase *tab = openTask(QStringLiteral("初三排课"));
    trigger(QStringLiteral("保存"));
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("保存成功！")});
    // The name is appended directly to LocalDataFolder(), so that path ends in a separator, and
    // the archive is named after the task with a .jsz suffix.
    const QString file = LocalDataFolder() + QStringLiteral("初三排课.jsz");
    const std::optional<QJsonObject> stored = LoadJsonFile(file);
    ASSERT_TRUE(stored.has_value());
    // The stored JSON must equal what the task serialises to now.
    EXPECT_EQ(*stored, tab->Inst()->SaveToJosn());

    // A file that cannot be replaced: the error, and nothing else changes.
    ASSERT_TRUE(QFile::remove(file));
    // A directory under the archive's name cannot be replaced by a file, so the next save must
    // fail.
    ASSERT_TRUE(QDir().mkpath(file));
    notes.messages.clear();
    trigger(QStringLiteral("保存"));
    // One message only: the generic error, with no success text before it.
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].caption, QStringLiteral("错误"));
    EXPECT_EQ(notes.messages[0].text, QStringLiteral("出现意外错误，请重新尝试！"));
    // The failed save leaves the directory in place.
    EXPECT_TRUE(QFileInfo(file).isDir());
}

TEST_F(MainWindowTest, NameThatIsNotAFileNameIsNeverSavedLocally)
{
    // Each name contains a separator, is a parent reference or holds a line break, so none is a
    // plain file name.
    for (const char *name : {"../逃出", "a/b", "..", "行\n换"}) {
        openTask(QString::fromUtf8(name));
        notes.messages.clear();
        trigger(QStringLiteral("保存"));
        ASSERT_EQ(notes.messages.size(), 1u) << name;
        EXPECT_TRUE(notes.messages[0].text.startsWith(QStringLiteral("任务名称不能用作文件名"))) << name;
        // Closing before the next name keeps one page per attempt.
        window->CloseAllTasks();
    }
    // No file may appear directly in the temporary directory, which a name climbing out of the
    // data folder could reach.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    // The data folder either does not exist or stays empty.
    EXPECT_FALSE(QFileInfo::exists(LocalDataFolder()) && !QDir(LocalDataFolder()).isEmpty());
}

TEST_F(MainWindowTest, CloudSaveShowsTheServicesRefusalOrATransportFailure)
{
    FakeHttpServer server;
    QByteArray sent;
    bool refuse = false;
    // The handler keeps the sent attachment for comparison, and refuse picks both the answer text
    // and whether the service reports success.
    server.soap[QStringLiteral("SaveInst")] = [&](const soap::Message &r) {
        sent = r.find(QStringLiteral("Attachment"))->attachment.value_or(QByteArray());
        return soapAnswer(r, {{"ret", refuse ? QStringLiteral("存储空间已满，无法保存！") : QStringLiteral("保存成功")}},
                          !refuse);
    };
    // Points the client at the fake server for the rest of the test, over the fixture's
    // unreachable address.
    ScopedServiceConfig to{ServiceConfig{server.baseAddress(), 20000}};
    // u'网' places the task in the cloud, so saving goes to SaveInst instead of the data folder.
    TStudioTabBase *tab = openTask(QStringLiteral("云上任务"), u'网');

    trigger(QStringLiteral("保存"));
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("保存成功！")});
    // The attachment decodes to exactly the task's current JSON.
    EXPECT_EQ(JsonFromAttachment(sent).value(), tab->Inst()->SaveToJosn());

    // On refusal the service's own text is shown under the 错误 caption.
    refuse = true;
    notes.messages.clear();
    trigger(QStringLiteral("保存"));
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].caption, QStringLiteral("错误"));
    EXPECT_EQ(notes.messages[0].text, QStringLiteral("存储空间已满，无法保存！"));

    // No service answers on this address, so the save fails in transport and only the generic
    // error is shown.
    ScopedServiceConfig nobody{ServiceConfig{QStringLiteral("http://127.0.0.1:9"), 5000}};
    notes.messages.clear();
    trigger(QStringLiteral("保存"));
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].text, QStringLiteral("出现意外错误，请重新尝试！"));
}

TEST_F(MainWindowTest, CopyReportsAFailedActivationInsteadOfSuccess)
{
    FakeHttpServer server;
    bool living = true;
    // The copy always gets the new name 副本; only activation varies between the two rounds.
    server.soap[QStringLiteral("CopyInst")] = [](const soap::Message &r) {
        return soapAnswer(r, {{"aNewInstName", QStringLiteral("副本")}});
    };
    // living selects both the answer text and the success flag, so a failed activation carries its
    // own reason.
    server.soap[QStringLiteral("MakeInstLiving")] = [&](const soap::Message &r) {
        return soapAnswer(r, {{"ret", living ? QStringLiteral("任务已激活") : QStringLiteral("激活数已满")}}, living);
    };
    ScopedServiceConfig to{ServiceConfig{server.baseAddress(), 20000}};
    openTask(QStringLiteral("原任务"));
    // First a copy that activates, then one whose activation fails.
    for (bool activates : {true, false}) {
        living = activates;
        notes.messages.clear();
        // Acts on the copy dialog: fills in the new name and confirms it.
        whenModal<QDialog>([](QDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("名称"))->setText(QStringLiteral("副本"));
            d->findChild<QPushButton *>(QStringLiteral("确定"))->click();
        });
        // Called directly, because its menu item is hidden.
        window->CopyTask();
        ASSERT_EQ(notes.messages.size(), 1u);
        EXPECT_EQ(notes.messages[0].text, activates ? QStringLiteral("当前任务已成功复制转存！") : QStringLiteral("激活数已满"));
    }
    // Activation is requested after every copy, including the one that fails.
    EXPECT_EQ(server.operations, (QStringList{"CopyInst", "MakeInstLiving", "CopyInst", "MakeInstLiving"}));
    // The copy names the task open at the time as its source.
    EXPECT_EQ(server.requests[0].find(QStringLiteral("ByInstName"))->text, QStringLiteral("原任务"));
}

TEST_F(MainWindowTest, ClosingAPageWithUnsavedChangesOffersToSave)
{
    // An unchanged task closes without a question.
    TStudioTabBase *tab = openTask(QStringLiteral("改过的"));
    // Closing an unchanged page asks nothing.
    ASSERT_TRUE(window->CloseCurrentTask());
    EXPECT_TRUE(notes.messages.empty());

    // The same name is reopened each round: first declined, then saved.
    for (bool save : {false, true}) {
        tab = openTask(QStringLiteral("改过的"));
        // Changing a day title is enough to make the task unsaved.
        tab->Inst()->FCalen->SetDayTitle(0, QStringLiteral("周一改"));
        notes.answer = save;
        notes.messages.clear();
        ASSERT_TRUE(window->CloseCurrentTask());
        ASSERT_FALSE(notes.messages.empty());
        EXPECT_EQ(notes.messages[0].kind, RecordingNotifier::Kind::Question);
        EXPECT_TRUE(notes.messages[0].text.contains(QStringLiteral("改过的")));
        // The answer alone decides whether the archive is written.
        EXPECT_EQ(QFileInfo::exists(LocalDataFolder() + QStringLiteral("改过的.jsz")), save);
    }
    // Both rounds close their page whatever the answer.
    EXPECT_EQ(window->Pages()->count(), 0);
}

// 取消 on the save prompt leaves the page, its changes and the program as
// they were; 否 then closes without saving.
TEST_F(MainWindowTest, CancelOnTheSavePromptKeepsThePageTheWindowAndTheChanges)
{
    TStudioTabBase *tab = openTask(QStringLiteral("改过的"));
    tab->Inst()->FCalen->SetDayTitle(0, QStringLiteral("周一改"));
    window->show();
    // Every question is answered with 取消 while this is set.
    notes.cancel = true;
    // Both the page close and the window close are stopped by 取消.
    EXPECT_FALSE(window->CloseCurrentTask());
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(window->Pages()->count(), 1);
    EXPECT_EQ(currentInst(), tab->Inst());
    EXPECT_EQ(tab->Inst()->FCalen->ArrayDays()[0]->Title, QStringLiteral("周一改"));
    EXPECT_TRUE(tab->HasUnsavedChanges());
    EXPECT_FALSE(QFileInfo::exists(LocalDataFolder() + QStringLiteral("改过的.jsz")));
    // One question per refused close, and both offer all three answers.
    ASSERT_EQ(notes.messages.size(), 2u);
    for (const auto &m : notes.messages) {
        EXPECT_EQ(m.kind, RecordingNotifier::Kind::Question);
        EXPECT_EQ(m.buttons, RecordingNotifier::Buttons::YesNoCancel);
    }
    // Answering 否 lets the window close, discarding the change without writing any file.
    notes.cancel = false;
    notes.answer = false;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(window->Pages()->count(), 0);
    EXPECT_FALSE(QFileInfo::exists(LocalDataFolder() + QStringLiteral("改过的.jsz")));
}

// A withdrawal that would empty the timetable asks first, 否 preset; 否
// leaves every placement. One that leaves some lesson placed asks nothing.
TEST_F(MainWindowTest, WithdrawingEveryPlacedLessonAsksFirst)
{
    // The wording expected whenever a withdrawal would leave no lesson placed.
    const QString question = QStringLiteral("确定要撤销全部已排课程吗？");
    QList<TParket *> chosen;
    TWindowHooks h;
    // Stands in for the lesson picker: it replaces the picked list with chosen and reports that
    // the user confirmed.
    h.ShowPKDeskForUndoPK = [&chosen](QWidget *, QList<TParket *> &lessons) {
        lessons = chosen;
        return true;
    };
    ScopedWindowHooks desk{h};
    // Makes the fake withdrawal really take lessons off, so placements can be checked.
    engine.takesOff = true;
    openTask(QStringLiteral("任务"));
    // Four waiting lessons, of which three are placed below and the fourth stays waiting.
    elemWithWaitingLessons(4);
    const QList<TParket *> lessons = currentInst()->FWaitingParkets;
    ASSERT_EQ(lessons.size(), 4);
    // Three placed, one waiting.
    const auto place = [&] {
        // Each lesson i goes to the slot at (i, 0) of ArrayDHours, so the three placements are
        // distinct, and a lesson already placed is not placed twice.
        for (int i = 0; i < 3; ++i)
            if (!lessons[i]->Settled())
                lessons[i]->PutOn(currentCalen()->ArrayDHours()(i, 0));
    };
    // True only if lessons 0 to 2 sit at their first slots and lesson 3 is still waiting.
    const auto placedAsAtFirst = [&] {
        for (int i = 0; i < 3; ++i)
            if (lessons[i]->Postime() != currentCalen()->ArrayDHours()(i, 0))
                return false;
        return !lessons[3]->Settled();
    };
    place();
    // trigger requires enabled commands, and command states are refreshed here after lessons were
    // placed.
    window->UpdateCommands();

    // Each case gives the command, what the picker returns and whether the question must appear.
    const struct {
        const char *command;
        QList<TParket *> chosen;
        // Choosing all four lessons asks, since every placed one would go; choosing lessons 0 and
        // 3 leaves 1 and 2 placed, so it asks nothing.
        bool asks;
    } cases[] = {
        {"全体撤销排课", {}, true},
        {"撤销排课（任意班级,自定义方式）", lessons, true}, // every class chosen
        {"撤销排课（任意班级,自定义方式）", {lessons[0], lessons[3]}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        chosen = c.chosen;
        // Each case is run with 否, then with 是.
        for (bool yes : {false, true}) {
            // Restores the three placements before every run, since a previous run may have taken
            // them off.
            place();
            notes.messages.clear();
            engine.calls.clear();
            notes.answer = yes;
            trigger(QString::fromUtf8(c.command));
            // The question must be the only message and default to 否.
            if (c.asks) {
                ASSERT_EQ(notes.messages.size(), 1u) << texts(notes).join(u'|').toStdString();
                EXPECT_EQ(notes.messages[0].kind, RecordingNotifier::Kind::Question);
                EXPECT_EQ(notes.messages[0].text, question);
                EXPECT_EQ(notes.messages[0].buttons, RecordingNotifier::Buttons::YesNoDefaultNo);
            } else {
                EXPECT_TRUE(notes.messages.empty());
            }
            // 否 changes nothing and the engine is not asked to unsettle.
            if (c.asks && !yes) {
                EXPECT_TRUE(placedAsAtFirst());
                EXPECT_FALSE(engine.calls.join(u'|').contains(QStringLiteral("unsettle")));
            } else if (c.asks) {
                // 是 leaves no lesson placed.
                EXPECT_TRUE(currentInst()->FSettledParkets.isEmpty());
            } else {
                // Only the chosen placed lesson 0 comes off; lesson 3 was already waiting.
                EXPECT_FALSE(lessons[0]->Settled());
                EXPECT_TRUE(lessons[1]->Settled() && lessons[2]->Settled());
            }
        }
    }
    // Nothing placed, nothing to lose: no question.
    notes.messages.clear();
    // Takes every lesson off by hand, so the withdrawal below has nothing to remove.
    for (TParket *p : lessons)
        if (p->Settled())
            p->TakeOff();
    // Nothing placed means nothing to lose, so no question is asked.
    trigger(QStringLiteral("全体撤销排课"));
    EXPECT_TRUE(notes.messages.empty());
}

TEST_F(MainWindowTest, PasswordChangeNeedsTwoEqualEntries)
{
    QStringList answers;
    TWindowHooks h;
    // The input form must mask with asterisks and allow empty text; each call returns the next
    // queued answer, the new password first and its confirmation second.
    h.ShowStringForm = [&answers](QWidget *, const QString &, QString &text, QChar mask, bool allowEmpty) {
        EXPECT_EQ(mask, QChar(u'*'));
        EXPECT_TRUE(allowEmpty);
        text = answers.takeFirst();
        return true;
    };
    ScopedWindowHooks strings{h};
    FakeHttpServer server;
    server.soap[QStringLiteral("ChangePassword")] = [](const soap::Message &r) { return soapAnswer(r, {}); };
    ScopedServiceConfig to{ServiceConfig{server.baseAddress(), 20000}};
    // The old password sent to the service comes from the sign-in state.
    TSignInState state = signInState();
    state.Password = QStringLiteral("旧密码");
    setSignInState(state);

    // Two different entries are refused before any request.
    answers = {QStringLiteral("新1"), QStringLiteral("新2")};
    trigger(QStringLiteral("修改密码"));
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("两次输入不一致！")});
    // A mismatch never reaches the service.
    EXPECT_TRUE(server.operations.isEmpty());

    // Equal entries go to ChangePassword once with the old and new password.
    answers = {QStringLiteral("新密码"), QStringLiteral("新密码")};
    notes.messages.clear();
    trigger(QStringLiteral("修改密码"));
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("密码修改成功！")});
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].find(QStringLiteral("PasswordBefore"))->text, QStringLiteral("旧密码"));
    EXPECT_EQ(server.requests[0].find(QStringLiteral("PasswordAfter"))->text, QStringLiteral("新密码"));
    // After success the stored sign-in password is the new one.
    EXPECT_EQ(signInState().Password, QStringLiteral("新密码"));
}

TEST_F(MainWindowTest, GroupReportMenusListTheCurrentTasksGroups)
{
    QStringList printed;
    TWindowHooks h;
    // Each print hook records the name of the group it was given.
    h.PrintClassGroupTimetables = [&](QWidget *, TBanGroup *g) { printed << g->Name(); };
    h.PrintTeacherGroupTimetables = [&](QWidget *, TTeacherGroup *g) { printed << g->Name(); };
    ScopedWindowHooks reports{h};
    // The menus follow the hooks a window finds when it is made; closing the
    // first window signs out.
    window.reset();
    ScopedSignIn again{QStringLiteral("tester"), samplePayload()};
    // This window is made with the report hooks installed, and its group menus are built from
    // them.
    window = std::make_unique<TMainForm>();
    openTask(QStringLiteral("甲"));
    const TInst *inst = currentInst();
    // Adds one class group and two teacher groups to the current task.
    TBanGroup::MNT_GKCustomNew(QStringLiteral("实验班"));
    TTeacherGroup::MNT_GKCustomNew(QStringLiteral("骨干"));
    TTeacherGroup::MNT_GKCustomNew(QStringLiteral("新教师"));
    for (const char *title : {"班级课表（分组）", "教师课表（分组）"}) {
        QMenu *menu = nullptr;
        for (QMenu *m : window->findChildren<QMenu *>())
            if (m->title() == QString::fromUtf8(title))
                menu = m;
        ASSERT_NE(menu, nullptr) << title;
        EXPECT_TRUE(menu->isEnabled());
        // The menu fills its items when it is about to show, so the signal is sent by hand.
        Q_EMIT menu->aboutToShow();
        const QList<QAction *> items = menu->actions();
        const bool bans = menu->title().startsWith(QStringLiteral("班级"));
        // One item per group of the current task.
        ASSERT_EQ(items.size(), bans ? inst->FBanGroups.size() : inst->FTeacherGroups.size());
        // Triggering the last item prints the last group.
        items.last()->trigger();
        EXPECT_EQ(printed.last(), bans ? inst->FBanGroups.last()->Name() : inst->FTeacherGroups.last()->Name());
        // Each item carries its index as data, e.g. the last of n items holds n-1.
        EXPECT_EQ(items.last()->data().toInt(), int(items.size() - 1));
    }
    // One print per menu.
    EXPECT_EQ(printed.size(), 2);
}

TEST_F(MainWindowTest, WelcomeLinkStartsANewTaskAndBrandPagesOpenOnlyWebAddresses)
{
    int wizards = 0;
    TWindowHooks h;
    // The wizard hook counts calls and returns false, so the wizard is treated as cancelled and
    // opens no task.
    h.ShowNewTaskWizard = [&wizards](QWidget *, std::unique_ptr<TInst> &, bool &) {
        ++wizards;
        return false;
    };
    ScopedWindowHooks wizard{h};
    QList<QUrl> opened;
    // Stands in for the desktop's URL opener and records every address it gets.
    ScopedUrlOpener opener([&opened](const QUrl &u) {
        opened.append(u);
        return true;
    });
    // This address starts the new-task wizard instead of opening a browser.
    Q_EMIT window->Browser()->anchorClicked(QUrl(QStringLiteral("http://newtask/")));
    EXPECT_EQ(wizards, 1);

    // Only http and https addresses reach the opener; the javascript and file ones are dropped.
    for (const char *url : {"javascript:alert(1)", "file:///etc/passwd", "https://example.org/帮助", "http://example.org/"})
        Q_EMIT window->Browser()->anchorClicked(QUrl(QString::fromUtf8(url)));
    // Two addresses opened, in the order they were clicked.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(opened[1].scheme(), QStringLiteral("http"));
}

// Without a browser nothing opens: the user is told, with the address to copy.
TEST_F(MainWindowTest, APageThatCannotBeOpenedIsNamedInAMessage)
{
    QList<QUrl> tried;
    // The opener fails every time, as on a system with no browser.
    ScopedUrlOpener opener([&tried](const QUrl &u) {
        tried.append(u);
        return false;
    });
    window->show();
    Q_EMIT window->Browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/help")));
    ASSERT_EQ(tried.size(), 1);
    // One message per failed address under the 提示 caption, ending with the address to copy.
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages.back().caption, QStringLiteral("提示"));
    EXPECT_EQ(notes.messages.back().text,
              QStringLiteral("无法自动打开网页，请将以下网址复制到浏览器中打开：\nhttps://example.org/help"));
    // The brand pages come from the signed-in user's brand information.
    const TBrandInfo &brand = signInState().ClientUser.BrandInfo;
    for (const auto &[caption, page] : {std::pair{QStringLiteral("官网"), brand.PageHome},
                                        std::pair{QStringLiteral("一看就会"), brand.PageHelp}}) {
        // A brand without that page is skipped, since its button has nothing to open.
        if (page.isEmpty())
            continue;
        const size_t before = notes.messages.size();
        window->Button(caption)->click();
        ASSERT_EQ(notes.messages.size(), before + 1) << caption.toStdString();
        // The message ends with the trimmed page address in its decoded form, so non-ASCII
        // characters read as typed.
        EXPECT_TRUE(notes.messages.back().text.endsWith(QUrl(page.trimmed()).toString(QUrl::PrettyDecoded)))
            << caption.toStdString();
    }
}

// A menu button keeps no hover frame once its menu has closed away from it.
TEST_F(MainWindowTest, MenuButtonsLoseTheirFrameWhenTheirMenuCloses)
{
    // Shown and with events processed, so the buttons have their real geometry before mouse events
    // are sent.
    window->show();
    QCoreApplication::processEvents();
    for (const char *caption : {"设置", "排课", "课表"}) {
        QToolButton *b = window->Button(QString::fromUtf8(caption));
        ASSERT_NE(b, nullptr) << caption;
        // Local, window and global positions of the button's centre, as an enter event needs them.
        QEnterEvent enter(QPointF(b->rect().center()), QPointF(b->mapTo(window.get(), b->rect().center())),
                          QPointF(b->mapToGlobal(b->rect().center())));
        // The enter event alone marks the button as under the mouse.
        QApplication::sendEvent(b, &enter);
        ASSERT_TRUE(b->underMouse()) << caption;
        // Runs while the menu is open: moves the cursor 200 pixels below the button and closes the
        // menu.
        QTimer::singleShot(50, b, [b] {
            QCursor::setPos(b->mapToGlobal(QPoint(b->width() / 2, b->height() + 200)));
            b->menu()->hide();
        });
        // showMenu returns only after the menu has closed, which the timer above makes sure
        // happens.
        b->showMenu();
        QCoreApplication::processEvents();
        EXPECT_FALSE(b->underMouse()) << caption;
        // The style option is built from the button's current state, which is what a repaint would
        // use.
        QStyleOptionToolButton option;
        option.initFrom(b);
        EXPECT_FALSE(option.state & QStyle::State_MouseOver) << caption;
    }
}

TEST_F(MainWindowTest, BrandLabelsAdministratorItemsAndPartnerBranding)
{
    // An ordinary user, an administrator kind and a partner kind, each with the school name,
    // English brand name and English topic expected.
    const struct {
        const char *kind;
        const char *school;
        const char *nameEN;
        bool admin;
        bool partner;
        const char *topicEN;
    } cases[] = {
        {"普通", "一中", "bexalo", false, false, "BPK"},
        {"QOREL", "一中", "", true, false, "PK"},
        {"OEM合作", "Tolvane实验学校", "x", false, true, "XPK"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // The window signs the account out when it goes.
        window.reset();
        TSignInState state = signInState();
        state.ClientUser.UserKind = QString::fromUtf8(c.kind);
        state.ClientUser.School = QString::fromUtf8(c.school);
        state.ClientUser.BrandInfo.NameEN = QString::fromUtf8(c.nameEN);
        state.ClientUser.BrandInfo.NameCH = QStringLiteral("示例");
        state.ClientUser.BrandInfo.PageHome = QStringLiteral("https://example.org");
        state.ClientUser.BrandInfo.PageFenban.clear();
        setSignInState(state);
        // A new window per case, so each case sees only its own brand.
        window = std::make_unique<TMainForm>();
        window->ApplyBrand();
        // The debug actions are visible only for the administrator kind.
        EXPECT_EQ(window->Action(QStringLiteral("调式:打开本地原始Josn"))->isVisible(), c.admin);
        EXPECT_EQ(window->Action(QStringLiteral("课表输出是否包含教师"))->isVisible(), c.admin);
        // PageFenban is cleared in every case, so the button is always hidden.
        EXPECT_FALSE(window->Button(QStringLiteral("分班"))->isVisibleTo(window.get()));
        // Expected values: bexalo gives BPK, an empty name gives PK and x gives XPK.
        EXPECT_EQ(window->Label(QStringLiteral("lbTopicEN"))->text(), QString::fromUtf8(c.topicEN));
        // The partner hides the English topic and the home page button.
        EXPECT_EQ(window->Label(QStringLiteral("lbTopicEN"))->isVisibleTo(window.get()), !c.partner);
        EXPECT_EQ(window->Button(QStringLiteral("官网"))->isVisibleTo(window.get()), !c.partner);
        // The partner has the generic title; the others have the brand title.
        EXPECT_EQ(window->windowTitle(), c.partner ? QStringLiteral("排课系统") : QStringLiteral("Bexalo 2021"));
        // Expected Chinese topic: 示例排课 from NameCH for the other kinds, Tolvane排课 for the
        // partner's school Tolvane实验学校.
        EXPECT_EQ(window->Label(QStringLiteral("lbTopicCH"))->text(),
                  c.partner ? QStringLiteral("Tolvane排课") : QStringLiteral("示例排课"));
    }
}

TEST_F(MainWindowTest, OpenAndAdjustReadTheLocalArchiveAndRefuseATaskOpenTwice)
{
    TSignInState state = signInState();
    // Local storage makes the open and adjust dialogs read the data folder.
    state.ClientUser.存储位置 = u'地';
    setSignInState(state);
    QDir().mkpath(LocalDataFolder());
    // The archive is written in the stored format, so opening it goes through the same reading as
    // a saved task.
    writeArchiveFile(LocalDataFolder() + QStringLiteral("本地任务.jsz"), AttachmentFromJson(smallTaskObject()));
    const auto choose = [](const QString &name) {
        // Types the name and confirms; a refused name keeps the dialog open, so it is cancelled to
        // let the command return.
        whenModal<TfmInstDialog>([name](TfmInstDialog *d) {
            d->NameEdit()->setText(name);
            d->findChild<QPushButton *>(QStringLiteral("确定"))->click();
            // Refused inside the dialog: it stays open and is cancelled here.
            if (d->isVisible())
                d->reject();
        });
    };
    choose(QStringLiteral("本地任务"));
    trigger(QStringLiteral("打开任务"));
    // The messages are printed if no page opened.
    ASSERT_EQ(window->Pages()->count(), 1) << texts(notes).join(u'|').toStdString();
    TInst *inst = currentInst();
    EXPECT_EQ(inst->Name(), QStringLiteral("本地任务"));
    EXPECT_EQ(inst->F存储位置, QChar(u'地'));
    EXPECT_TRUE(inst->FLiving);
    EXPECT_TRUE(inst->Thescened());
    EXPECT_EQ(window->Pages()->tabText(0), QStringLiteral("本地任务"));

    // Asking to adjust a task that is already open is refused with its own message and opens
    // nothing.
    choose(QStringLiteral("本地任务"));
    trigger(QStringLiteral("临时调整"));
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("任务已加载,请不要重复打开!")});
    EXPECT_EQ(window->Pages()->count(), 1);

    // Once the page is closed, the same archive opens as an adjustment.
    ASSERT_TRUE(window->CloseCurrentTask());
    choose(QStringLiteral("本地任务"));
    trigger(QStringLiteral("临时调整"));
    ASSERT_EQ(window->Pages()->count(), 1);
    EXPECT_TRUE(currentInst()->IsLSTZ());
    // Adjustment pages carry no tab image: index -1 and an empty icon.
    EXPECT_EQ(currentStudioTab()->GetTabImageIndex(), -1);
    EXPECT_TRUE(window->Pages()->tabIcon(0).isNull());
}

TEST_F(MainWindowTest, TaskThatFailsValidationOpensMaskedWithItsMessage)
{
    engine.validates = false;
    // Opens the archived object directly; a failed validation still adds a page, masked.
    window->OpenArchivedTask(smallTaskObject(), u'地', true, QStringLiteral("有错的"), QString(), false);
    ASSERT_EQ(window->Pages()->count(), 1);
    EXPECT_TRUE(currentStudioTab()->Masked());
    EXPECT_FALSE(currentInst()->Thescened());
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("请检查修正有关设置：")});
    // Only the check is made, with no 开场, so no run-time state is built.
    EXPECT_EQ(engine.calls, QStringList{QStringLiteral("check")});
}

TEST_F(MainWindowTest, ArchiveThatCannotBeReadOpensNothingAndKeepsTheCurrentTask)
{
    TStudioTabBase *tab = openTask(QStringLiteral("好的"));
    QJsonObject broken = smallTaskObject();
    // Without its Calen entry the archive cannot be read.
    broken.remove(QStringLiteral("Calen"));
    // RunCommand reports whether the command finished, so false means it failed and the error was
    // shown.
    const bool ran = RunCommand([&] {
        window->OpenArchivedTask(broken, u'地', true, QStringLiteral("坏的"), QString(), false);
    });
    // The page of the good task stays current and no page is added.
    EXPECT_FALSE(ran);
    EXPECT_EQ(window->Pages()->count(), 1);
    EXPECT_EQ(currentInst(), tab->Inst());
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].kind, RecordingNotifier::Kind::Error);
}

TEST_F(MainWindowTest, ClosingTheWindowAsksForEachChangedTask)
{
    TStudioTabBase *tab = openTask(QStringLiteral("改过的"));
    tab->Inst()->FCalen->SetDayTitle(0, QStringLiteral("周一改"));
    // 否 closes the window without saving.
    notes.answer = false;
    window->show();
    // One question for the one changed task, and every page closed.
    EXPECT_TRUE(window->close());
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].kind, RecordingNotifier::Kind::Question);
    EXPECT_EQ(window->Pages()->count(), 0);
}

TEST_F(MainWindowTest, LeaveAWordSendsTheLinesEachEndedByALineBreak)
{
    FakeHttpServer server;
    server.soap[QStringLiteral("LeaveWord")] = [](const soap::Message &r) { return soapAnswer(r, {}); };
    ScopedServiceConfig to{ServiceConfig{server.baseAddress(), 20000}};
    // Types two lines and confirms the form.
    whenModal<TTextForm>([](TTextForm *form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("您有任何建议或评论，请在此给我们留言："));
        form->Memo()->setPlainText(QStringLiteral("课表很好\n谢谢"));
        form->findChild<QPushButton *>(QStringLiteral("确定"))->click();
    });
    window->Button(QStringLiteral("留言"))->click();
    ASSERT_EQ(server.requests.size(), 1);
    // Each line is sent ended by CR LF, the last one too, so two lines give two line breaks.
    EXPECT_EQ(server.requests[0].find(QStringLiteral("Text"))->text, QStringLiteral("课表很好\r\n谢谢\r\n"));
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("感谢您的留言，我们将认真阅览！")});
}

TEST_F(MainWindowTest, ExportAsksWhileTeachersClashAndOpensTheWrittenWorkbookOrSaysWhereItIs)
{
    QStringList written;
    TWindowHooks h;
    // Records each file the export writes and reports success.
    h.ExportTimetablesToXls = [&written](QWidget *, const QString &file) {
        written.append(file);
        return true;
    };
    ScopedWindowHooks exportHook{h};
    // Commands are refreshed after the export hook is installed, since entries follow registered
    // windows.
    window->UpdateCommands();
    QList<QUrl> opened;
    bool openable = true;
    // openable decides whether opening the written file succeeds.
    ScopedUrlOpener opener([&opened, &openable](const QUrl &u) {
        opened.append(u);
        return openable;
    });
    openTask(QStringLiteral("导出任务"));
    const QString file = dir.filePath(QStringLiteral("结果.xls"));
    // With this value the export asks first.
    engine.clash = -1;

    // 否 stops before the file dialog and writes nothing.
    notes.answer = false;
    trigger(QStringLiteral("导出结果"));
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("少数教师同一时间多节课尚未调整，是否确定导出结果？")});
    EXPECT_TRUE(written.isEmpty());

    notes.answer = true;
    // Confirms the save dialog with the chosen file.
    whenModal<TSaveFileDialog>([file](TSaveFileDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("结果输出"));
        d->selectFile(file);
        static_cast<QDialog *>(d)->accept();
    });
    trigger(QStringLiteral("导出结果"));
    EXPECT_EQ(written, QStringList{file});
    // A successful export is opened as a local file URL.
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(file)});

    // Where nothing can open the workbook, the user learns where it was
    // written; 课表输出 is the same command.
    openable = false;
    // 课表输出 runs the same export, asking the same question first.
    notes.messages.clear();
    whenModal<TSaveFileDialog>([file](TSaveFileDialog *d) {
        d->selectFile(file);
        static_cast<QDialog *>(d)->accept();
    });
    trigger(QStringLiteral("课表输出"));
    EXPECT_EQ(written, (QStringList{file, file}));
    // The question first, then the notice of where the file went.
    ASSERT_EQ(notes.messages.size(), 2u);
    EXPECT_EQ(notes.messages[1].kind, RecordingNotifier::Kind::Information);
    // The notice ends with the path in native separators after a line break.
    EXPECT_TRUE(notes.messages[1].text.endsWith(u'\n' + QDir::toNativeSeparators(file)));
}

TEST_F(MainWindowTest, SingleTimetableViewAsksForItsMasterFirst)
{
    QString asked;
    TObject *offered = nullptr;
    TWindowHooks h;
    // The picker must ask for a teacher with no preselection; it returns success only when a
    // teacher is offered.
    h.ShowCBTRSelect1 = [&](QWidget *, const QString &title, TDim dim, TObject *&chosen, TObject *preselected,
                            TFormKind kind) {
        asked = title;
        EXPECT_EQ(dim, TDim::师);
        EXPECT_EQ(kind, TFormKind::fk师个);
        EXPECT_EQ(preselected, nullptr);
        chosen = offered;
        return offered != nullptr;
    };
    ScopedWindowHooks picker{h};
    // Commands are refreshed after the picker hook is installed.
    window->UpdateCommands();
    TStudioTabBase *tab = openTask(QStringLiteral("任务"));

    trigger(QStringLiteral("教师分课表.."));
    EXPECT_EQ(asked, QStringLiteral("请选择教师"));
    // A cancelled pick leaves the page's 表式 as it was.
    EXPECT_EQ(tab->表式(), T表式::总简); // cancelled

    // With a teacher offered, the view switches to that teacher's detailed timetable.
    offered = new TTeacher(QStringLiteral("张老师"));
    trigger(QStringLiteral("教师分课表.."));
    EXPECT_EQ(tab->表式(), T表式::分详);
    EXPECT_EQ(tab->DIM(), TDim::师);
    EXPECT_EQ(window->DIM(), TDim::师);
}

TEST_F(MainWindowTest, QQLabelChatsWithTheFirstNumber)
{
    TSignInState state = signInState();
    // Several numbers separated by Chinese and ASCII commas; only the first, 10001, is used.
    state.ClientUser.BrandInfo.ServiceQQ = QStringLiteral("客服QQ：10001，20002, 30003");
    setSignInState(state);
    QList<QUrl> opened;
    ScopedUrlOpener opener([&opened](const QUrl &u) {
        opened.append(u);
        return true;
    });
    window->OpenQQChat();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
    // The chat address is https and carries the first number as uin.
    EXPECT_TRUE(opened[0].query().contains(QStringLiteral("uin=10001"))) << opened[0].toString().toStdString();
}

TEST_F(MainWindowTest, RawTaskFileIsTheUncompressedArchiveTextAndOpensAgain)
{
    TSignInState state = signInState();
    // The raw task commands are used with this user kind.
    state.ClientUser.UserKind = QStringLiteral("qorel");
    setSignInState(state);
    TStudioTabBase *tab = openTask(QStringLiteral("原始"));
    const QString file = dir.filePath(QStringLiteral("原始导出.pk"));
    whenModal<TSaveFileDialog>([file](TSaveFileDialog *d) {
        d->selectFile(file);
        static_cast<QDialog *>(d)->accept();
    });
    // Writes the task to the chosen file as uncompressed archive text.
    window->SaveRawTask();
    const QByteArray raw = readArchiveFile(file);
    // The file begins with the bytes FF FE and reads back as the task's current JSON.
    EXPECT_TRUE(raw.startsWith("\xFF\xFE"));
    EXPECT_EQ(jsonFromArchiveText(raw).value(), tab->Inst()->SaveToJosn());

    // Writing over it asks first; No keeps the file.
    const QByteArray before = raw;
    // A change, so an overwrite would write different bytes.
    tab->Inst()->FCalen->SetDayTitle(0, QStringLiteral("改了"));
    notes.answer = false;
    whenModal<TSaveFileDialog>([file](TSaveFileDialog *d) {
        d->selectFile(file);
        static_cast<QDialog *>(d)->accept();
    });
    window->SaveRawTask();
    // Writing over an existing file asks first, and 否 leaves its bytes as they were.
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("已存在同名文件,继续执行将导致原文件被删除！是否继续?")});
    EXPECT_EQ(readArchiveFile(file), before);

    notes.answer = false; // the changed day title is not saved
    // Closes every page before opening the raw file, so the reopened task is the only one.
    ASSERT_TRUE(window->CloseAllTasks());
    whenModal<QFileDialog>([file](QFileDialog *d) {
        d->selectFile(file);
        static_cast<QDialog *>(d)->accept();
    });
    window->OpenRawTask();
    ASSERT_EQ(window->Pages()->count(), 1);
    // The reopened task is named after the file, with its suffix dropped.
    EXPECT_EQ(currentInst()->Name(), QStringLiteral("原始导出"));
    // A raw file has no CTID, so the task gets this fixed text; it is stored locally.
    EXPECT_EQ(currentInst()->FCTID, QStringLiteral("CTID未加载"));
    EXPECT_EQ(currentInst()->F存储位置, QChar(u'地'));
}

// A pipe where the raw task would go is refused first, with the reason: the
// user is not asked whether to lose a file that would not be replaced.
TEST_F(MainWindowTest, RawTaskOverAPipeIsRefusedBeforeAnyQuestion)
{
    TSignInState state = signInState();
    state.ClientUser.UserKind = QStringLiteral("qorel");
    setSignInState(state);
    openTask(QStringLiteral("原始"));
    const QString file = dir.filePath(QStringLiteral("管道.pk"));
    // A named pipe takes the place of the output file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
    // A question, if any were asked, would be answered yes, so a refusal must come from the check
    // itself.
    notes.answer = true;
    notes.messages.clear();
    whenModal<TSaveFileDialog>([file](TSaveFileDialog *d) {
        d->selectFile(file);
        static_cast<QDialog *>(d)->accept();
    });
    // The command fails instead of writing into the pipe.
    EXPECT_FALSE(RunCommand([&] { window->SaveRawTask(); }));
    // One message only, which shows no overwrite question was asked.
    ASSERT_EQ(notes.messages.size(), 1u) << texts(notes).join(u'|').toStdString();
    EXPECT_EQ(notes.messages[0].kind, RecordingNotifier::Kind::Error);
    EXPECT_EQ(notes.messages[0].text, QStringLiteral("无法写入文件：%1（不是普通文件）").arg(file));
    struct stat st {};
    // The pipe is still there and still a pipe afterwards.
    ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

} // namespace
