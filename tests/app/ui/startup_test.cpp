// Start-up up to the sign-in: single instance, version check and the signed
// self-update, the settings file, the client's IP and city.
#include "app/self_update.h"
#include "app/settings_file.h"
#include "app/soap_client.h"
#include "app/ui/command.h"
#include "app/ui/login_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/startup.h"
#include "app/widgets/file_dialogs.h"
#include "../local_service.h"
#include "paike_version.h"
#include "ui_support.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeView>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <unistd.h>

using namespace pk;
using namespace pktest;

namespace {

// An Ed25519 key pair made for the test.
class KeyPair {
public:
    // Makes a fresh Ed25519 key through an OpenSSL key-generation context. The context is freed
    // once the key is in m_key, which this object owns from then on.
    KeyPair()
    {
        EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &m_key);
        EVP_PKEY_CTX_free(ctx);
    }
    // Frees the owned key. Copying is deleted so that two objects never free the same EVP_PKEY.
    ~KeyPair() { EVP_PKEY_free(m_key); }
    KeyPair(const KeyPair &) = delete;
    KeyPair &operator=(const KeyPair &) = delete;

    // An Ed25519 public key is 32 raw bytes, so the buffer is sized to that before OpenSSL fills
    // it. This raw form is what VerifyEd25519 takes, and its base64 text is what UpdateKeyConfig
    // takes below.
    QByteArray publicKey() const
    {
        QByteArray raw(32, '\0');
        size_t size = 32;
        EVP_PKEY_get_raw_public_key(m_key, reinterpret_cast<unsigned char *>(raw.data()), &size);
        return raw;
    }
    // Makes a one-shot Ed25519 signature over the whole of data, with no digest given because
    // Ed25519 takes none. The result is 64 bytes; the tests cut it to 63 to get a malformed
    // signature.
    QByteArray sign(const QByteArray &data) const
    {
        EVP_MD_CTX *ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, m_key);
        QByteArray sig(64, '\0');
        size_t size = 64;
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(sig.data()), &size,
                       reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()));
        EVP_MD_CTX_free(ctx);
        return sig;
    }
    // Writes the public key as PEM text into a memory BIO. The bytes are copied out before the BIO
    // is freed, because the pointer from BIO_get_mem_data points into the BIO.
    QByteArray pem() const
    {
        BIO *bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, m_key);
        char *data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        QByteArray out(data, int(n));
        BIO_free(bio);
        return out;
    }

private:
    EVP_PKEY *m_key = nullptr;
};

