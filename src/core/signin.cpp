/*
 * Builds the signed-in account from a JSON payload and keeps it as process-wide state. Reading
 * goes from a file to bytes to a JSON document and then to readSignInPayload. That function fills
 * TClientUser, including its brand texts and each school kind's defaults, reads the course books,
 * and checks that every school kind names one of those books. signIn, signOut, setSignInState and
 * ScopedSignIn all write one global TSignInState, which signInState and UcBookOfSchoolKind read.
 * ScopedSignIn restores the state it replaced, so nested scopes must end in the reverse order of
 * their start.
 */
#include "core/signin.h"

#include "core/ascii.h"
#include "core/course_books.h"
#include "core/fault.h"
#include "core/os_utils.h"
#include "core/payload_json.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

namespace pk {

// Every brand key is read as optional, so a brand object that lacks keys gives empty strings
// instead of an error.
TBrandInfo TBrandInfo::CreateFromJosn(const QJsonObject &o)
{
    using payload::optionalText;
    const QString where = QStringLiteral("ClientUser.BrandInfo");
    TBrandInfo b;
    b.NameCH = optionalText(o, QStringLiteral("NameCH"), where);
    b.NameEN = optionalText(o, QStringLiteral("NameEN"), where);
    b.PageHome = optionalText(o, QStringLiteral("PageHome"), where);
    b.PageWelcome = optionalText(o, QStringLiteral("PageWelcome"), where);
    b.PageHelp = optionalText(o, QStringLiteral("PageHelp"), where);
    b.PageFenban = optionalText(o, QStringLiteral("PageFenban"), where);
    b.Producer = optionalText(o, QStringLiteral("Producer"), where);
    b.ServiceCall = optionalText(o, QStringLiteral("ServiceCall"), where);
    b.ServiceQQ = optionalText(o, QStringLiteral("ServiceQQ"), where);
    return b;
}

namespace {

// A storage place: its first character one of `allowed`.
QChar placeChar(const QJsonObject &o, const QString &key, const QString &allowed)
{
    const QString where = QStringLiteral("ClientUser");
    const QString t = payload::text(o, key, where);
    // An empty text has no first character to test, so it is refused before t[0] is read. The
    // message lists the allowed characters, putting "或" before the last one: for "地网" it reads "应为
    // 地 或 网".
    if (t.isEmpty() || !allowed.contains(t[0])) {
        QStringList places;
        for (QChar c : allowed)
            places.append(c);
        const QString last = places.takeLast();
        payload::refuseValue(where, key, t,
                             QStringLiteral("应为 %1 或 %2").arg(places.join(QStringLiteral("、")), last));
    }
    // Only the first character is kept; any characters after it are neither checked nor stored.
    return t[0];
}

} // namespace

TClientUser TClientUser::CreateFromJosn(const QJsonObject &o)
{
    using namespace payload;
    const QString where = QStringLiteral("ClientUser");
    TClientUser u;
    u.UserKind = optionalText(o, QStringLiteral("UserKind"), where);
    u.Region = optionalText(o, QStringLiteral("Region"), where);
    u.School = optionalText(o, QStringLiteral("School"), where);
    // BrandInfo is passed to object() only when the key is present and not null; otherwise
    // BrandInfo keeps its default empty texts.
    const QJsonValue brand = o.value(QStringLiteral("BrandInfo"));
    if (!brand.isUndefined() && !brand.isNull())
        u.BrandInfo = TBrandInfo::CreateFromJosn(object(o, QStringLiteral("BrandInfo"), where));
    u.ImmedAutoPKAfterNewTask = optionalBoolean(o, QStringLiteral("ImmedAutoPKAfterNewTask"), where);
    // The listing place allows three characters, while the place the wizard proposes allows only
    // two.
    u.存储位置 = placeChar(o, QStringLiteral("存储位置"), QStringLiteral("地网☉"));
    u.默认存储位置 = placeChar(o, QStringLiteral("默认存储位置"), QStringLiteral("地网"));
    u.输出班级总表含教师 = optionalBoolean(o, QStringLiteral("输出班级总表含教师"), where);
    u.输出班级分表含教师 = optionalBoolean(o, QStringLiteral("输出班级分表含教师"), where);
    // Each kind's object is stored under the kind's name, and the path grows by that name, as
    // "ClientUser.小学", so a bad key inside it is reported with its kind.
    for (TSchoolKind k : TSchoolKindHelper::All()) {
        const QString name = TSchoolKindHelper::ToName(k);
        u.SchoolKindAbouts[size_t(k)] =
            TSchoolKindAbout::CreateFromJosn(object(o, name, where), where + u'.' + name);
    }
    return u;
}

QList<TSchoolKind> TClientUser::QueryEnabledSchoolKinds() const
{
    QList<TSchoolKind> r;
    for (TSchoolKind k : TSchoolKindHelper::All())
        if (CheckSchoolKindEnabled(k))
            r.append(k);
    return r;
}

// Every kind is enabled. QueryEnabledSchoolKinds therefore returns all five kinds, and
// CheckSchoolKindNEO, which succeeds only when exactly one kind is enabled, returns false.
bool TClientUser::CheckSchoolKindEnabled(TSchoolKind) const { return true; }

bool TClientUser::CheckSchoolKindNEO(TSchoolKind &kind) const
{
    const QList<TSchoolKind> enabled = QueryEnabledSchoolKinds();
    if (enabled.size() != 1)
        return false;
    kind = enabled.first();
    return true;
}

bool TClientUser::IsAdministrator() const
{
    return asciiEqualsIgnoreCase(UserKind, QStringLiteral("qorel"));
}

// ---- Reading a payload -------------------------------------------------------

TSignInPayload readSignInPayload(const QJsonObject &root)
{
    try {
        TSignInPayload p;
        p.ClientUser =
            TClientUser::CreateFromJosn(payload::object(root, QStringLiteral("ClientUser"), QString()));
        // Each book is checked complete before the cross-check with the school kinds. The books
        // are moved into the payload only after every check has passed, so a read that fails hands
        // back nothing.
        std::shared_ptr<TUcBooks> books =
            TUcBooks::CreateFromJosn(payload::array(root, QStringLiteral("UcBooks"), QString()));
        for (const auto &entry : books->Books())
            entry.second->CheckComplete();
        for (TSchoolKind k : TSchoolKindHelper::All()) {
            const QString book = p.ClientUser.SchoolKindAbout(k).UcBook;
            // A kind whose UcBook is not among the books is refused under that kind's path and the
            // key "UcBook", with the name quoted.
            if (!books->Find(book))
                payload::refuseValue(QStringLiteral("ClientUser.") + TSchoolKindHelper::ToName(k),
                                     QStringLiteral("UcBook"), book, QStringLiteral("应为 UcBooks 中的一个科目名册"));
        }
        p.UcBooks = std::move(books);
        return p;
    } catch (const Fault &f) {
        // Every value the payload may get wrong is refused above by its key;
        // a fault here is the program's own, passed on as the program names
        // its internal faults.
        throw PayloadError(QStringLiteral("程序内部错误：") + f.where());
    }
}

TSignInPayload readSignInPayloadJson(const QByteArray &utf8Json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(utf8Json, &error);
    // Syntax errors and a root that is not an object are both reported as PayloadError, just as a
    // bad value inside the payload is.
    if (error.error != QJsonParseError::NoError)
        throw PayloadError(QStringLiteral("登录数据有误：") + error.errorString());
    if (!doc.isObject())
        throw PayloadError(QStringLiteral("登录数据有误：不是对象"));
    return readSignInPayload(doc.object());
}

TSignInPayload readSignInPayloadFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw PayloadError(QStringLiteral("登录数据文件无法读取：") + path);
    // The payload is small; anything far larger is not one.
    constexpr qint64 kMaxPayloadBytes = 64 * 1024 * 1024;
    // The size is checked after a successful open and before reading, so readAll never loads more
    // than 64 MiB.
    if (f.size() > kMaxPayloadBytes)
        throw PayloadError(QStringLiteral("登录数据文件过大：") + path);
    return readSignInPayloadJson(f.readAll());
}

