// The archive dialogs: the open-task listing, the cloud archive manager
// against the local account service, the task-name dialog.
#include "app/archive_bytes.h"
#include "app/local_archives.h"
#include "app/soap_client.h"
#include "app/ui/archive_dialogs.h"
#include "app/ui/studio_tab_base.h"
#include "app/widgets/file_dialogs.h"
#include "../local_service.h"
#include "ui_support.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTreeWidget>

#include <optional>

using namespace pk;
using namespace pktest;

namespace {

// The account is registered with the local service in SetUpTestSuite and used in every sign-in
// state, so its non-ASCII password passes through each service call these tests make.
const QString kUser = QStringLiteral("archiver");
const QString kPassword = QStringLiteral("pw-存档");

// Writes a small task archive as name.jsz into the local data folder and sets the file's
// modification time; the listing reports that time as LastPostTime. The ASSERTs inside this void
// helper only leave the helper.
void writeLocalArchive(const QString &name, const QDateTime &when)
{
    // mkpath lets the write succeed whether or not the scoped data folder exists yet.
    QDir().mkpath(LocalDataFolder());
    const QString file = LocalDataFolder() + name + QStringLiteral(".jsz");
    writeArchiveFile(file, AttachmentFromJson(smallTaskObject()));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Builds a sign-in for kUser with the sample payload's user and books, with the storage place set
// to mode. In these tests ☉ lists both places, 地 only local archives and 网 only cloud ones.
TSignInState signedInAs(QChar mode)
{
    TSignInState s;
    s.UserCode = kUser;
    s.Password = kPassword;
    s.ClientIPCity = QStringLiteral("127.0.0.1 本机");
    s.ClientUser = samplePayload().ClientUser;
    s.ClientUser.存储位置 = mode;
    s.UcBooks = samplePayload().UcBooks;
    return s;
}

// Each test gets its own temporary directory as the local data folder and a notifier that records
// messages instead of showing them. dir is declared before data, whose path is built from it.
class ArchiveDialogTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScopedLocalDataFolder data{dir.path() + QStringLiteral("/datas")};
    RecordingNotifier notes;
    ScopedNotifier notifierScope{&notes};
};

TEST_F(ArchiveDialogTest, BothPlacesAreListedWithTheirPrefixLatestFirst)
{
    const QDateTime older(QDate(2023, 3, 1), QTime(8, 0));
    const QDateTime newer(QDate(2024, 5, 1), QTime(9, 30));
    writeLocalArchive(QStringLiteral("A"), older);
    // The cloud entry has the same name as the local file but a newer time and Living false.
    const QList<TInstInfo> cloud{{QStringLiteral("c1"), QStringLiteral("A"), newer, false}};

    // With ☉ both places are listed, each name carrying its place's prefix, and the newer cloud
    // entry comes first.
    const QList<TInstXInfo> both = ListTaskArchives(cloud, u'☉');
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0].XName, QStringLiteral("【云上】A"));
    EXPECT_FALSE(both[0].Living);
    EXPECT_EQ(both[1].XName, QStringLiteral("【本地】A"));
    EXPECT_TRUE(both[1].Living); // a local archive is always living
    EXPECT_EQ(both[1].LastPostTime, older);
    // The prefix alone decides the place: the cloud prefix gives 网 and the local one 地, and
    // NameOfInstXInfo strips it off.
    EXPECT_EQ(Get存储位置OfInstXInfo(both[0], u'☉'), QChar(u'网'));
    EXPECT_EQ(Get存储位置OfInstXInfo(both[1], u'☉'), QChar(u'地'));
    EXPECT_EQ(NameOfInstXInfo(both[1], u'☉'), QStringLiteral("A"));

    // With a single place only that place's archives are listed, and their names carry no prefix.
    EXPECT_EQ(ListTaskArchives(cloud, u'地').size(), 1);
    EXPECT_EQ(ListTaskArchives(cloud, u'地')[0].XName, QStringLiteral("A"));
    EXPECT_EQ(ListTaskArchives(cloud, u'网').size(), 1);
    EXPECT_EQ(Get存储位置OfInstXInfo(ListTaskArchives(cloud, u'网')[0], u'网'), QChar(u'网'));
    // Under ☉ a name without a prefix cannot be placed and is reported as a fault under this
    // function's name.
    EXPECT_FAULT(Get存储位置OfInstXInfo(TInstXInfo{{}, QStringLiteral("A"), {}, true}, u'☉'),
                 "TfmInstDialog.Get存储位置OfInstXInfo");
}