// Gives empty bytes when the file cannot be opened, so a missing executable never compares equal
// to a program's text.
QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates any earlier content. If the open fails, ASSERT_TRUE ends only this helper and marks
// the calling test failed.
void writeAll(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A program folder in a temporary place: the executable, its settings file
// and the runtime folder of its lock.
class ProgramFolder {
public:
    // Writes a small shell script as the executable with owner-only permissions. Tests tell an
    // update happened by reading it back as kOldProgram or kNewProgram.
    ProgramFolder()
    {
        exe = dir.filePath(QStringLiteral("paike-test"));
        writeAll(exe, kOldProgram);
        QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Gives the executable, a "run" folder for the single-instance lock, and a starter that
    // records the program instead of launching it and reports success. A test reads `started` to
    // see what would have been run.
    TStartupEnvironment environment()
    {
        return {exe, dir.filePath(QStringLiteral("run")), [this](const QString &program) {
                    started.append(program);
                    return true;
                }};
    }
    // The settings file sits beside the executable with the .culi suffix.
    QString culi() const { return dir.filePath(QStringLiteral("paike-test.culi")); }
    // Where an update is fetched before it may replace the executable. The tests check that it is
    // gone after both a failure and a success.
    QString download() const { return dir.filePath(QLatin1String(kUpdateFileName)); }

    static inline const QByteArray kOldProgram = "#!/bin/sh\necho old\n";
    QTemporaryDir dir;
    QString exe;
    QStringList started;
};

// Members are built in declaration order, so the culi config can already use the folder's settings
// path. Messages go to `notes`, and each test starts signed out.
class StartupTest : public ::testing::Test {
protected:
    ProgramFolder program;
    ScopedCuliConfig culi{CuliConfig{program.culi(), QStringLiteral("Morvexalin")}};
    RecordingNotifier notes;
    ScopedNotifier notifierScope{&notes};
    ScopedSignIn signedOut{TSignInState{}};
};

// The first instance takes the lock. A second one is refused with a single error whose text names
// the executable's file name.
TEST_F(StartupTest, SecondInstanceIsRefusedWithTheTitleAndTheFirstKeepsRunning)
{
    TStartup first(program.environment());
    ASSERT_TRUE(first.CheckSingleInstance(true));
    EXPECT_TRUE(notes.messages.empty());
    {
        TStartup second(program.environment());
        EXPECT_FALSE(second.CheckSingleInstance(true));
        ASSERT_EQ(notes.messages.size(), 1u);
        EXPECT_EQ(notes.messages[0].kind, RecordingNotifier::Kind::Error);
        EXPECT_EQ(notes.messages[0].caption, QStringLiteral("错误"));
        EXPECT_EQ(notes.messages[0].text, QStringLiteral("paike-test已有运行实例!"));
    }
    // The refused one left the lock alone.
    TStartup third(program.environment());
    // With false the refusal is not reported: the message count stays at one, and the lock still
    // belongs to the first instance.
    EXPECT_FALSE(third.CheckSingleInstance(false));
    EXPECT_EQ(notes.messages.size(), 1u);
}

// The first run has no settings file. It stops after the version call and never asks for the
// address. After a minimal settings file is written, both calls go out in order and the city lands
// in the sign-in state.
TEST_F(StartupTest, VersionIsCheckedBeforeTheSettingsFileAndTheAddressAfter)
{
    FakeHttpServer server;
    QString sentVersion;
    // Records the CurrentVersion the client sends and answers with an empty download URL and a
    // false result. The second run's Ready shows that the start then goes on without an update.
    server.soap[QStringLiteral("CheckClientExeIllegal")] = [&sentVersion](const soap::Message &r) {
        sentVersion = r.find(QStringLiteral("CurrentVersion"))->text;
        return soapAnswer(r, {{"aDownloadURL", QString()}}, false);
    };
    server.soap[QStringLiteral("QueryClientIPCity")] = [](const soap::Message &r) {
        return soapAnswer(r, {{"return", QStringLiteral("10.0.0.8 测试城")}});
    };
    ScopedServiceConfig to{ServiceConfig{server.baseAddress(), 20000}};

    {
        TStartup startup(program.environment());
        EXPECT_EQ(startup.RunChecks(), TStartup::TOutcome::CuliMissing);
    }
    EXPECT_EQ(sentVersion, QStringLiteral(PAIKE_VERSION_TEXT));
    EXPECT_EQ(server.operations, QStringList{QStringLiteral("CheckClientExeIllegal")});
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("CULI丢失！！ Error!")});

    // A single "[Brand]" section is enough for the settings step to pass.
    writeAll(program.culi(), "[Brand]\r\n");
    server.operations.clear();
    notes.messages.clear();
    TStartup startup(program.environment());
    EXPECT_EQ(startup.RunChecks(), TStartup::TOutcome::Ready);
    EXPECT_EQ(server.operations, (QStringList{"CheckClientExeIllegal", "QueryClientIPCity"}));
    EXPECT_TRUE(notes.messages.empty());
    EXPECT_EQ(signInState().ClientIPCity, QStringLiteral("10.0.0.8 测试城"));
}