QString defaultSignInPayloadPath()
{
    const QString name = QStringLiteral("data/signin-payload.json");
    const QString exeDir = QFileInfo(OwnExecutablePath()).absolutePath();
    // The copy beside the executable wins. The source-tree path is a candidate only when the build
    // defines PAIKE_SOURCE_DATA_DIR.
    const QStringList candidates = {
        QDir(exeDir).filePath(name),
#ifdef PAIKE_SOURCE_DATA_DIR
        QStringLiteral(PAIKE_SOURCE_DATA_DIR "/signin-payload.json"),
#endif
    };
    for (const QString &c : candidates)
        if (QFileInfo(c).isFile())
            return c;
    return QString();
}

// ---- Process-wide state --------------------------------------------------------

namespace {
TSignInState g_state;
}

const TSignInState &signInState() { return g_state; }

void setSignInState(TSignInState state) { g_state = std::move(state); }

// The client IP and city are set apart from the sign-in, so they survive both signIn and signOut.
void setClientIPCity(const QString &ipCity) { g_state.ClientIPCity = ipCity; }

// Password is stored as given. The books are shared with the payload through the pointer, not
// copied.
void signIn(const QString &userCode, const QString &password, const TSignInPayload &payload)
{
    g_state.UserCode = userCode;
    g_state.Password = password;
    g_state.ClientUser = payload.ClientUser;
    g_state.UcBooks = payload.UcBooks;
}

void signOut()
{
    // A fresh state carries over only ClientIPCity, so the user code, password, account record and
    // books are all dropped.
    TSignInState s;
    s.ClientIPCity = g_state.ClientIPCity;
    g_state = std::move(s);
}

const TUcBook *UcBookOfSchoolKind(TSchoolKind kind)
{
    // With no books held, for example while signed out, the lookup returns nullptr without
    // consulting the account record.
    if (!g_state.UcBooks)
        return nullptr;
    return g_state.UcBooks->Find(g_state.ClientUser.SchoolKindAbout(kind).UcBook);
}

// The previous state is copied before it is replaced; the destructor moves it back whole,
// including any ClientIPCity set inside the scope.
ScopedSignIn::ScopedSignIn(TSignInState state) : m_previous(g_state) { g_state = std::move(state); }

// This form leaves Password empty and keeps the current ClientIPCity, replacing only the account
// and the books.
ScopedSignIn::ScopedSignIn(const QString &userCode, const TSignInPayload &payload) : m_previous(g_state)
{
    TSignInState s;
    s.UserCode = userCode;
    s.ClientIPCity = m_previous.ClientIPCity;
    s.ClientUser = payload.ClientUser;
    s.UcBooks = payload.UcBooks;
    g_state = std::move(s);
}

ScopedSignIn::~ScopedSignIn() { g_state = std::move(m_previous); }

} // namespace pk
