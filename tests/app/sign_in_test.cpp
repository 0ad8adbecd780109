#include "app/sign_in.h"

#include "app/soap_client.h"
#include "core/notifier.h"
#include "core/signin.h"
#include "local_service.h"

#include <gtest/gtest.h>

namespace {

class SignIn : public ::testing::Test {
protected:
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

    static pk::TSignInState signedOut()
    {
        pk::TSignInState s;
        s.ClientIPCity = QStringLiteral("127.0.0.1 本机");
        return s;
    }

    static LocalService *service;
    pk::ScopedSignIn m_state{signedOut()};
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

TEST_F(SignIn, FailingCallPropagatesAndLeavesTheStateAlone)
{
    pk::ScopedServiceConfig unreachable(pk::ServiceConfig{QStringLiteral("http://127.0.0.1:1"), 5000});
    EXPECT_THROW(pk::DoLogin(QStringLiteral("teacher01"), QStringLiteral("pw1"), QString()), pk::ServiceError);
    EXPECT_FALSE(pk::signInState().SignedIn());
    EXPECT_TRUE(m_notes.messages.empty());
}

} // namespace