TEST_F(ArchiveDialogTest, OpenDialogChoosesByNameWithoutLetterCaseAndRefusesOpenTasks)
{
    const QDateTime t(QDate(2024, 1, 1), QTime(0, 0));
    const QList<TInstXInfo> infos = {{QStringLiteral("c1"), QStringLiteral("【云上】A"), t, true},
                                     {QStringLiteral("l1"), QStringLiteral("【本地】A"), t, true}};
    ScopedSignIn signIn(signedInAs(u'☉'));
    {
        TfmInstDialog dialog(nullptr, QStringLiteral("选择要打开的排课实例"), infos, u'☉');
        // Lower-case a still matches the row named with A, so the local row l1 is chosen.
        dialog.NameEdit()->setText(QStringLiteral("【本地】a"));
        dialog.findChild<QPushButton *>(QStringLiteral("确定"))->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Chosen().CTID, QStringLiteral("l1"));
        EXPECT_EQ(Get存储位置OfInstXInfo(dialog.Chosen(), u'☉'), QChar(u'地'));
        EXPECT_EQ(NameOfInstXInfo(dialog.Chosen(), u'☉'), QStringLiteral("A"));
    }
    {
        TfmInstDialog dialog(nullptr, QString(), infos, u'☉');
        // B matches no row, so the dialog stays unaccepted and one message is recorded.
        dialog.NameEdit()->setText(QStringLiteral("B"));
        dialog.findChild<QPushButton *>(QStringLiteral("确定"))->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(texts(notes), QStringList{QStringLiteral("请正确选择要打开的任务!")});
    }
    {
        // A click on a row fills the name; the task is open already.
        TStudioTabBase page(makeTask(QStringLiteral("a")));
        TfmInstDialog dialog(nullptr, QString(), infos, u'☉');
        QTreeWidget *list = dialog.List();
        Q_EMIT list->itemClicked(list->topLevelItem(0), 0);
        EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("【云上】A"));
        // Clearing the messages leaves only the refusal to be checked.
        notes.messages.clear();
        dialog.findChild<QPushButton *>(QStringLiteral("确定"))->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(texts(notes), QStringList{QStringLiteral("任务已加载,请不要重复打开!")});
    }
    // The page is destroyed at the end of its block, so no task is current afterwards.
    EXPECT_EQ(currentTask(), nullptr);
}