// Nothing is expected to listen on loopback port 9, so the version call fails. The start ends as
// ServiceFailed with exactly one message.
TEST_F(StartupTest, UnreachableServiceEndsTheStartWithItsMessage)
{
    ScopedServiceConfig nobody{ServiceConfig{QStringLiteral("http://127.0.0.1:9"), 5000}};
    TStartup startup(program.environment());
    EXPECT_EQ(startup.RunChecks(), TStartup::TOutcome::ServiceFailed);
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_TRUE(notes.messages[0].text.startsWith(QStringLiteral("无法连接服务")));
}

// The update path against the local account service, which names a download
// served by a file server of the test.
class UpdateTest : public StartupTest {
protected:
    // One file server and one local account service serve the whole suite. The service reports
    // latest version 99.0 and a download URL on the file server, so every run sees an update to
    // fetch. A port of 0 means the service did not start.
    static void SetUpTestSuite()
    {
        files = new FakeHttpServer;
        service = new LocalService({QStringLiteral("--latest-version"), QStringLiteral("99.0"),
                                    QStringLiteral("--download-url"),
                                    files->baseAddress() + QStringLiteral("/dist/paike")});
        ASSERT_NE(service->port(), 0);
    }
    // The service goes before the file server whose address it was given.
    static void TearDownTestSuite()
    {
        delete service;
        delete files;
    }

    // Clears the served files so each test chooses what exists. It also writes the settings file
    // so the checks reach the update step.
    void SetUp() override
    {
        files->files.clear();
        writeAll(program.culi(), "[Brand]\r\n");
    }

    // The program is served at /dist/paike and its signature at the same path plus ".sig". With
    // nullopt the signature stays absent and is answered with 404.
    void serve(const QByteArray &program, const std::optional<QByteArray> &signature)
    {
        files->files[QStringLiteral("/dist/paike")] = {200, "application/octet-stream", program};
        if (signature)
            files->files[QStringLiteral("/dist/paike.sig")] = {200, "application/octet-stream", *signature};
    }

    // Checks what a refused update must leave: one error message, the old executable, no download
    // file and nothing started.
    void expectFailedAndUnchanged(TStartup::TOutcome outcome)
    {
        EXPECT_EQ(outcome, TStartup::TOutcome::UpdateFailed);
        EXPECT_EQ(texts(notes), QStringList{QStringLiteral("ESD获取失败!请重新尝试！")});
        EXPECT_EQ(notes.messages.back().caption, QStringLiteral("错误"));
        EXPECT_EQ(readAll(program.exe), ProgramFolder::kOldProgram);
        EXPECT_FALSE(QFileInfo::exists(program.download()));
        EXPECT_TRUE(program.started.isEmpty());
    }

    // The publisher's raw public key, in base64, is the update key. The override path is empty.
    // publisher is declared first so `key` can use it.
    KeyPair publisher;
    ScopedUpdateKeyConfig key{UpdateKeyConfig{publisher.publicKey().toBase64(), QString()}};
    // Reads the static service, so SetUpTestSuite must already have run.
    ScopedServiceConfig to{ServiceConfig{service->baseAddress(), 20000}};
    static inline const QByteArray kNewProgram = "#!/bin/sh\necho new\n";
    static FakeHttpServer *files;
    static LocalService *service;
};

FakeHttpServer *UpdateTest::files = nullptr;
LocalService *UpdateTest::service = nullptr;

// No file is served, so the download gets a 404. The leftover from an earlier try must still be
// gone afterwards.
TEST_F(UpdateTest, FailedDownloadLeavesTheExecutableAndRemovesALeftover)
{
    writeAll(program.download(), "left over from an earlier try");
    TStartup startup(program.environment());
    expectFailedAndUnchanged(startup.RunChecks());
}

