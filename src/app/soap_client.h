#pragma once

#include "app/soap_wire.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

namespace pk {

// A call that did not complete: the caller decides what to show.
class ServiceError : public std::runtime_error {
public:
    enum class Kind {
        Endpoint,  // the configured address may not carry the password
        Transport, // connection failed, HTTP error without a fault
        Timeout,
        Fault,     // the service answered with a SOAP fault
        Protocol,  // an answer that is not the expected message
    };
    ServiceError(Kind kind, const QString &text);
    Kind kind() const { return m_kind; }
    QString text() const { return m_text; }

private:
    Kind m_kind;
    QString m_text;
};

// One task stored in the cloud.
struct TInstInfo {
    QString CTID_;
    QString Name_;
    QDateTime LastPostTime;
    bool Living = false;
};

// Where the client finds the service and how long it waits.
struct ServiceConfig {
    QString baseAddress; // scheme and host, the endpoint path is appended
    int timeoutMs = 100000;
    qint64 maxBodyBytes = soap::kMaxBodyBytes;
};

// The process-wide setting; the default base address is a build option.
const ServiceConfig &serviceConfig();
ServiceConfig setServiceConfig(const ServiceConfig &config);

class ScopedServiceConfig {
public:
    explicit ScopedServiceConfig(const ServiceConfig &config) : m_previous(setServiceConfig(config)) {}
    ~ScopedServiceConfig() { setServiceConfig(m_previous); }
    ScopedServiceConfig(const ScopedServiceConfig &) = delete;
    ScopedServiceConfig &operator=(const ScopedServiceConfig &) = delete;

private:
    ServiceConfig m_previous;
};

// https, or plain http to a loopback address: what may carry a password or
// bring the program a file.
bool IsSecureOrLoopbackUrl(const QUrl &url);

// The endpoint URL for a base address; throws ServiceError(Endpoint) unless
// it is https, or plain http to a loopback address: every call carries the
// password.
QUrl serviceEndpoint(const QString &baseAddress);

// The account service's interface. Calls are synchronous; the caller's event
// loop runs only for network events meanwhile (no user input). Transport
// failures, time-outs and faults throw ServiceError; refusals are false
// results with the service's text.
class ISr {
public:
    explicit ISr(const ServiceConfig &config);
    ~ISr();
    ISr(const ISr &) = delete;
    ISr &operator=(const ISr &) = delete;

    QString QueryClientIPCity();
    bool CheckClientExeIllegal(const QString &CurrentVersion, QString &aDownloadURL);
    // The payload attachment, or nullopt with the refusal in notice.
    std::optional<QByteArray> Login(const QString &BrandRestricted, const QString &UserCode, const QString &password,
                                    const QString &ClientIPCity, QString &notice);
    void Logout(const QString &UserCode, const QString &password, const QString &ClientIPCity);
    void ChangePassword(const QString &UserCode, const QString &PasswordBefore, const QString &ClientIPCity,
                        const QString &PasswordAfter);
    void WriteUserLog(const QString &UserCode, const QString &password, const QString &ClientIPCity,
                      const QString &Operation, const QString &Note);
    void LeaveWord(const QString &UserCode, const QString &password, const QString &ClientIPCity,
                   const QString &Text);
    QList<TInstInfo> QueryInstInfos(const QString &UserCode, const QString &Password, const QString &ClientIPCity);
    bool NewInst(const QString &UserCode, const QString &Password, const QString &ClientIPCity,
                 const QString &InstNameNative, bool living, const QString &forwhat,
                 const std::optional<QByteArray> &Attachment, QString &ret);
    bool LoadInst(const QString &UserCode, const QString &Password, const QString &ClientIPCity,
                  const QString &InstName, const QString &forWhat, std::optional<QByteArray> &Attachment);
    bool SaveInst(const QString &UserCode, const QString &Password, const QString &ClientIPCity,
                  const QString &InstName, const std::optional<QByteArray> &Attachment, QString &ret);
    bool MakeInstLiving(const QString &UserCode, const QString &Password, const QString &ClientIPCity,
                        const QString &InstName, QString &ret);
    void CopyInst(const QString &UserCode, const QString &Password, const QString &ClientIPCity,
                  const QString &ByInstName, const QString &newInstNameNative, QString &aNewInstName);
    void DeleteInst(const QString &UserCode, const QString &Password, const QString &ClientIPCity,
                    const QString &InstName);

    // One round trip: the response message, or a ServiceError.
    soap::Message call(const soap::Message &request);

private:
    ServiceConfig m_config;
    QUrl m_endpoint;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

// ISr.WriteUserLog sent to the configured endpoint without waiting for the
// answer: the usage log never holds up the window, and its failures are
// dropped. Needs a running event loop to go out.
void WriteUserLogWithoutWaiting(const QString &UserCode, const QString &password, const QString &ClientIPCity,
                                const QString &Operation, const QString &Note);

// A fresh client bound to the configured endpoint (or Addr when given).
std::unique_ptr<ISr> CreateSrClient(bool UseWSDL = false, const QString &Addr = QString());

} // namespace pk
