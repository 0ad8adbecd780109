/*
 * Answers the account client's SOAP requests over HTTP. handle checks path and method, decodes the
 * body, requires the SOAPAction header to match the body's operation, and passes the message to
 * dispatch. dispatch looks the operation up in kOperations and builds a Call for its handler. For
 * operations with a password key, dispatch first reads the account code, password and client text,
 * and checkPassword consults the SignInGuard and the AccountStore. Handlers write into the shared
 * answer message and read or change the store. Refusal, Hold and library exceptions are turned by
 * handle into SOAP faults or a delayed retry.
 */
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
    // Shown to the client as the fault string; handle sends it with the SOAP-ENV:Client code and
    // status 500.
    QString text;
};

// A request that must wait before its password is checked.
struct Hold {
    // Milliseconds the guard still wants the key to wait; handle clamps this to 1..INT_MAX for
    // retryInMs.
    qint64 ms;
};

// Longest name validName accepts, counted in UTF-16 code units as QString::size reports them.
constexpr int kMaxNameLength = 200;
// What a caller that has not signed in gets into the log is cut to this.
constexpr qsizetype kMaxLoggedText = 200;
// Failed sign-ins kept in the log, pruned every so many failures.
constexpr int kMaxFailureEvents = 100000;
// The prune runs after each 1000th failed check, so between prunes the failure entries can grow by
// up to 1000 past kMaxFailureEvents.
constexpr int kPruneEvery = 1000;
// Logging and pruning must use the same kind text, or pruneEvents would never see the failures.
const QString kFailureKind = QStringLiteral("login-failed");

// Reads a required text parameter. A missing parameter, or one sent as another kind such as an
// attachment, becomes a Refusal that names it.
QString param(const soap::Message &m, const char *name)
{
    const soap::Value *v = m.find(QString::fromLatin1(name));
    if (!v || v->kind != soap::Value::Kind::Text)
        throw Refusal{QStringLiteral("缺少参数 ") + QString::fromLatin1(name)};
    return v->text;
}

bool boolParam(const soap::Message &m, const char *name)
{
    // parseBool gives an empty optional for text it cannot read; that is refused here rather than
    // taken as false.
    const auto b = soap::parseBool(param(m, name));
    if (!b)
        throw Refusal{QStringLiteral("参数格式错误 ") + QString::fromLatin1(name)};
    return *b;
}

// Unlike param, a missing attachment is not refused here; callers such as validArchive decide what
// absence means.
std::optional<QByteArray> attachmentParam(const soap::Message &m, const char *name)
{
    const soap::Value *v = m.find(QString::fromLatin1(name));
    if (!v || v->kind != soap::Value::Kind::Attachment)
        return std::nullopt;
    return v->attachment;
}

bool validName(const QString &name)
{
    // Blank or whitespace-only names fail, as do names over kMaxNameLength; e.g. "  " trims to
    // empty and is rejected.
    if (name.trimmed().isEmpty() || name.size() > kMaxNameLength)
        return false;
    // Any C0 control character (below 0x20, including tab and newline) or DEL rejects the name;
    // all other characters pass.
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
        // An empty result and an ArchiveError both count as invalid, so an archive that fails to
        // parse is never stored.
        return JsonFromAttachment(*bytes).has_value();
    } catch (const ArchiveError &) {
        return false;
    }
}

soap::Message response(const soap::Message &request)
{
    soap::Message r;
    // e.g. a Login request is answered by a LoginResponse message with no parameters yet.
    r.operation = request.operation + QLatin1String("Response");
    return r;
}

QString peerText(const QHostAddress &peer)
{
    bool ok = false;
    const QHostAddress v4(peer.toIPv4Address(&ok));
    return ok ? v4.toString() : peer.toString();
}

// One call being answered: the request, the answer, and for a call after
// sign-in the account and what the caller says about itself.
struct Call {
    // These fields refer to locals of handle and dispatch, so a Call must not outlive one
    // dispatch.
    const soap::Message &req;
    soap::Message &answer;
    AccountStore &store;
    const AccountService::Options &options;
    // The connection's own address.
    QString peer;
    // Stay empty for calls without a password key; otherwise dispatch fills them from UserCode and
    // ClientIPCity before the password check.
    QString user;
    QString client;