// Four refusals: a signature by another key, no signature, one cut to 63 bytes, and one over
// different bytes.
TEST_F(UpdateTest, DownloadSignedByAnotherKeyOrUnsignedIsRefused)
{
    const KeyPair stranger;
    const std::optional<QByteArray> signatures[] = {stranger.sign(kNewProgram), std::nullopt,
                                                    publisher.sign(kNewProgram).left(63),
                                                    publisher.sign(kNewProgram + "tampered")};
    for (const auto &signature : signatures) {
        files->files.clear();
        serve(kNewProgram, signature);
        notes.messages.clear();
        TStartup startup(program.environment());
        expectFailedAndUnchanged(startup.RunChecks());
    }
}

// A verified update replaces the executable, keeps it executable, removes the download and starts
// it by absolute path.
TEST_F(UpdateTest, VerifiedDownloadReplacesTheExecutableAndStartsIt)
{
    serve(kNewProgram, publisher.sign(kNewProgram));
    TStartup startup(program.environment());
    EXPECT_EQ(startup.RunChecks(), TStartup::TOutcome::Updated);
    EXPECT_TRUE(notes.messages.empty());
    EXPECT_EQ(readAll(program.exe), kNewProgram);
    EXPECT_TRUE(QFileInfo(program.exe).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(program.download()));
    EXPECT_EQ(program.started, QStringList{QFileInfo(program.exe).absoluteFilePath()});
    // The new program can take the lock at once.
    TStartup next(program.environment());
    // The updating instance has released the lock, so the next one gets it.
    EXPECT_TRUE(next.CheckSingleInstance(false));
}

TEST_F(UpdateTest, FolderThatCannotTakeTheDownloadSkipsTheUpdate)
{
    // Nothing can be created in /proc/self, not even by root.
    TStartupEnvironment env = program.environment();
    // The download would go beside the executable, and /proc/self cannot take it. The update is
    // skipped with an Information message, and the start still ends Ready.
    env.executablePath = QStringLiteral("/proc/self/paike-test");
    serve(kNewProgram, publisher.sign(kNewProgram));
    TStartup startup(env);
    EXPECT_EQ(startup.RunChecks(), TStartup::TOutcome::Ready);
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].kind, RecordingNotifier::Kind::Information);
    EXPECT_TRUE(notes.messages[0].text.contains(QStringLiteral("不可写")));
    EXPECT_TRUE(program.started.isEmpty());
}

// A trailing byte, another key, a 63-byte signature, a 31-byte key or one flipped bit each make
// verification fail.
TEST(UpdateSignature, OnlyTheKeysOwnSignatureOverTheWholeFileVerifies)
{
    const KeyPair key, other;
    const QByteArray data = "program bytes";
    const QByteArray good = key.sign(data);
    EXPECT_TRUE(VerifyEd25519(data, good, key.publicKey()));
    EXPECT_FALSE(VerifyEd25519(data + ' ', good, key.publicKey()));
    EXPECT_FALSE(VerifyEd25519(data, good, other.publicKey()));
    EXPECT_FALSE(VerifyEd25519(data, good.left(63), key.publicKey()));
    EXPECT_FALSE(VerifyEd25519(data, good, key.publicKey().left(31)));
    QByteArray flipped = good;
    flipped[10] = char(flipped[10] ^ 1);
    EXPECT_FALSE(VerifyEd25519(data, flipped, key.publicKey()));

    // A key is accepted as PEM or as base64 of the 32 raw bytes. Junk text and 31 bytes give no
    // key.
    EXPECT_EQ(ParseEd25519PublicKey(key.pem()), key.publicKey());
    EXPECT_EQ(ParseEd25519PublicKey(key.publicKey().toBase64()), key.publicKey());
    EXPECT_FALSE(ParseEd25519PublicKey("not a key").has_value());
    EXPECT_FALSE(ParseEd25519PublicKey(QByteArray(31, 'a').toBase64()).has_value());
}

