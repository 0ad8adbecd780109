#include "account_service.h"

#include "app/archive_bytes.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <limits>

namespace pk::account {

namespace {

// A refusal that the client sees as a SOAP fault.
struct Refusal {
    QString text;
};

// A request that must wait before its password is checked.
struct Hold {
    qint64 ms;
};

constexpr int kMaxNameLength = 200;
// What a caller that has not signed in gets into the log is cut to this.
constexpr qsizetype kMaxLoggedText = 200;
// Failed sign-ins kept in the log, pruned every so many failures.
constexpr int kMaxFailureEvents = 100000;
constexpr int kPruneEvery = 1000;
const QString kFailureKind = QStringLiteral("login-failed");

QString param(const soap::Message &m, const char *name)
{
    const soap::Value *v = m.find(QString::fromLatin1(name));
    if (!v || v->kind != soap::Value::Kind::Text)
        throw Refusal{QStringLiteral("缺少参数 ") + QString::fromLatin1(name)};
    return v->text;
}

bool boolParam(const soap::Message &m, const char *name)
{
    const auto b = soap::parseBool(param(m, name));
    if (!b)
        throw Refusal{QStringLiteral("参数格式错误 ") + QString::fromLatin1(name)};
    return *b;
}

std::optional<QByteArray> attachmentParam(const soap::Message &m, const char *name)
{
    const soap::Value *v = m.find(QString::fromLatin1(name));
    if (!v || v->kind != soap::Value::Kind::Attachment)
        return std::nullopt;
    return v->attachment;
}

bool validName(const QString &name)
{
    if (name.trimmed().isEmpty() || name.size() > kMaxNameLength)
        return false;
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

// Archives must be readable as the client reads them.
bool validArchive(const std::optional<QByteArray> &bytes)
{
    if (!bytes)
        return false;
    try {
        return JsonFromAttachment(*bytes).has_value();
    } catch (const ArchiveError &) {
        return false;
    }
}

soap::Message response(const soap::Message &request)
{
    soap::Message r;
    r.operation = request.operation + QLatin1String("Response");
    return r;
}

QString peerText(const QHostAddress &peer)
{
    bool ok = false;
    const QHostAddress v4(peer.toIPv4Address(&ok));
    return ok ? v4.toString() : peer.toString();
}

} // namespace

int compareVersions(const QString &a, const QString &b)
{
    const QStringList pa = a.split(u'.');
    const QStringList pb = b.split(u'.');
    for (qsizetype i = 0; i < qMax(pa.size(), pb.size()); ++i) {
        const qlonglong x = pa.value(i).toLongLong();
        const qlonglong y = pb.value(i).toLongLong();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

AccountService::AccountService(AccountStore &store, Options options)
    : m_store(store), m_options(std::move(options)), m_guard(m_options.guard)
{
    m_clock.start();
}

HttpResponse AccountService::handle(const HttpRequest &request)
{
    if (request.target != soap::kEndpointPath)
        return {404, {}, {}};
    if (request.method != "POST")
        return {405, {}, {}};

    soap::Body body;
    int status = 200;
    try {
        const soap::Decoded decoded = soap::decode(request.headers.value("content-type"), request.body);
        if (!decoded.message)
            throw Refusal{QStringLiteral("请求不是操作")};
        const QString action = soap::operationFromSoapAction(request.headers.value("soapaction"));
        if (action != decoded.message->operation)
            throw Refusal{QStringLiteral("SOAPAction 与操作不符")};
        body = soap::encode(dispatch(*decoded.message, request.peer));
    } catch (const Hold &h) {
        HttpResponse later;
        later.retryInMs = int(qBound(qint64(1), h.ms, qint64(std::numeric_limits<int>::max())));
        return later;
    } catch (const Refusal &r) {
        status = 500;
        body = soap::encodeFault(r.text, QStringLiteral("SOAP-ENV:Client"));
    } catch (const soap::WireError &e) {
        status = 500;
        body = soap::encodeFault(QStringLiteral("请求无法读取：") + e.text(), QStringLiteral("SOAP-ENV:Client"));
    } catch (const StoreError &e) {
        status = 500;
        body = soap::encodeFault(e.text());
    } catch (const ArchiveError &e) {
        status = 500;
        body = soap::encodeFault(e.text());
    } catch (const std::exception &) {
        // Nothing may escape into the event loop: one bad request must not
        // end the service.
        status = 500;
        body = soap::encodeFault(QStringLiteral("服务内部错误"));
    }
    return {status, body.contentType, body.bytes};
}

soap::Message AccountService::dispatch(const soap::Message &req, const QHostAddress &peer)
{
    static const QStringList known = {
        QStringLiteral("QueryClientIPCity"), QStringLiteral("CheckClientExeIllegal"), QStringLiteral("Login"),
        QStringLiteral("Logout"), QStringLiteral("ChangePassword"), QStringLiteral("WriteUserLog"),
        QStringLiteral("LeaveWord"), QStringLiteral("QueryInstInfos"), QStringLiteral("NewInst"),
        QStringLiteral("LoadInst"), QStringLiteral("SaveInst"), QStringLiteral("MakeInstLiving"),
        QStringLiteral("CopyInst"), QStringLiteral("DeleteInst")};
    const QString op = req.operation;
    if (!known.contains(op))
        throw Refusal{QStringLiteral("未知的操作：") + op};
    soap::Message r = response(req);

    if (op == QLatin1String("QueryClientIPCity")) {
        r.addText(QStringLiteral("return"), peerText(peer) + u' ' + m_options.city);
        return r;
    }
    if (op == QLatin1String("CheckClientExeIllegal")) {
        const QString current = param(req, "CurrentVersion");
        const bool replace = !m_options.latestVersion.isEmpty() && !m_options.downloadUrl.isEmpty()
            && compareVersions(current, m_options.latestVersion) < 0;
        r.addText(QStringLiteral("aDownloadURL"), replace ? m_options.downloadUrl : QString());
        r.addBool(QStringLiteral("return"), replace);
        return r;
    }

    // Every other call names the account; the password key is spelled as the
    // client spells it for that operation.
    const QString user = param(req, "UserCode");
    const char *passwordKey = "Password";
    if (op == QLatin1String("Login") || op == QLatin1String("Logout") || op == QLatin1String("WriteUserLog")
        || op == QLatin1String("LeaveWord"))
        passwordKey = "password";
    else if (op == QLatin1String("ChangePassword"))
        passwordKey = "PasswordBefore";
    const QString password = param(req, passwordKey);
    const QString client = param(req, "ClientIPCity");
    const QString peerAddress = peerText(peer);
    const bool login = op == QLatin1String("Login");
    const QString brand = login ? param(req, "BrandRestricted") : QString();

    if (!checkPassword(op, user, password, client, peerAddress)) {
        if (!login)
            throw Refusal{QStringLiteral("帐号或密码错误！")};
        r.addText(QStringLiteral("notice"), QStringLiteral("帐号或密码错误！"));
        r.addAttachment(QStringLiteral("return"), std::nullopt);
        return r;
    }
    const auto log = [&](const char *kind, const QString &operation, const QString &note) {
        m_store.logEvent(user, client, peerAddress, QString::fromLatin1(kind), operation, note);
    };

    if (login) {
        const QJsonDocument doc = QJsonDocument::fromJson(m_store.payload(user).value_or(QByteArray()));
        log("login", brand, QString());
        r.addText(QStringLiteral("notice"), QString());
        r.addAttachment(QStringLiteral("return"), AttachmentFromJson(doc.object()));
        return r;
    }

    if (op == QLatin1String("Logout")) {
        log("logout", QString(), QString());
    } else if (op == QLatin1String("ChangePassword")) {
        const QString after = param(req, "PasswordAfter");
        if (after.isEmpty())
            throw Refusal{QStringLiteral("新密码不能为空！")};
        m_store.setPassword(user, after);
        log("password", QString(), QString());
    } else if (op == QLatin1String("WriteUserLog")) {
        log("log", param(req, "Operation"), param(req, "Note"));
    } else if (op == QLatin1String("LeaveWord")) {
        log("word", QString(), param(req, "Text"));
    } else if (op == QLatin1String("QueryInstInfos")) {
        soap::Value list;
        list.kind = soap::Value::Kind::Records;
        list.typeName = QStringLiteral("TArray_srIntf_TInstInfo_");
        list.itemType = QStringLiteral("TInstInfo");
        for (const StoredInst &inst : m_store.insts(user)) {
            list.records.append({{QStringLiteral("CTID"), inst.ctid},
                                 {QStringLiteral("Name"), inst.name},
                                 {QStringLiteral("LastPostTime"),
                                  soap::dateTimeText(QDateTime::fromMSecsSinceEpoch(inst.lastPostMs))},
                                 {QStringLiteral("Living"), soap::boolText(inst.living)}});
        }
        r.params.append({QStringLiteral("return"), list});
    } else if (op == QLatin1String("NewInst")) {
        const QString name = param(req, "InstNameNative");
        const bool living = boolParam(req, "living");
        const QString forwhat = param(req, "forwhat");
        const std::optional<QByteArray> data = attachmentParam(req, "Attachment");
        const bool create = forwhat == QStringLiteral("新建任务");
        QString ret;
        bool ok = false;
        if (!create && forwhat != QStringLiteral("存档导入"))
            ret = QStringLiteral("未知的用途：") + forwhat;
        else if (!validName(name))
            ret = QStringLiteral("任务名称无效！");
        else if (!validArchive(data))
            ret = QStringLiteral("任务数据无效，无法存储！");
        else {
            const StoredInst inst = m_store.addInst(user, name, *data, living);
            ret = create ? inst.ctid + u'_' + inst.name : inst.name;
            ok = true;
        }
        r.addText(QStringLiteral("ret"), ret);
        r.addBool(QStringLiteral("return"), ok);
    } else if (op == QLatin1String("LoadInst")) {
        const QString name = param(req, "InstName");
        const QString forWhat = param(req, "forWhat");
        const bool known = forWhat == QStringLiteral("打开任务") || forWhat == QStringLiteral("临时调整")
            || forWhat == QStringLiteral("存档导出");
        const std::optional<QByteArray> data = known ? m_store.instData(user, name) : std::nullopt;
        if (data)
            log("load", forWhat, name);
        r.addAttachment(QStringLiteral("Attachment"), data);
        r.addBool(QStringLiteral("return"), data.has_value());
    } else if (op == QLatin1String("SaveInst")) {
        const QString name = param(req, "InstName");
        const std::optional<QByteArray> data = attachmentParam(req, "Attachment");
        QString ret;
        bool ok = false;
        if (!validArchive(data))
            ret = QStringLiteral("任务数据无效，无法存储！");
        else if (!m_store.replaceInstData(user, name, *data))
            ret = QStringLiteral("云上没有该任务：") + name;
        else {
            ret = QStringLiteral("保存成功");
            ok = true;
        }
        r.addText(QStringLiteral("ret"), ret);
        r.addBool(QStringLiteral("return"), ok);
    } else if (op == QLatin1String("MakeInstLiving")) {
        const QString name = param(req, "InstName");
        const bool ok = m_store.makeLiving(user, name);
        r.addText(QStringLiteral("ret"), ok ? QStringLiteral("任务已激活") : QStringLiteral("云上没有该任务：") + name);
        r.addBool(QStringLiteral("return"), ok);
    } else if (op == QLatin1String("CopyInst")) {
        const QString from = param(req, "ByInstName");
        const QString to = param(req, "newInstNameNative");
        if (!validName(to))
            throw Refusal{QStringLiteral("任务名称无效！")};
        const std::optional<QByteArray> data = m_store.instData(user, from);
        if (!data)
            throw Refusal{QStringLiteral("云上没有该任务：") + from};
        r.addText(QStringLiteral("aNewInstName"), m_store.addInst(user, to, *data, false).name);
    } else if (op == QLatin1String("DeleteInst")) {
        const QString name = param(req, "InstName");
        if (!m_store.deleteInst(user, name))
            throw Refusal{QStringLiteral("云上没有该任务：") + name};
    }
    return r;
}

// Every call after sign-in checks code and password here. A key that has
// failed too often waits first (the request is held, not the service), and
// every failure is logged with the connection's own address.
bool AccountService::checkPassword(const QString &operation, const QString &user, const QString &password,
                                   const QString &client, const QString &peer)
{
    const qint64 wait = m_guard.waitMs(user, peer, m_clock.elapsed());
    if (wait > 0)
        throw Hold{wait};
    if (m_store.checkPassword(user, password)) {
        m_guard.succeeded(user);
        return true;
    }
    m_guard.failed(user, peer, m_clock.elapsed());
    m_store.logEvent(user.left(kMaxLoggedText), client.left(kMaxLoggedText), peer, kFailureKind, operation,
                     QString());
    if (++m_failuresSincePrune >= kPruneEvery) {
        m_failuresSincePrune = 0;
        m_store.pruneEvents(kFailureKind, kMaxFailureEvents);
    }
    return false;
}

} // namespace pk::account
