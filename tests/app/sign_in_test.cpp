/*
 * Drives DoLogin against a local account service that the suite starts once with a single account,
 * and checks the sign-in state and notices it leaves. Each test installs a signed-out state, a
 * service configuration pointing at that service, and a recording notifier through scoped members.
 * Outcomes are then read from pk::signInState() and m_notes. Acceptance fills the state from the
 * account's payload, while a refused password or a payload with a bad value shows one message. An
 * unreachable service throws ServiceError instead, and in each failing case the state stays signed
 * out.
 */
#include "app/sign_in.h"

#include "app/soap_client.h"
#include "core/notifier.h"
#include "core/signin.h"
#include "local_service.h"
#include "account_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

class SignIn : public ::testing::Test {
protected:
    // One service serves the whole suite; a port of 0 means it did not start.
    static void SetUpTestSuite()
    {
        service = new LocalService();
        ASSERT_NE(service->port(), 0);
        ASSERT_TRUE(service->addUser(QStringLiteral("teacher01"), QStringLiteral("pw1")));
    }
    static void TearDownTestSuite()
    {
        delete service;
        service = nullptr;
    }

    // Only ClientIPCity is set, and an accepted sign-in is expected to keep it unchanged.
    static pk::TSignInState signedOut()
    {
        pk::TSignInState s;
        s.ClientIPCity = QStringLiteral("127.0.0.1 本机");
        return s;
    }

    static LocalService *service;
    pk::ScopedSignIn m_state{signedOut()};
    // Reads the static service, which SetUpTestSuite creates before any test's fixture is built.
    // 20000 is the call time-out in milliseconds.
    pk::ScopedServiceConfig m_config{pk::ServiceConfig{service->baseAddress(), 20000}};
    pk::RecordingNotifier m_notes;
    pk::ScopedNotifier m_notifier{&m_notes};
};

LocalService *SignIn::service = nullptr;

TEST_F(SignIn, AcceptedSignInFillsTheStateFromThePayload)
{
    ASSERT_TRUE(pk::DoLogin(QStringLiteral("teacher01"), QStringLiteral("pw1"), QStringLiteral("青禾")));
    const pk::TSignInState &s = pk::signInState();
    EXPECT_EQ(s.UserCode, QStringLiteral("teacher01"));
    EXPECT_EQ(s.Password, QStringLiteral("pw1"));
    EXPECT_EQ(s.ClientIPCity, QStringLiteral("127.0.0.1 本机"));
    EXPECT_EQ(s.ClientUser.School, QStringLiteral("青溪市第一中学"));
    EXPECT_EQ(s.ClientUser.存储位置, QChar(u'☉'));
    EXPECT_NE(s.UcBooks, nullptr);
    EXPECT_EQ(s.ClientUser.QueryEnabledSchoolKinds().size(), 5);
    EXPECT_TRUE(m_notes.messages.empty());
}

TEST_F(SignIn, RefusalShowsTheNoticeAndLeavesTheStateAlone)
{
    EXPECT_FALSE(pk::DoLogin(QStringLiteral("teacher01"), QStringLiteral("wrong"), QString()));
    ASSERT_EQ(m_notes.messages.size(), 1u);
    EXPECT_EQ(m_notes.messages[0].kind, pk::RecordingNotifier::Kind::Warning);
    EXPECT_EQ(m_notes.messages[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(m_notes.messages[0].text, QStringLiteral("帐号或密码错误！"));
    EXPECT_FALSE(pk::signInState().SignedIn());
}

// A payload the service holds with a grade that is none (put in its
// database behind --add-user's check): the program refuses it with the
// message the tool and the service give, naming the key.
TEST_F(SignIn, BadGradeInThePayloadIsRefusedNamingTheKey)
{
    QFile f(pk::defaultSignInPayloadPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // QJson values are copies, so each edited level is written back up the chain to root before
    // the payload is stored.
    QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    QJsonArray books = root["UcBooks"].toArray();
    QJsonObject book = books[1].toObject();
    QJsonArray chars = book["CHARs"].toArray();
    QJsonObject ch = chars[3].toObject();
    ch["Importance"] = QStringLiteral("↑99999999999");
    chars[3] = ch;
    book["CHARs"] = chars;
    books[1] = book;
    root["UcBooks"] = books;
    // Stored straight into the service's account database as teacher02, with the edited payload as
    // its sign-in data.
    pk::account::AccountStore(service->db())
        .setUser(QStringLiteral("teacher02"), QStringLiteral("pw2"), QJsonDocument(root).toJson());

    EXPECT_FALSE(pk::DoLogin(QStringLiteral("teacher02"), QStringLiteral("pw2"), QString()));
    ASSERT_EQ(m_notes.messages.size(), 1u);
    EXPECT_EQ(m_notes.messages[0].kind, pk::RecordingNotifier::Kind::Error);
    EXPECT_EQ(m_notes.messages[0].text,
              QStringLiteral("登录数据有误：“UcBooks.中小学.CHARs[3].Importance”的值“↑99999999999”不能接受"
                             "（程度应为 0、1，或 ↑、↓ 后接整数）"));
    EXPECT_FALSE(pk::signInState().SignedIn());
}

TEST_F(SignIn, FailingCallPropagatesAndLeavesTheStateAlone)
{
    // Overrides m_config for this test only. Nothing listens on loopback port 1, and the time-out
    // is 5000 ms.
    pk::ScopedServiceConfig unreachable(pk::ServiceConfig{QStringLiteral("http://127.0.0.1:1"), 5000});
    EXPECT_THROW(pk::DoLogin(QStringLiteral("teacher01"), QStringLiteral("pw1"), QString()), pk::ServiceError);
    EXPECT_FALSE(pk::signInState().SignedIn());
    // DoLogin leaves a thrown service failure to its caller and shows no notice for it.
    EXPECT_TRUE(m_notes.messages.empty());
}

} // namespace