// Runs only as root, because the override file must belong to root. While the file is missing the
// built-in key is used. Once the file exists and only its owner can write it, its key wins.
TEST(UpdateSignature, OverrideKeyCountsOnlyWhenNobodyButTheAdministratorCanWriteIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the override must belong to root";
    const KeyPair builtIn, admin;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("update-key.pem"));
    ScopedUpdateKeyConfig config{UpdateKeyConfig{builtIn.publicKey().toBase64(), file}};
    EXPECT_EQ(UpdatePublicKey(), builtIn.publicKey());
    writeAll(file, admin.pem());
    // Only the owner may write the folder, so nobody else can swap the file.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::ReadOther);
    EXPECT_EQ(UpdatePublicKey(), admin.publicKey());
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOther);
    // Once others may write the file, there is no key at all, not the built-in one.
    EXPECT_FALSE(UpdatePublicKey().has_value());
}

// The log call returns before anything is sent; the request leaves once the event loop runs.
TEST(UsageLog, GoesOutWithoutHoldingTheCaller)
{
    FakeHttpServer server;
    server.soap[QStringLiteral("WriteUserLog")] = [](const soap::Message &r) { return soapAnswer(r, {}); };
    ScopedServiceConfig to{ServiceConfig{server.baseAddress(), 20000}};
    WriteUserLogWithoutWaiting(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("c"),
                               QStringLiteral("批量自动排课成功"), QStringLiteral("任务,呼叫课子数12"));
    // Nothing has been sent while the caller goes on; the event loop sends it.
    EXPECT_TRUE(server.operations.isEmpty());
    EXPECT_TRUE(waitUntil([&server] { return !server.operations.isEmpty(); }));
    ASSERT_EQ(server.operations, QStringList{QStringLiteral("WriteUserLog")});
    EXPECT_EQ(server.requests[0].find(QStringLiteral("Note"))->text, QStringLiteral("任务,呼叫课子数12"));
}

// A full run against a local service with user demo. The login form is filled when it appears, and
// a timer waits for the main window, records the user and city, then closes the window.
TEST_F(StartupTest, ProgramSignsInAndShowsTheMainWindowThenSignsOut)
{
    writeAll(program.culi(), "[Brand]\r\n");
    LocalService current({QStringLiteral("--city"), QStringLiteral("测试城")});
    ASSERT_NE(current.port(), 0);
    ASSERT_TRUE(current.addUser(QStringLiteral("demo"), QStringLiteral("pw-demo")));
    ScopedServiceConfig here{ServiceConfig{current.baseAddress(), 20000}};

    // A message box here would mean the start failed: note it and go on.
    const QPointer<QTimer> failures = whenModal<QMessageBox>([](QMessageBox *box) {
        ADD_FAILURE() << box->text().toStdString();
        box->accept();
    });
    whenModal<TCuLoginForm>([](TCuLoginForm *form) {
        form->UserCodeEdit()->setText(QStringLiteral("demo"));
        form->PasswordEdit()->setText(QStringLiteral("pw-demo"));
        form->LoginButton()->click();
    });
    QString seenUser, seenCity;
    bool shown = false;
    // The timer lives on the heap and is deleted after ProgramMain returns. Its lambda's
    // references to locals are used only while ProgramMain runs the loop.
    auto *watch = new QTimer;
    QObject::connect(watch, &QTimer::timeout, [&] {
        TMainForm *window = mainForm();
        if (!window || !window->isVisible())
            return;
        watch->stop();
        shown = true;
        seenUser = signInState().UserCode;
        seenCity = signInState().ClientIPCity;
        window->close();
    });
    watch->start(10);
    // Runs the whole program in this application object; it returns when the window closes.
    const int code = ProgramMain(*static_cast<TApplication *>(QCoreApplication::instance()), program.environment());
    delete watch;
    // The poller deletes itself after 4000 tries, which leaves the QPointer null, and deleting
    // null does nothing.
    delete failures.data();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(seenUser, QStringLiteral("demo"));
    EXPECT_TRUE(seenCity.endsWith(QStringLiteral("测试城")));
    EXPECT_FALSE(signInState().SignedIn());
}

} // namespace