    void log(const char *kind, const QString &operation, const QString &note) const
    {
        // Every event row carries the account, the client text and the connection address of this
        // call.
        store.logEvent(user, client, peer, QString::fromLatin1(kind), operation, note);
    }
};

void queryClientIPCity(Call &c) { c.answer.addText(QStringLiteral("return"), c.peer + u' ' + c.options.city); }

void checkClientExeIllegal(Call &c)
{
    const QString current = param(c.req, "CurrentVersion");
    // An update is offered only when latestVersion and downloadUrl are both set and the sent
    // version compares lower. e.g. 1.9 against 1.10 gives -1, so replace is true.
    const bool replace = !c.options.latestVersion.isEmpty() && !c.options.downloadUrl.isEmpty()
        && compareVersions(current, c.options.latestVersion) < 0;
    // aDownloadURL is always present and is empty when no update applies.
    c.answer.addText(QStringLiteral("aDownloadURL"), replace ? c.options.downloadUrl : QString());
    c.answer.addBool(QStringLiteral("return"), replace);
}

void login(Call &c)
{
    // A missing or unparsable payload yields an empty JSON object in the attachment rather than a
    // fault.
    const QJsonDocument doc = QJsonDocument::fromJson(c.store.payload(c.user).value_or(QByteArray()));
    // The BrandRestricted text is recorded as the event's operation.
    c.log("login", param(c.req, "BrandRestricted"), QString());
    c.answer.addText(QStringLiteral("notice"), QString());
    c.answer.addAttachment(QStringLiteral("return"), AttachmentFromJson(doc.object()));
}

// A sign-in with a wrong password is answered, not refused.
void loginRefused(Call &c)
{
    // The client gets an ordinary LoginResponse carrying this notice and an empty attachment, not
    // a fault.
    c.answer.addText(QStringLiteral("notice"), QStringLiteral("帐号或密码错误！"));
    c.answer.addAttachment(QStringLiteral("return"), std::nullopt);
}

void logout(Call &c) { c.log("logout", QString(), QString()); }

void changePassword(Call &c)
{
    const QString after = param(c.req, "PasswordAfter");
    // PasswordBefore was already checked in dispatch; an empty new password is refused before the
    // store is touched.
    if (after.isEmpty())
        throw Refusal{QStringLiteral("新密码不能为空！")};
    // setPassword also drops the cached check, so the old password stops matching from the next
    // call on.
    c.store.setPassword(c.user, after);
    c.log("password", QString(), QString());
}

void writeUserLog(Call &c) { c.log("log", param(c.req, "Operation"), param(c.req, "Note")); }

void leaveWord(Call &c) { c.log("word", QString(), param(c.req, "Text")); }

void queryInstInfos(Call &c)
{
    // Records carry explicit array and item type names. Each stored instance becomes one
    // TInstInfo, in the order insts returns them (newest LastPostTime first).
    soap::Value list;
    list.kind = soap::Value::Kind::Records;
    list.typeName = QStringLiteral("TArray_srIntf_TInstInfo_");
    list.itemType = QStringLiteral("TInstInfo");
    for (const StoredInst &inst : c.store.insts(c.user)) {
        list.records.append({{QStringLiteral("CTID"), inst.ctid},
                             {QStringLiteral("Name"), inst.name},
                             {QStringLiteral("LastPostTime"),
                              soap::dateTimeText(QDateTime::fromMSecsSinceEpoch(inst.lastPostMs))},
                             {QStringLiteral("Living"), soap::boolText(inst.living)}});
    }
    c.answer.params.append({QStringLiteral("return"), list});
}

void newInst(Call &c)
{
    const QString name = param(c.req, "InstNameNative");
    const bool living = boolParam(c.req, "living");
    const QString forwhat = param(c.req, "forwhat");
    const std::optional<QByteArray> data = attachmentParam(c.req, "Attachment");
    // Only two purposes are accepted: creating a task or importing an archive. Any other purpose
    // gets a false return and a text naming it.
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
        // addInst may rename on a clash, e.g. "A" becomes "A(2)"; the stored name is what gets
        // reported back.
        const StoredInst inst = c.store.addInst(c.user, name, *data, living);
        // A created task reports ctid + '_' + name, while an import reports only the name.
        ret = create ? inst.ctid + u'_' + inst.name : inst.name;
        ok = true;
    }
    c.answer.addText(QStringLiteral("ret"), ret);
    c.answer.addBool(QStringLiteral("return"), ok);
}

