/*
 * Implements the account service client as SOAP over HTTP. Each ISr method builds a soap::Message
 * with request, sends it through call, and reads out-values by name with outText, outAttachment or
 * result. call encodes the message, posts it, runs a local event loop until the reply finishes,
 * and turns each failure into a ServiceError of one kind. The endpoint comes from a process-wide
 * ServiceConfig, which serviceEndpoint checks is https or loopback http.
 * WriteUserLogWithoutWaiting shares that check but posts through a process-lifetime manager and
 * does not wait.
 */
#include "app/soap_client.h"

#include "core/ascii.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace pk {

namespace {

// Initialised on first use. setServiceConfig overwrites it in place, so references returned by
// serviceConfig see the change.
ServiceConfig &configSlot()
{
    static ServiceConfig config{QStringLiteral(PAIKE_SERVICE_ADDRESS)};
    return config;
}

bool isLoopbackHost(const QString &host)
{
    if (asciiEqualsIgnoreCase(host, QStringLiteral("localhost")))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

[[noreturn]] void protocolError(const QString &text) { throw ServiceError(ServiceError::Kind::Protocol, text); }

// An absent out-value reads as an empty string, not an error.
QString outText(const soap::Message &m, const QString &name)
{
    const soap::Value *v = m.find(name);
    return v ? v->text : QString();
}

// Reads the boolean named return. If it is absent, or soap::parseBool cannot read it, the whole
// call fails as a Protocol error.
bool result(const soap::Message &m)
{
    const soap::Value *v = m.find(QStringLiteral("return"));
    const std::optional<bool> b = v ? soap::parseBool(v->text) : std::nullopt;
    if (!b)
        protocolError(QStringLiteral("服务的回答缺少结果"));
    return *b;
}

// nullopt when the value is absent or is not an attachment, so a text value of that name is
// treated like nil.
std::optional<QByteArray> outAttachment(const soap::Message &m, const QString &name)
{
    const soap::Value *v = m.find(name);
    if (!v || v->kind != soap::Value::Kind::Attachment)
        return std::nullopt;
    return v->attachment;
}

// Text parts are added in the order given.
soap::Message request(const char *operation, std::initializer_list<std::pair<const char *, QString>> texts)
{
    soap::Message m;
    m.operation = QString::fromLatin1(operation);
    for (const auto &[name, text] : texts)
        m.addText(QString::fromLatin1(name), text);
    return m;
}

} // namespace

// The text also becomes what(), converted to a std::string.
ServiceError::ServiceError(Kind kind, const QString &text)
    : std::runtime_error(text.toStdString()), m_kind(kind), m_text(text)
{
}

const ServiceConfig &serviceConfig() { return configSlot(); }

ServiceConfig setServiceConfig(const ServiceConfig &config)
{
    ServiceConfig previous = configSlot();
    configSlot() = config;
    return previous;
}

bool IsSecureOrLoopbackUrl(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host())));
}

QUrl serviceEndpoint(const QString &baseAddress)
{
    QString base = baseAddress.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    QUrl url(base + QLatin1String(soap::kEndpointPath), QUrl::StrictMode);
    if (!IsSecureOrLoopbackUrl(url))
        throw ServiceError(ServiceError::Kind::Endpoint,
                           QStringLiteral("服务地址必须是 https 地址（本机地址可用 http）：") + baseAddress);
    return url;
}

