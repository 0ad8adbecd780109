#pragma once

#include "account_store.h"
#include "app/soap_wire.h"
#include "http_server.h"
#include "sign_in_guard.h"

namespace pk::account {

// The account service's operations over the store: what the client relies on
// in each answer, with every call after sign-in checking code and password.
class AccountService {
public:
    struct Options {
        QString city = QStringLiteral("本机");
        // Versions older than latestVersion are told to update from downloadUrl.
        QString latestVersion;
        QString downloadUrl;
        SignInGuard::Limits guard;
        // The guard's clock; none: a steady one.
        SignInGuard::Clock clock;
    };

    AccountService(AccountStore &store, Options options);

    HttpResponse handle(const HttpRequest &request);

private:
    soap::Message dispatch(const soap::Message &request, const QHostAddress &peer);
    bool checkPassword(const QString &operation, const QString &user, const QString &password,
                       const QString &client, const QString &peer);

    AccountStore &m_store;
    Options m_options;
    SignInGuard m_guard;
    int m_failuresSincePrune = 0;
};

// Dotted version texts compared number by number; missing parts count 0.
int compareVersions(const QString &a, const QString &b);

} // namespace pk::account