void loadInst(Call &c)
{
    const QString name = param(c.req, "InstName");
    const QString forWhat = param(c.req, "forWhat");
    // Only these three purposes load data. Any other leaves data empty, so nothing is logged and
    // return is false.
    const bool known = forWhat == QStringLiteral("打开任务") || forWhat == QStringLiteral("临时调整")
        || forWhat == QStringLiteral("存档导出");
    const std::optional<QByteArray> data = known ? c.store.instData(c.user, name) : std::nullopt;
    if (data)
        c.log("load", forWhat, name);
    c.answer.addAttachment(QStringLiteral("Attachment"), data);
    c.answer.addBool(QStringLiteral("return"), data.has_value());
}

void saveInst(Call &c)
{
    const QString name = param(c.req, "InstName");
    const std::optional<QByteArray> data = attachmentParam(c.req, "Attachment");
    QString ret;
    bool ok = false;
    // The archive is checked before the lookup, so a bad archive for an unknown task reports
    // invalid data.
    if (!validArchive(data))
        ret = QStringLiteral("任务数据无效，无法存储！");
    else if (!c.store.replaceInstData(c.user, name, *data))
        ret = QStringLiteral("云上没有该任务：") + name;
    else {
        ret = QStringLiteral("保存成功");
        ok = true;
    }
    c.answer.addText(QStringLiteral("ret"), ret);
    c.answer.addBool(QStringLiteral("return"), ok);
}

void makeInstLiving(Call &c)
{
    const QString name = param(c.req, "InstName");
    const bool ok = c.store.makeLiving(c.user, name);
    c.answer.addText(QStringLiteral("ret"),
                     ok ? QStringLiteral("任务已激活") : QStringLiteral("云上没有该任务：") + name);
    c.answer.addBool(QStringLiteral("return"), ok);
}

void copyInst(Call &c)
{
    const QString from = param(c.req, "ByInstName");
    const QString to = param(c.req, "newInstNameNative");
    // Unlike newInst, failures here are faults rather than a false return.
    if (!validName(to))
        throw Refusal{QStringLiteral("任务名称无效！")};
    const std::optional<QByteArray> data = c.store.instData(c.user, from);
    if (!data)
        throw Refusal{QStringLiteral("云上没有该任务：") + from};
    // The copy starts not living and may get a suffixed name; aNewInstName returns the name
    // actually stored.
    c.answer.addText(QStringLiteral("aNewInstName"), c.store.addInst(c.user, to, *data, false).name);
}

void deleteInst(Call &c)
{
    const QString name = param(c.req, "InstName");
    // deleteInst reports false when no row matched, and that becomes a fault.
    if (!c.store.deleteInst(c.user, name))
        throw Refusal{QStringLiteral("云上没有该任务：") + name};
}

// One row of the dispatch table, holding the operation name, password key and handler, plus an
// optional precondition and an optional wrong-password answer.
struct Operation {
    const char *name;
    // The password's key as the client spells it for this operation; none
    // for the calls made before signing in.
    const char *passwordKey;
    void (*handle)(Call &);
    // A parameter that must be there before the password is checked.
    const char *alsoRequired = nullptr;
    // The answer to a wrong password; none: the call is refused.
    void (*wrongPassword)(Call &) = nullptr;
};

// Names must match the SOAP operation exactly. The two entries without a password key run with no
// sign-in at all.
const Operation kOperations[] = {
    {"QueryClientIPCity", nullptr, queryClientIPCity},
    {"CheckClientExeIllegal", nullptr, checkClientExeIllegal},
    {"Login", "password", login, "BrandRestricted", loginRefused},
    {"Logout", "password", logout},
    {"ChangePassword", "PasswordBefore", changePassword},
    {"WriteUserLog", "password", writeUserLog},
    {"LeaveWord", "password", leaveWord},
    {"QueryInstInfos", "Password", queryInstInfos},
    {"NewInst", "Password", newInst},
    {"LoadInst", "Password", loadInst},
    {"SaveInst", "Password", saveInst},
    {"MakeInstLiving", "Password", makeInstLiving},
    {"CopyInst", "Password", copyInst},
    {"DeleteInst", "Password", deleteInst},
};