// The name column is 400 pixels wide: a longer name opens the dialog wider,
// as far as the screen allows, with the time column in view and its times
// whole; a name wider than the screen is shortened with "…" and shows whole
// as its tooltip, while a name or time shown whole has none. Names of 田
// (see EndsInEllipsis).
TEST_F(ArchiveDialogTest, OpenDialogShowsEachNameWholeOrAsItsTooltip)
{
    const QChar tian(0x7530);
    // Every name is made of this one glyph, so a name's pixel width is its length times this
    // advance.
    const int glyph = QFontMetrics(QApplication::font("QTreeView")).horizontalAdvance(tian);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString shortName(2, tian);
    // For example, with a 16-pixel glyph this is 440 / 16 + 1 = 28 characters, 448 pixels: just
    // over the 400-pixel column.
    const QString wider(440 / glyph + 1, tian); // wider than 400 pixels
    // One glyph more than the screen is wide, so this name can never be shown whole and must be
    // cut.
    const QString widest(screen.width() / glyph + 1, tian);
    // The wider name plus 200 pixels for the time column and frame must fit on the screen;
    // otherwise the first listing could not show it whole.
    ASSERT_LT(glyph * wider.size() + 200, screen.width()) << "the screen is too narrow for this test";
    struct Row {
        QString name;
        bool cut;
    };
    // The first listing needs the window widened just enough; the second adds a name too wide for
    // any window.
    const QList<Row> listings[] = {
        {{shortName, false}, {wider, false}}, // the window just as much wider
        {{shortName, false}, {wider, false}, {widest, true}},
    };
    for (const QList<Row> &rows : listings) {
        QList<TInstXInfo> infos;
        for (const Row &r : rows)
            infos.append({QStringLiteral("c"), r.name, QDateTime(QDate(2024, 12, 28), QTime(23, 59, 58)), true});
        TfmInstDialog dialog(nullptr, QStringLiteral("选择要打开的排课实例"), infos, u'地');
        // Showing the dialog and processing events lets the layout settle before sizes are
        // measured.
        dialog.show();
        QApplication::processEvents();
        QTreeWidget *list = dialog.List();
        QHeaderView *header = list->header();
        EXPECT_LE(dialog.frameGeometry().width(), screen.width()) << rows.size();
        EXPECT_GE(header->sectionSize(0), 400) << rows.size();
        EXPECT_GE(header->sectionSize(1), 132) << rows.size();
        // The time column must end inside the viewport, so its times are fully in view.
        EXPECT_LE(header->sectionViewportPosition(1) + header->sectionSize(1), list->viewport()->width())
            << rows.size();

        // The viewport is grabbed once per listing, and EndsInEllipsis checks the drawn pixels of
        // each name cell.
        const QImage picture = list->viewport()->grab().toImage();
        // Hides any tooltip and waits up to 3 seconds for it to go, then sends a ToolTip help
        // event at the cell centre. It returns the shown text or nullopt, and returns a marker
        // text when an old tooltip lingers, so the comparison fails visibly.
        const auto tooltipAt = [list](const QRect &cell) -> std::optional<QString> {
            QToolTip::hideText();
            if (!waitUntil([] { return !QToolTip::isVisible(); }, 3000))
                return QStringLiteral("(a tooltip stays)");
            QHelpEvent help(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
            QApplication::sendEvent(list->viewport(), &help);
            if (!QToolTip::isVisible())
                return std::nullopt;
            return QToolTip::text();
        };
        for (int row = 0; row < rows.size(); ++row) {
            const QRect name = list->visualRect(list->model()->index(row, 0));
            EXPECT_EQ(EndsInEllipsis(picture, name), rows[row].cut) << rows.size() << ": " << rows[row].name.size();
            EXPECT_EQ(tooltipAt(name), rows[row].cut ? std::optional(rows[row].name) : std::nullopt)
                << rows.size() << ": " << rows[row].name.size();
            EXPECT_EQ(tooltipAt(list->visualRect(list->model()->index(row, 1))), std::nullopt) << rows.size();
        }
        QToolTip::hideText();
    }
}

TEST_F(ArchiveDialogTest, TaskNameKeepsOnlyNameCharactersAndMustNotBeEmpty)
{
    // The initial name holds spaces, parentheses, a slash and a hyphen.
    TfmStrNativeGetor dialog(nullptr, QStringLiteral("请输入导入后任务名称"), QStringLiteral("初三 (1)/班-a"));
    dialog.show();
    QLineEdit *edit = dialog.NameEdit();
    edit->setFocus();
    QApplication::processEvents();
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("确定"));
    // Moving the focus to the OK button strips the field: spaces and punctuation go, while CJK
    // characters, letters and digits stay.
    ok->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("初三1班a"));

    // Pressed while the field keeps the focus: stripped all the same.
    edit->setText(QStringLiteral("任务 2024!"));
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Name(), QStringLiteral("任务2024"));

    // The initial text strips to nothing, so OK is refused with a message.
    TfmStrNativeGetor empty(nullptr, QString(), QStringLiteral("—！"));
    empty.findChild<QPushButton *>(QStringLiteral("确定"))->click();
    EXPECT_NE(empty.result(), QDialog::Accepted);
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("请正确填写")});
}