// serviceEndpoint runs in the initialiser list, so an address that fails it throws before any
// network manager exists.
ISr::ISr(const ServiceConfig &config)
    : m_config(config), m_endpoint(serviceEndpoint(config.baseAddress)),
      m_network(std::make_unique<QNetworkAccessManager>())
{
    // Plain http passes the check only for loopback hosts, so those requests bypass any proxy.
    if (m_endpoint.scheme() == QLatin1String("http"))
        m_network->setProxy(QNetworkProxy::NoProxy);
    // A redirect could carry the password elsewhere.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

ISr::~ISr() = default;

// The size bound applies both ways: to the encoded request, and to the answer, whether announced
// by Content-Length or counted as it arrives.
soap::Message ISr::call(const soap::Message &requestMessage)
{
    const soap::Body body = soap::encode(requestMessage);
    if (body.bytes.size() > m_config.maxBodyBytes)
        throw ServiceError(ServiceError::Kind::Protocol, QStringLiteral("要发送的数据过大"));

    QNetworkRequest req(m_endpoint);
    req.setHeader(QNetworkRequest::ContentTypeHeader, body.contentType);
    req.setRawHeader("SOAPAction", soap::soapAction(requestMessage.operation));
    // A transfer that stalls for timeoutMs is aborted by Qt, and the error checks below report
    // that as a timeout.
    req.setTransferTimeout(m_config.timeoutMs);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    QNetworkReply *reply = m_network->post(req, body.bytes);
    // Owning the reply deletes it on every exit, including each throw below. The handlers use the
    // reply as context, so they are gone before tooBig goes out of scope.
    std::unique_ptr<QNetworkReply> owner(reply);
    bool tooBig = false;
    const qint64 limit = m_config.maxBodyBytes;
    // Aborts as soon as the headers announce more than limit bytes. tooBig records why the reply
    // ended, so the abort is not read as a timeout.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limit, &tooBig] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limit) {
            tooBig = true;
            reply->abort();
        }
    });
    // Covers answers without Content-Length. received is the running total, so with a limit of
    // 1000 the abort comes at the first progress report past 1000.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, limit, &tooBig](qint64 received, qint64) {
        if (received > limit) {
            tooBig = true;
            reply->abort();
        }
    });
    // A reply that has already finished would never emit finished again, so the loop runs only
    // while the reply is still in progress.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // ExcludeUserInputEvents keeps clicks and keys queued while network and timer events still
        // run.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    // Checked first, because the abort leaves OperationCanceledError, which would otherwise be
    // reported as a timeout.
    if (tooBig)
        protocolError(QStringLiteral("服务的回答过大"));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No HTTP status means no response arrived. A cancel or timeout becomes a Timeout error,
    // anything else a Transport error with Qt's text.
    if (!status.isValid()) {
        if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
            throw ServiceError(ServiceError::Kind::Timeout, QStringLiteral("连接服务超时"));
        throw ServiceError(ServiceError::Kind::Transport, QStringLiteral("无法连接服务：") + reply->errorString());
    }
    // A size abort was handled above, so a cancel here is reported as a timeout.
    if (reply->error() == QNetworkReply::OperationCanceledError)
        throw ServiceError(ServiceError::Kind::Timeout, QStringLiteral("连接服务超时"));

    const QByteArray answer = reply->readAll();
    const QByteArray contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const int code = status.toInt();
    // Decoding comes before the status check because SOAP faults arrive with HTTP 500, and the
    // fault's text is more useful than the code.
    soap::Decoded decoded;
    try {
        decoded = soap::decode(contentType, answer);
    } catch (const soap::WireError &e) {
        // An undecodable body with an error status is reported by its status, so 404 gives a
        // Transport error naming 404. With status 200 it is a Protocol error.
        if (code != 200)
            throw ServiceError(ServiceError::Kind::Transport,
                               QStringLiteral("服务返回 HTTP 状态 %1").arg(code));
        protocolError(QStringLiteral("服务的回答无法读取：") + e.text());
    }
    if (decoded.fault)
        throw ServiceError(ServiceError::Kind::Fault, *decoded.fault);
    if (code != 200)
        throw ServiceError(ServiceError::Kind::Transport, QStringLiteral("服务返回 HTTP 状态 %1").arg(code));
    // The answer must be the response to this operation: Login expects LoginResponse.
    if (!decoded.message || decoded.message->operation != requestMessage.operation + QLatin1String("Response"))
        protocolError(QStringLiteral("服务的回答与请求不符"));
    return *decoded.message;
}

QString ISr::QueryClientIPCity()
{
    // The city is the text out-value named return.
    return outText(call(request("QueryClientIPCity", {})), QStringLiteral("return"));
}

bool ISr::CheckClientExeIllegal(const QString &CurrentVersion, QString &aDownloadURL)
{
    // aDownloadURL is set before the result is read, so it is filled even when result then throws
    // or returns false.
    const soap::Message r = call(request("CheckClientExeIllegal", {{"CurrentVersion", CurrentVersion}}));
    aDownloadURL = outText(r, QStringLiteral("aDownloadURL"));
    return result(r);
}

std::optional<QByteArray> ISr::Login(const QString &BrandRestricted, const QString &UserCode, const QString &password,
                                     const QString &ClientIPCity, QString &notice)
{
    const soap::Message r = call(request("Login", {{"BrandRestricted", BrandRestricted},
                                                   {"UserCode", UserCode},
                                                   {"password", password},
                                                   {"ClientIPCity", ClientIPCity}}));
    // notice is filled whether or not an attachment came back.
    notice = outText(r, QStringLiteral("notice"));
    return outAttachment(r, QStringLiteral("return"));
}

