// The sign-in dialog and the dialog of remembered values, against the local
// account service.
#include "app/settings_file.h"
#include "app/soap_client.h"
#include "app/ui/login_dialog.h"
#include "../local_service.h"
#include "ui_support.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace pk;
using namespace pktest;

namespace {

const QString kUser = QStringLiteral("signer");
const QString kPassword = QStringLiteral("pw,1|x");

// One local account service with a single user is started for the whole suite. Each test gets a
// fresh settings file in its own temporary folder, a service configuration pointing at the local
// service, a signed-out state and a recording notifier. The members are built in declaration
// order, so dir must come before culi. config can read service because SetUpTestSuite runs before
// any fixture is constructed.
class LoginDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        service = new LocalService();
        ASSERT_NE(service->port(), 0);
        ASSERT_TRUE(service->addUser(kUser, kPassword));
    }
    static void TearDownTestSuite()
    {
        delete service;
        service = nullptr;
    }

    QTemporaryDir dir;
    ScopedCuliConfig culi{CuliConfig{dir.filePath(QStringLiteral("p.culi")), QStringLiteral("Morvexalin")}};
    ScopedServiceConfig config{ServiceConfig{service->baseAddress(), 20000}};
    ScopedSignIn signedOut{TSignInState{}};
    RecordingNotifier notes;
    ScopedNotifier notifierScope{&notes};
    static LocalService *service;
};

LocalService *LoginDialogTest::service = nullptr;

TEST_F(LoginDialogTest, RememberedValuesFillTheFieldsAndTheFocusFollows)
{
    // The fields are, in order: remember code, the code, remember password, the password. With
    // both remembered, focus goes to the login button; otherwise it goes to the user code field.
    const TLocalInfoRemember both{true, kUser, true, kPassword};
    TCuLoginForm form(nullptr, both, QString());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("登录"));
    EXPECT_EQ(form.UserCodeEdit()->text(), kUser);
    EXPECT_EQ(form.PasswordEdit()->text(), kPassword);
    EXPECT_EQ(form.PasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.LoginButton()->width(), 80);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.LoginButton()->hasFocus());

    // Remembered but not asked for: the field stays empty.
    TCuLoginForm none(nullptr, TLocalInfoRemember{false, kUser, false, kPassword}, QString());
    EXPECT_TRUE(none.UserCodeEdit()->text().isEmpty());
    EXPECT_TRUE(none.PasswordEdit()->text().isEmpty());
    none.show();
    QApplication::processEvents();
    EXPECT_TRUE(none.UserCodeEdit()->hasFocus());
}

TEST_F(LoginDialogTest, EmptyCodeWrongPasswordAndANormalisedSignIn)
{
    // An empty code is refused locally with a message. A wrong password is refused by the service
    // and leaves the state signed out.
    TCuLoginForm form(nullptr, TLocalInfoRemember{}, QString());
    form.LoginButton()->click();
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("请正确输入账号!")});
    EXPECT_NE(form.result(), QDialog::Accepted);

    form.UserCodeEdit()->setText(kUser);
    form.PasswordEdit()->setText(QStringLiteral("wrong"));
    notes.messages.clear();
    form.LoginButton()->click();
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("帐号或密码错误！")});
    EXPECT_FALSE(signInState().SignedIn());

    // Blanks and full-width signs typed by the user are normalised first.
    form.UserCodeEdit()->setText(QStringLiteral(" sig ner "));
    form.PasswordEdit()->setText(QStringLiteral("pw，1丨x"));
    notes.messages.clear();
    form.LoginButton()->click();
    EXPECT_TRUE(notes.messages.empty()) << texts(notes).join(u'|').toStdString();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(signInState().UserCode, kUser);
    EXPECT_EQ(signInState().Password, kPassword);
}

TEST_F(LoginDialogTest, ServiceThatCannotBeReachedIsSaidAndTheDialogStays)
{
    // Nothing listens on loopback port 9, so the call fails. Exactly one message is shown, and the
    // dialog is not accepted.
    ScopedServiceConfig nobody{ServiceConfig{QStringLiteral("http://127.0.0.1:9"), 5000}};
    TCuLoginForm form(nullptr, TLocalInfoRemember{}, QString());
    form.UserCodeEdit()->setText(kUser);
    form.LoginButton()->click();
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_TRUE(notes.messages[0].text.startsWith(QStringLiteral("无法连接服务")));
    EXPECT_NE(form.result(), QDialog::Accepted);
}

TEST_F(LoginDialogTest, UnreadableSettingsEndTheSignInWithoutADialog)
{
    // The loader refuses this settings content. ShowLoginDialog then returns false without showing
    // a dialog, and the only notice is the error text.
    QFile f(dir.filePath(QStringLiteral("p.culi")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Remember]\r\nRememberedUserCode=XYZ\r\n");
    f.close();
    EXPECT_FALSE(ShowLoginDialog(nullptr));
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("culi Error!")});
}

TEST_F(LoginDialogTest, RememberDialogTakesTheTypedValuesAndAffectsTheNextStart)
{
    // The dialog starts from the stored values. The two buttons copy in the code and password
    // currently being typed. Accepting writes the settings file, and the reload shows what the
    // next start will see. The code is stored with its blank removed, and the password is not
    // stored because its box stays unchecked, even though it was copied in.
    TcuUPRememberForm form(nullptr, TLocalInfoRemember{false, QStringLiteral("old"), false, QString()},
                           QStringLiteral("new user"), QStringLiteral("secret"));
    EXPECT_EQ(form.UserCodeEdit()->text(), QStringLiteral("old"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("默认帐号密码"));
    form.findChild<QPushButton *>(QStringLiteral("提取正在输入的帐号"))->click();
    form.findChild<QPushButton *>(QStringLiteral("提取正在输入的密码"))->click();
    EXPECT_EQ(form.UserCodeEdit()->text(), QStringLiteral("new user"));
    EXPECT_EQ(form.PasswordEdit()->text(), QStringLiteral("secret"));
    form.RememberUserCodeBox()->setChecked(true);
    form.findChild<QPushButton *>(QStringLiteral("确定"))->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    TLocalInfoRemember stored;
    ASSERT_TRUE(LoadCuliRemember(stored, false));
    EXPECT_TRUE(stored.RememberUserCode);
    EXPECT_EQ(stored.RememberedUserCode, QStringLiteral("newuser"));
    EXPECT_FALSE(stored.RememberPassword);
    EXPECT_TRUE(stored.RememberedPassword.isEmpty());
}

} // namespace