// The archive manager against the local account service.
class StoragesTest : public ArchiveDialogTest {
protected:
    // One local service serves the whole suite; it is started once and the test user is added. A
    // failing ASSERT here stops the suite's setup.
    static void SetUpTestSuite()
    {
        service = new LocalService();
        ASSERT_NE(service->port(), 0) << "service did not start";
        ASSERT_TRUE(service->addUser(kUser, kPassword));
    }
    static void TearDownTestSuite()
    {
        delete service;
        service = nullptr;
    }

    // Deletes every cloud archive of the user and creates two fresh ones from smallTaskObject. The
    // Activate test expects them to start not living.
    void SetUp() override
    {
        // A fresh set of archives for each test.
        const QList<TInstInfo> old = sr()->QueryInstInfos(kUser, kPassword, QString());
        for (const TInstInfo &i : old)
            sr()->DeleteInst(kUser, kPassword, QString(), i.Name_);
        for (const char *name : {"甲任务", "乙任务"}) {
            QString ret;
            ASSERT_TRUE(sr()->NewInst(kUser, kPassword, QString(), QString::fromUtf8(name), false,
                                      QStringLiteral("存档导入"), AttachmentFromJson(smallTaskObject()), ret));
        }
    }

    // Each call makes a new client pointing at the local service, with 20000 as its ServiceConfig
    // value.
    std::unique_ptr<ISr> sr() const { return std::make_unique<ISr>(ServiceConfig{service->baseAddress(), 20000}); }
    QStringList cloudNames() const
    {
        QStringList names;
        for (const TInstInfo &i : sr()->QueryInstInfos(kUser, kPassword, QString()))
            names.append(i.Name_);
        return names;
    }
    // Makes current the first row whose first column equals name, and fails the test when no row
    // matches.
    void select(TfmStorages &dialog, const QString &name)
    {
        QTreeWidget *list = dialog.List();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == name) {
                list->setCurrentItem(list->topLevelItem(i));
                return;
            }
        FAIL() << "no row " << name.toStdString();
    }
    void press(TfmStorages &dialog, const char *button)
    {
        dialog.findChild<QPushButton *>(QString::fromUtf8(button))->click();
    }

    // Every dialog in these tests talks to the local service, signed in as kUser with the cloud
    // place 网.
    ScopedServiceConfig config{ServiceConfig{service->baseAddress(), 20000}};
    ScopedSignIn signIn{signedInAs(u'网')};
    static LocalService *service;
};

LocalService *StoragesTest::service = nullptr;

TEST_F(StoragesTest, CommandsOnARowNeedASelectedRow)
{
    // The open callback fails the test if it is ever called.
    TfmStorages dialog(nullptr, [](const QJsonObject &, const TInstInfo &, bool) { FAIL(); });
    dialog.Refresh();
    ASSERT_EQ(dialog.List()->topLevelItemCount(), 2);
    // Every command on a row gives the same message while no row is selected.
    for (const char *button : {"打开", "临时调整", "激活", "复制转存为", "删除", "导出存档"}) {
        notes.messages.clear();
        press(dialog, button);
        EXPECT_EQ(texts(notes), QStringList{QStringLiteral("请正确选择需要操作的存档!")}) << button;
    }
}