void ISr::Logout(const QString &UserCode, const QString &password, const QString &ClientIPCity)
{
    // Only errors matter here; the response message is discarded.
    call(request("Logout", {{"UserCode", UserCode}, {"password", password}, {"ClientIPCity", ClientIPCity}}));
}

void ISr::ChangePassword(const QString &UserCode, const QString &PasswordBefore, const QString &ClientIPCity,
                         const QString &PasswordAfter)
{
    call(request("ChangePassword", {{"UserCode", UserCode},
                                    {"PasswordBefore", PasswordBefore},
                                    {"ClientIPCity", ClientIPCity},
                                    {"PasswordAfter", PasswordAfter}}));
}

void ISr::WriteUserLog(const QString &UserCode, const QString &password, const QString &ClientIPCity,
                       const QString &Operation, const QString &Note)
{
    call(request("WriteUserLog", {{"UserCode", UserCode},
                                  {"password", password},
                                  {"ClientIPCity", ClientIPCity},
                                  {"Operation", Operation},
                                  {"Note", Note}}));
}

void ISr::LeaveWord(const QString &UserCode, const QString &password, const QString &ClientIPCity,
                    const QString &Text)
{
    call(request("LeaveWord",
                 {{"UserCode", UserCode}, {"password", password}, {"ClientIPCity", ClientIPCity}, {"Text", Text}}));
}

QList<TInstInfo> ISr::QueryInstInfos(const QString &UserCode, const QString &Password, const QString &ClientIPCity)
{
    const soap::Message r =
        call(request("QueryInstInfos", {{"UserCode", UserCode}, {"Password", Password}, {"ClientIPCity", ClientIPCity}}));
    QList<TInstInfo> infos;
    const soap::Value *v = r.find(QStringLiteral("return"));
    if (!v || v->kind == soap::Value::Kind::Attachment)
        return infos; // none or nil: an empty list
    // Unknown fields are ignored and missing ones keep TInstInfo's defaults. A malformed time or
    // flag fails the whole list, not just that record.
    for (const soap::Record &rec : v->records) {
        TInstInfo info;
        for (const auto &[field, text] : rec) {
            if (field == QLatin1String("CTID")) {
                info.CTID_ = text;
            } else if (field == QLatin1String("Name")) {
                info.Name_ = text;
            } else if (field == QLatin1String("LastPostTime")) {
                const auto t = soap::parseDateTime(text);
                if (!t)
                    protocolError(QStringLiteral("任务信息的时间格式错误"));
                info.LastPostTime = *t;
            } else if (field == QLatin1String("Living")) {
                const auto b = soap::parseBool(text);
                if (!b)
                    protocolError(QStringLiteral("任务信息的状态格式错误"));
                info.Living = *b;
            }
        }
        infos.append(info);
    }
    return infos;
}

bool ISr::NewInst(const QString &UserCode, const QString &Password, const QString &ClientIPCity,
                  const QString &InstNameNative, bool living, const QString &forwhat,
                  const std::optional<QByteArray> &Attachment, QString &ret)
{
    soap::Message m = request("NewInst", {{"UserCode", UserCode},
                                          {"Password", Password},
                                          {"ClientIPCity", ClientIPCity},
                                          {"InstNameNative", InstNameNative}});
    // The typed parts follow the four texts, in this order.
    m.addBool(QStringLiteral("living"), living);
    m.addText(QStringLiteral("forwhat"), forwhat);
    m.addAttachment(QStringLiteral("Attachment"), Attachment);
    const soap::Message r = call(m);
    ret = outText(r, QStringLiteral("ret"));
    return result(r);
}

bool ISr::LoadInst(const QString &UserCode, const QString &Password, const QString &ClientIPCity,
                   const QString &InstName, const QString &forWhat, std::optional<QByteArray> &Attachment)
{
    const soap::Message r = call(request("LoadInst", {{"UserCode", UserCode},
                                                      {"Password", Password},
                                                      {"ClientIPCity", ClientIPCity},
                                                      {"InstName", InstName},
                                                      {"forWhat", forWhat}}));
    // Attachment is overwritten before the result is read, so it is nullopt when none came back.
    Attachment = outAttachment(r, QStringLiteral("Attachment"));
    return result(r);
}