// Qt's own texts (standard buttons, file dialogs) come in Chinese.
TEST(QtTranslations, StandardButtonsSpeakChinese)
{
    ASSERT_TRUE(InstallQtTranslations()) << "Qt's Chinese translations are installed with scripts/setup";
    // A second install also reports success.
    EXPECT_TRUE(InstallQtTranslations()) << "once is enough";
    QMessageBox box(QMessageBox::Information, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
}

// Whatever locale the environment gives (C here: LANG=C.UTF-8), the start-up
// makes the program Chinese, and the file dialogs with it: Qt's own words,
// and the folder kind, sizes and dates of the file list.
TEST(QtTranslations, StartUpMakesTheProgramAndItsFileDialogsChinese)
{
    // Puts the previous default locale back when the test ends, so later tests get it again.
    const auto restore = qScopeGuard([previous = QLocale()] { QLocale::setDefault(previous); });
    QLocale::setDefault(QLocale::c());
    UseChineseLocale();
    EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN"));
    // The zh_CN short date is year/month/day: 15 December 2026 reads 2026/12/15.
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 15), QLocale::ShortFormat), QStringLiteral("2026/12/15"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("查找范围："));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("子文件夹")));
    QFile file(dir.filePath(QStringLiteral("课表.xls")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2048, 'x'));
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 15), QTime(9, 30)), QFileDevice::FileModificationTime));
    file.close();

    TSaveFileDialog dialog(nullptr, QStringLiteral("结果输出"), dir.path(), QStringLiteral("任务_结果输出"),
                           QStringLiteral("xls"), QStringLiteral("Excel97-2003(*.xls)|*.xls"));
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"))->text(), QStringLiteral("查找范围："));
    EXPECT_EQ(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));

    // The list the user reads, as the dialog reads the folder (in the background).
    auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    // Finds the row whose column 0 holds name under the root and gives that row's text in column.
    // The result is empty until the background read has added the row.
    const auto cell = [tree](const QString &name, int column) {
        const QAbstractItemModel *model = tree->model();
        for (int r = 0; r < model->rowCount(tree->rootIndex()); ++r)
            if (model->index(r, 0, tree->rootIndex()).data().toString() == name)
                return model->index(r, column, tree->rootIndex()).data().toString();
        return QString();
    };
    // Waits up to 5 s until the size column shows the 2048 bytes as "2.0 KB".
    ASSERT_TRUE(waitUntil([&] { return cell(QStringLiteral("课表.xls"), 1) == QStringLiteral("2.0 KB"); }, 5000))
        << cell(QStringLiteral("课表.xls"), 1).toStdString();
    EXPECT_EQ(cell(QStringLiteral("课表.xls"), 3), QStringLiteral("2026/12/15 09:30"));
    // The date column must be wide enough for the whole date text.
    EXPECT_GE(tree->header()->sectionSize(3), tree->fontMetrics().horizontalAdvance(QStringLiteral("2026/12/15 09:30")));
    // The kind of the file shows whole: a cell's text has the focus frame's
    // margin and one pixel on each side.
    const QString kind = cell(QStringLiteral("课表.xls"), 2);
    EXPECT_FALSE(kind.isEmpty());
    // For example, a focus-frame margin of 1 gives 2*(1+1) = 4 pixels on top of the text width.
    const int textMargins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    EXPECT_GE(tree->header()->sectionSize(2), tree->fontMetrics().horizontalAdvance(kind) + textMargins)
        << kind.toStdString() << " is cut";
    EXPECT_EQ(cell(QStringLiteral("子文件夹"), 2), QStringLiteral("文件夹"));
    EXPECT_EQ(cell(QStringLiteral("子文件夹"), 1), QString());
    EXPECT_EQ(tree->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("修改日期"));
}