TEST_F(StoragesTest, ActivateAsksFirstAndKeepsTheRowUntilRefreshed)
{
    TfmStorages dialog(nullptr, {});
    dialog.Refresh();
    select(dialog, QStringLiteral("甲任务"));
    // Declining the question leaves the archive not living on the service.
    notes.answer = false;
    press(dialog, "激活");
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("确定要激活该任务吗？选择是将执行激活该任务")});
    EXPECT_FALSE(sr()->QueryInstInfos(kUser, kPassword, QString())[0].Living);

    notes.answer = true;
    notes.messages.clear();
    press(dialog, "激活");
    // After yes only the question is recorded, with no further message.
    EXPECT_EQ(notes.messages.size(), 1u); // the question only
    bool living = false;
    for (const TInstInfo &i : sr()->QueryInstInfos(kUser, kPassword, QString()))
        if (i.Name_ == QStringLiteral("甲任务"))
            living = i.Living;
    EXPECT_TRUE(living);
    // The dialog's cached Infos still show the row as not living until the list is refreshed.
    EXPECT_FALSE(dialog.Infos()[dialog.List()->indexOfTopLevelItem(dialog.List()->currentItem())].Living);

    press(dialog, "刷新列表");
    select(dialog, QStringLiteral("甲任务"));
    notes.messages.clear();
    press(dialog, "激活");
    // After the refresh the row is living, and activating it again is refused.
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("已激活状态任务不能执行该操作!")});
}

TEST_F(StoragesTest, CopyDeleteExportImportSayWhatTheyDid)
{
    TfmStorages dialog(nullptr, {});
    dialog.Refresh();

    select(dialog, QStringLiteral("乙任务"));
    // The handler is registered before the button is pressed, since the copy command opens the
    // name dialog.
    whenModal<TfmStrNativeGetor>([](TfmStrNativeGetor *d) {
        d->NameEdit()->setText(QStringLiteral("乙任务副本"));
        d->findChild<QPushButton *>(QStringLiteral("确定"))->click();
    });
    press(dialog, "复制转存为");
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("已成功任务复制转存！")});
    // The copy becomes the first row and is left selected.
    EXPECT_EQ(dialog.List()->topLevelItem(0)->text(0), QStringLiteral("乙任务副本"));
    EXPECT_TRUE(dialog.List()->topLevelItem(0)->isSelected());
    EXPECT_TRUE(cloudNames().contains(QStringLiteral("乙任务副本")));

    select(dialog, QStringLiteral("甲任务"));
    notes.messages.clear();
    press(dialog, "删除");
    EXPECT_EQ(texts(notes), (QStringList{QStringLiteral("确定要删除任务存档吗?选择\"是\"将执行删除"),
                                         QStringLiteral("删除成功！")}));
    EXPECT_FALSE(cloudNames().contains(QStringLiteral("甲任务")));
    // One archive was copied and one deleted, so two rows remain.
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 2);

    const QString exported = dir.filePath(QStringLiteral("导出.pks"));
    select(dialog, QStringLiteral("乙任务"));
    whenModal<TSaveFileDialog>([exported](TSaveFileDialog *d) {
        // The one filter names what is written.
        const auto *types = d->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        EXPECT_EQ(types->count(), 1);
        EXPECT_EQ(types->itemText(0), QStringLiteral("排课存档文件(*.pks)"));
        d->selectFile(exported);
        static_cast<QDialog *>(d)->accept();
    });
    notes.messages.clear();
    press(dialog, "导出存档");
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("已成功导出任务存档！")});
    std::optional<QByteArray> cloudBytes;
    ASSERT_TRUE(sr()->LoadInst(kUser, kPassword, QString(), QStringLiteral("乙任务"), QStringLiteral("存档导出"),
                               cloudBytes));
    // The exported file holds the same bytes the service returns for that archive.
    EXPECT_EQ(readArchiveFile(exported), cloudBytes.value());

    whenModal<QFileDialog>([exported](QFileDialog *d) {
        d->selectFile(exported);
        static_cast<QDialog *>(d)->accept();
    });
    whenModal<TfmStrNativeGetor>([](TfmStrNativeGetor *d) {
        // The name dialog proposes the imported file's base name.
        EXPECT_EQ(d->Name(), QStringLiteral("导出"));
        d->NameEdit()->setText(QStringLiteral("导入的任务"));
        d->findChild<QPushButton *>(QStringLiteral("确定"))->click();
    });
    notes.messages.clear();
    press(dialog, "导入存档");
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("已成功导入任务存档！")});
    EXPECT_EQ(dialog.List()->topLevelItem(0)->text(0), QStringLiteral("导入的任务"));
    EXPECT_TRUE(cloudNames().contains(QStringLiteral("导入的任务")));
}