bool ISr::SaveInst(const QString &UserCode, const QString &Password, const QString &ClientIPCity,
                   const QString &InstName, const std::optional<QByteArray> &Attachment, QString &ret)
{
    soap::Message m = request("SaveInst", {{"UserCode", UserCode},
                                           {"Password", Password},
                                           {"ClientIPCity", ClientIPCity},
                                           {"InstName", InstName}});
    m.addAttachment(QStringLiteral("Attachment"), Attachment);
    const soap::Message r = call(m);
    ret = outText(r, QStringLiteral("ret"));
    return result(r);
}

bool ISr::MakeInstLiving(const QString &UserCode, const QString &Password, const QString &ClientIPCity,
                         const QString &InstName, QString &ret)
{
    const soap::Message r = call(request("MakeInstLiving", {{"UserCode", UserCode},
                                                            {"Password", Password},
                                                            {"ClientIPCity", ClientIPCity},
                                                            {"InstName", InstName}}));
    ret = outText(r, QStringLiteral("ret"));
    return result(r);
}

void ISr::CopyInst(const QString &UserCode, const QString &Password, const QString &ClientIPCity,
                   const QString &ByInstName, const QString &newInstNameNative, QString &aNewInstName)
{
    const soap::Message r = call(request("CopyInst", {{"UserCode", UserCode},
                                                      {"Password", Password},
                                                      {"ClientIPCity", ClientIPCity},
                                                      {"ByInstName", ByInstName},
                                                      {"newInstNameNative", newInstNameNative}}));
    // Only the new name is read from the answer.
    aNewInstName = outText(r, QStringLiteral("aNewInstName"));
}

void ISr::DeleteInst(const QString &UserCode, const QString &Password, const QString &ClientIPCity,
                     const QString &InstName)
{
    call(request("DeleteInst", {{"UserCode", UserCode},
                                {"Password", Password},
                                {"ClientIPCity", ClientIPCity},
                                {"InstName", InstName}}));
}

void WriteUserLogWithoutWaiting(const QString &UserCode, const QString &password, const QString &ClientIPCity,
                                const QString &Operation, const QString &Note)
{
    // A copy, so the address and timeout used are the ones current at the time of the call.
    const ServiceConfig config = serviceConfig();
    QUrl endpoint;
    try {
        // An address that fails the https-or-loopback check drops the log entry without a message.
        endpoint = serviceEndpoint(config.baseAddress);
    } catch (const ServiceError &) {
        return;
    }
    const soap::Body body = soap::encode(request("WriteUserLog", {{"UserCode", UserCode},
                                                                  {"password", password},
                                                                  {"ClientIPCity", ClientIPCity},
                                                                  {"Operation", Operation},
                                                                  {"Note", Note}}));
    // One manager for the process, freed with the application.
    static QPointer<QNetworkAccessManager> network;
    // The manager is a child of the application object. QPointer turns null when that object is
    // destroyed, so a later call makes a new manager.
    if (!network) {
        network = new QNetworkAccessManager(QCoreApplication::instance());
        network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    // Set on every call because the configured endpoint may change between calls. http reaches
    // this point only for loopback hosts, so it skips the proxy.
    network->setProxy(endpoint.scheme() == QLatin1String("http") ? QNetworkProxy(QNetworkProxy::NoProxy)
                                                                   : QNetworkProxy(QNetworkProxy::DefaultProxy));
    QNetworkRequest req(endpoint);
    req.setHeader(QNetworkRequest::ContentTypeHeader, body.contentType);
    req.setRawHeader("SOAPAction", soap::soapAction(QStringLiteral("WriteUserLog")));
    req.setTransferTimeout(config.timeoutMs);
    // Nothing waits on the reply. It deletes itself once finished, and its body and errors are
    // never read.
    QNetworkReply *reply = network->post(req, body.bytes);
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

// UseWSDL is ignored. A non-empty Addr replaces only the base address and keeps the timeout and
// size bound. The ISr constructor throws ServiceError(Endpoint) for an address that fails the
// check.
std::unique_ptr<ISr> CreateSrClient(bool /*UseWSDL*/, const QString &Addr)
{
    ServiceConfig config = serviceConfig();
    if (!Addr.isEmpty())
        config.baseAddress = Addr;
    return std::make_unique<ISr>(config);
}

} // namespace pk