const Operation *findOperation(const QString &name)
{
    // A linear, case-sensitive search; an unknown name returns null, which dispatch refuses.
    for (const Operation &op : kOperations)
        if (name == QLatin1String(op.name))
            return &op;
    return nullptr;
}

} // namespace

// Each dot-separated part is read as a number, so "1.2" is lower than "1.10" (2 < 10). A missing
// or non-numeric part reads as 0, so "1.0" equals "1".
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

// The guard gets the configured limits and the given clock, or steadyClock when none was set. It
// reads m_options, which the class declares before m_guard.
AccountService::AccountService(AccountStore &store, Options options)
    : m_store(store), m_options(std::move(options)),
      m_guard(m_options.guard, m_options.clock ? m_options.clock : SignInGuard::steadyClock())
{
}

HttpResponse AccountService::handle(const HttpRequest &request)
{
    // Any other path gets 404 and any method other than POST gets 405, both with an empty body.
    if (request.target != soap::kEndpointPath)
        return {404, {}, {}};
    if (request.method != "POST")
        return {405, {}, {}};

    soap::Body body;
    int status = 200;
    try {
        // decode and encode can throw soap::WireError, which is caught below and reported as an
        // unreadable request.
        const soap::Decoded decoded = soap::decode(request.headers.value("content-type"), request.body);
        if (!decoded.message)
            throw Refusal{QStringLiteral("请求不是操作")};
        const QString action = soap::operationFromSoapAction(request.headers.value("soapaction"));
        if (action != decoded.message->operation)
            throw Refusal{QStringLiteral("SOAPAction 与操作不符")};
        body = soap::encode(dispatch(*decoded.message, request.peer));
    } catch (const Hold &h) {
        HttpResponse later;
        // A held request gets no body, only a retry delay of at least 1 ms, capped at what fits in
        // an int.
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
        // Store and archive errors become faults without the Client code.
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
    const Operation *op = findOperation(req.operation);
    if (!op)
        throw Refusal{QStringLiteral("未知的操作：") + req.operation};
    soap::Message r = response(req);
    Call call{req, r, m_store, m_options, peerText(peer), {}, {}};
    if (op->passwordKey) {
        // Every other call names the account; the password key is spelled as
        // the client spells it for that operation.
        call.user = param(req, "UserCode");
        const QString password = param(req, op->passwordKey);
        // Every required parameter, alsoRequired included, is read before checkPassword, so a
        // malformed request is refused without counting as a failed sign-in.
        call.client = param(req, "ClientIPCity");
        if (op->alsoRequired)
            param(req, op->alsoRequired);
        // If the guard is holding the key, checkPassword throws Hold, which leaves dispatch before
        // any handler runs.
        if (!checkPassword(req.operation, call.user, password, call.client, call.peer)) {
            if (!op->wrongPassword)
                throw Refusal{QStringLiteral("帐号或密码错误！")};
            op->wrongPassword(call);
            // A wrong-password answer is returned as a normal response, and the operation's
            // handler does not run.
            return r;
        }
    }
    op->handle(call);
    return r;
}

// Every call after sign-in checks code and password here. A key that has
// failed too often waits first (the request is held, not the service), and
// every failure is logged with the connection's own address.
bool AccountService::checkPassword(const QString &operation, const QString &user, const QString &password,
                                   const QString &client, const QString &peer)
{
    // The guard is asked first, so a held request costs no hashing and its password is never
    // evaluated.
    const qint64 wait = m_guard.waitMs(user, peer);
    if (wait > 0)
        throw Hold{wait};
    if (m_store.checkPassword(user, password)) {
        m_guard.succeeded(user);
        return true;
    }
    m_guard.failed(user, peer);
    // The user and client texts are unverified here, so they are cut to kMaxLoggedText characters
    // before logging.
    m_store.logEvent(user.left(kMaxLoggedText), client.left(kMaxLoggedText), peer, kFailureKind, operation,
                     QString());
    // The counter belongs to this service object and counts only failures since it was created.
    if (++m_failuresSincePrune >= kPruneEvery) {
        m_failuresSincePrune = 0;
        m_store.pruneEvents(kFailureKind, kMaxFailureEvents);
    }
    return false;
}

} // namespace pk::account