TEST_F(StoragesTest, ImportOfAFileThatIsNoArchiveShowsTheServicesAnswer)
{
    TfmStorages dialog(nullptr, {});
    dialog.Refresh();
    const QString bad = dir.filePath(QStringLiteral("坏的.pks"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file content is not a zlib stream, so the service should reject the archive.
    f.write("not a zlib stream");
    f.close();
    whenModal<QFileDialog>([bad](QFileDialog *d) {
        d->selectFile(bad);
        static_cast<QDialog *>(d)->accept();
    });
    // The proposed name is accepted unchanged.
    whenModal<TfmStrNativeGetor>([](TfmStrNativeGetor *d) { d->findChild<QPushButton *>(QStringLiteral("确定"))->click(); });
    press(dialog, "导入存档");
    // The service's rejection text is shown, and the list keeps its two rows.
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("任务数据无效，无法存储！")});
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 2);
}

TEST_F(StoragesTest, OpenHandsTheTaskOverUnlessItIsOpenAlready)
{
    QStringList opened;
    // The callback receives the task JSON, the archive's info and whether it was opened for
    // adjustment.
    TfmStorages dialog(nullptr, [&opened](const QJsonObject &json, const TInstInfo &info, bool adjust) {
        EXPECT_EQ(json, smallTaskObject());
        opened.append(info.Name_ + (adjust ? QStringLiteral(" 调整") : QString()));
    });
    dialog.Refresh();
    select(dialog, QStringLiteral("甲任务"));
    press(dialog, "打开");
    press(dialog, "临时调整");
    // Open and the adjust command each call back once, without any message.
    EXPECT_EQ(opened, (QStringList{"甲任务", "甲任务 调整"}));
    EXPECT_TRUE(notes.messages.empty());

    // An open tab with the same name in the cloud place makes both commands refuse, each with its
    // own message, and opened stays at two.
    TStudioTabBase page(makeTask(QStringLiteral("甲任务"), u'网'));
    press(dialog, "打开");
    press(dialog, "临时调整");
    EXPECT_EQ(texts(notes), (QStringList{QStringLiteral("相关存档已加载,请不要重复打开!"),
                                         QStringLiteral("相关存档已加载,请不要重复加载!")}));
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(StoragesTest, OpenTaskDialogListsTheCloudAndHandsBackTheChoice)
{
    QChar place;
    bool living = true;
    QString name, ctid;
    // The cloud place 网 lists only the two cloud archives, so typing a name chooses among them.
    whenModal<TfmInstDialog>([](TfmInstDialog *d) {
        ASSERT_EQ(d->List()->topLevelItemCount(), 2);
        d->NameEdit()->setText(QStringLiteral("乙任务"));
        d->findChild<QPushButton *>(QStringLiteral("确定"))->click();
    });
    // The choice comes back through the out-parameters: its place, Living state, plain name and
    // CTID.
    ASSERT_TRUE(OpenTaskDialog(nullptr, QStringLiteral("选择要打开的排课实例"), place, living, name, ctid));
    EXPECT_EQ(place, QChar(u'网'));
    EXPECT_FALSE(living);
    EXPECT_EQ(name, QStringLiteral("乙任务"));
    EXPECT_FALSE(ctid.isEmpty());

    // Without the service the dialog does not open and says why.
    ScopedServiceConfig nobody{ServiceConfig{QStringLiteral("http://127.0.0.1:9"), 5000}};
    EXPECT_FALSE(OpenTaskDialog(nullptr, QString(), place, living, name, ctid));
    // Exactly one message is recorded, and it is of kind Error.
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].kind, RecordingNotifier::Kind::Error);
}

} // namespace
