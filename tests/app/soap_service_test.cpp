// The service client against the local account service over loopback.
#include "app/archive_bytes.h"
#include "app/soap_client.h"
#include "core/signin.h"
#include "local_service.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QXmlStreamReader>
#include <memory>
#include <functional>
#include <zlib.h>

namespace {

// The password holds non-ASCII text. kClient is the location text the local service gives for
// loopback, as the QueryClientIPCity row checks.
const QString kUser = QStringLiteral("teacher01");
const QString kPassword = QStringLiteral("秘密-pw1");
const QString kOther = QStringLiteral("teacher02");
const QString kOtherPassword = QStringLiteral("pw2");
const QString kClient = QStringLiteral("127.0.0.1 本机");

// The shipped sample payload, which --add-user gives an account by default.
QByteArray payloadJson()
{
    // Returns empty if the file cannot be opened. The Login row asserts it is not empty, so its
    // comparison means something.
    QFile f(pk::defaultSignInPayloadPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small task object whose name lets each archive be told apart.
QJsonObject task(const QString &name)
{
    QJsonObject o;
    o[QStringLiteral("Name")] = name;
    o[QStringLiteral("Courses")] = QJsonArray{QStringLiteral("语文"), QStringLiteral("数学")};
    return o;
}

// A valid archive whose compressed bytes hold `filler` literally: a stored
// (level 0) zlib stream of a one-byte-per-character JSON text. CR LF are
// white space there and "--" sits in a string, so both reach the wire as is.
QByteArray storedArchive(const QByteArray &filler)
{
    // The filler sits inside a JSON string, so a line break in it is written as the escape \r\n.
    // The real CR LF pairs come from the wrapper around it.
    const QByteArray text = "{\r\n\"x\":\"" + filler + "\"\r\n}";
    // compressBound gives the most compress2 can write. size is updated to the length actually
    // written, and the buffer is cut to it. Level 0 stores without shrinking, so the filler
    // appears in the output as it stands.
    uLongf size = compressBound(uLong(text.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(text.constData()),
              uLong(text.size()), 0);
    out.resize(qsizetype(size));
    return out;
}

class ServiceTest : public ::testing::Test {
protected:
    // One service with two accounts lasts for all tests of the suite, so an archive created in one
    // test remains for the next unless deleted.
    static void SetUpTestSuite()
    {
        service = new LocalService();
        ASSERT_NE(service->port(), 0) << "service did not start";
        ASSERT_TRUE(service->addUser(kUser, kPassword));
        ASSERT_TRUE(service->addUser(kOther, kOtherPassword));
    }
    static void TearDownTestSuite()
    {
        delete service;
        service = nullptr;
    }

    // A fresh client for each call; timeoutMs is the second ServiceConfig value.
    std::unique_ptr<pk::ISr> client(int timeoutMs = 20000) const
    {
        return std::make_unique<pk::ISr>(pk::ServiceConfig{service->baseAddress(), timeoutMs});
    }

    static LocalService *service;
};

LocalService *ServiceTest::service = nullptr;

// Passes only when the call throws a ServiceError of kind Fault with exactly this text. Any other
// exception type escapes into the test.
void expectFault(const std::function<void()> &call, const QString &text)
{
    try {
        call();
        ADD_FAILURE() << "no fault";
    } catch (const pk::ServiceError &e) {
        EXPECT_EQ(e.kind(), pk::ServiceError::Kind::Fault);
        EXPECT_EQ(e.text(), text);
    }
}

// Returns the first archive of that account with the given name, or nullopt. The list comes from
// the service, so any fault propagates to the caller.
std::optional<pk::TInstInfo> listed(pk::ISr &sr, const QString &user, const QString &password, const QString &name)
{
    for (const pk::TInstInfo &info : sr.QueryInstInfos(user, password, kClient))
        if (info.Name_ == name)
            return info;
    return std::nullopt;
}

// Every operation the client calls, in an order that builds on the previous
// rows; each row checks the answer the callers rely on and a refusal.
TEST_F(ServiceTest, EveryOperationAnswersAsTheCallersRelyOn)
{
    // The rows run in array order against one client and share newCtid. NewInst must run before
    // QueryInstInfos, and SaveInst before CopyInst, whose copy must hold the changed bytes.
    const auto sr = client();
    const QByteArray archive = pk::AttachmentFromJson(task(QStringLiteral("初一课表")));
    const QByteArray changed = pk::AttachmentFromJson(task(QStringLiteral("初一课表·改")));
    QString newCtid;

    struct Row {
        const char *operation;
        std::function<void()> check;
    };
    const Row rows[] = {
        {"QueryClientIPCity", [&] { EXPECT_EQ(sr->QueryClientIPCity(), QStringLiteral("127.0.0.1 本机")); }},
        {"CheckClientExeIllegal",
         [&] {
             QString url = QStringLiteral("stale");
             EXPECT_FALSE(sr->CheckClientExeIllegal(QStringLiteral("0.1.0.0"), url));
             EXPECT_TRUE(url.isEmpty());
         }},
        {"Login",
         [&] {
             QString notice;
             const auto payload = sr->Login(QString(), kUser, kPassword, kClient, notice);
             ASSERT_TRUE(payload.has_value());
             EXPECT_TRUE(notice.isEmpty());
             const auto object = pk::JsonFromAttachment(*payload);
             ASSERT_TRUE(object.has_value());
             ASSERT_FALSE(payloadJson().isEmpty());
             EXPECT_EQ(*object, QJsonDocument::fromJson(payloadJson()).object());
             EXPECT_FALSE(sr->Login(QString(), kUser, QStringLiteral("wrong"), kClient, notice).has_value());
             EXPECT_EQ(notice, QStringLiteral("帐号或密码错误！"));
             EXPECT_FALSE(sr->Login(QString(), QStringLiteral("nobody"), kPassword, kClient, notice).has_value());
             EXPECT_EQ(notice, QStringLiteral("帐号或密码错误！"));
         }},
        {"NewInst",
         [&] {
             QString ret;
             ASSERT_TRUE(sr->NewInst(kUser, kPassword, kClient, QStringLiteral("初一课表"), true,
                                     QStringLiteral("新建任务"), archive, ret))
                 << ret.toStdString();
             // The first answer is the CTID, an underscore and the stored name. Splitting at the
             // first underscore keeps the CTID for the QueryInstInfos row to compare.
             const qsizetype cut = ret.indexOf(u'_');
             ASSERT_GT(cut, 0);
             newCtid = ret.left(cut);
             EXPECT_EQ(ret.mid(cut + 1), QStringLiteral("初一课表"));
             // The same name again is stored under a free one.
             ASSERT_TRUE(sr->NewInst(kUser, kPassword, kClient, QStringLiteral("初一课表"), false,
                                     QStringLiteral("存档导入"), archive, ret));
             // The second call's answer is only the free name the archive was stored under.
             EXPECT_EQ(ret, QStringLiteral("初一课表(2)"));
             // Bytes that are not an archive, a missing attachment and an unknown purpose are each
             // refused with false. Only the first and last messages are checked.
             EXPECT_FALSE(sr->NewInst(kUser, kPassword, kClient, QStringLiteral("坏"), true,
                                      QStringLiteral("新建任务"), QByteArray("not an archive"), ret));
             EXPECT_EQ(ret, QStringLiteral("任务数据无效，无法存储！"));
             EXPECT_FALSE(sr->NewInst(kUser, kPassword, kClient, QStringLiteral("空"), true,
                                      QStringLiteral("新建任务"), std::nullopt, ret));
             EXPECT_FALSE(sr->NewInst(kUser, kPassword, kClient, QStringLiteral("x"), true, QStringLiteral("别的"),
                                      archive, ret));
             EXPECT_EQ(ret, QStringLiteral("未知的用途：别的"));
         }},
        {"QueryInstInfos",
         [&] {
             const auto info = listed(*sr, kUser, kPassword, QStringLiteral("初一课表"));
             ASSERT_TRUE(info.has_value());
             EXPECT_EQ(info->CTID_, newCtid);
             EXPECT_TRUE(info->Living);
             // The last post time must lie within 600 seconds of now, in either direction.
             EXPECT_LT(qAbs(info->LastPostTime.secsTo(QDateTime::currentDateTime())), 600);
             const auto imported = listed(*sr, kUser, kPassword, QStringLiteral("初一课表(2)"));
             ASSERT_TRUE(imported.has_value());
             EXPECT_FALSE(imported->Living);
             // Exactly the two archives made in the NewInst row exist for this account at this
             // point.
             EXPECT_EQ(sr->QueryInstInfos(kUser, kPassword, kClient).size(), 2);
         }},
        {"LoadInst",
         [&] {
             // Each of the three purposes hands back the same bytes NewInst stored.
             for (const char *purpose : {"打开任务", "临时调整", "存档导出"}) {
                 std::optional<QByteArray> bytes;
                 EXPECT_TRUE(sr->LoadInst(kUser, kPassword, kClient, QStringLiteral("初一课表"),
                                          QString::fromUtf8(purpose), bytes));
                 EXPECT_EQ(bytes, archive);
             }
             // Preset so a missing archive is seen to reset the output to nullopt.
             std::optional<QByteArray> none = QByteArray("stale");
             EXPECT_FALSE(sr->LoadInst(kUser, kPassword, kClient, QStringLiteral("无此任务"),
                                       QStringLiteral("打开任务"), none));
             EXPECT_FALSE(none.has_value());
         }},
        {"SaveInst",
         [&] {
             QString ret;
             EXPECT_TRUE(sr->SaveInst(kUser, kPassword, kClient, QStringLiteral("初一课表"), changed, ret));
             std::optional<QByteArray> bytes;
             EXPECT_TRUE(sr->LoadInst(kUser, kPassword, kClient, QStringLiteral("初一课表"),
                                      QStringLiteral("打开任务"), bytes));
             EXPECT_EQ(bytes, changed);
             EXPECT_FALSE(sr->SaveInst(kUser, kPassword, kClient, QStringLiteral("无此任务"), changed, ret));
             EXPECT_EQ(ret, QStringLiteral("云上没有该任务：无此任务"));
         }},
        {"MakeInstLiving",
         [&] {
             QString ret;
             EXPECT_TRUE(sr->MakeInstLiving(kUser, kPassword, kClient, QStringLiteral("初一课表(2)"), ret));
             EXPECT_TRUE(listed(*sr, kUser, kPassword, QStringLiteral("初一课表(2)"))->Living);
             EXPECT_FALSE(sr->MakeInstLiving(kUser, kPassword, kClient, QStringLiteral("无此任务"), ret));
             EXPECT_EQ(ret, QStringLiteral("云上没有该任务：无此任务"));
         }},
        {"CopyInst",
         [&] {
             QString stored;
             // The name is taken and so is 初一课表(2), so the copy is stored as 初一课表(3). It is not
             // living and holds the bytes SaveInst wrote.
             sr->CopyInst(kUser, kPassword, kClient, QStringLiteral("初一课表"), QStringLiteral("初一课表"), stored);
             EXPECT_EQ(stored, QStringLiteral("初一课表(3)"));
             const auto copy = listed(*sr, kUser, kPassword, stored);
             ASSERT_TRUE(copy.has_value());
             EXPECT_FALSE(copy->Living);
             std::optional<QByteArray> bytes;
             EXPECT_TRUE(sr->LoadInst(kUser, kPassword, kClient, stored, QStringLiteral("打开任务"), bytes));
             EXPECT_EQ(bytes, changed);
             // CopyInst, DeleteInst, WriteUserLog, LeaveWord, ChangePassword and Logout are
             // checked for failure by a thrown Fault, not by a return value.
             expectFault([&] { sr->CopyInst(kUser, kPassword, kClient, QStringLiteral("无此任务"),
                                            QStringLiteral("新"), stored); },
                         QStringLiteral("云上没有该任务：无此任务"));
         }},
        {"DeleteInst",
         [&] {
             sr->DeleteInst(kUser, kPassword, kClient, QStringLiteral("初一课表(3)"));
             EXPECT_FALSE(listed(*sr, kUser, kPassword, QStringLiteral("初一课表(3)")).has_value());
             // A second delete of the same name faults because the first one removed it.
             expectFault([&] { sr->DeleteInst(kUser, kPassword, kClient, QStringLiteral("初一课表(3)")); },
                         QStringLiteral("云上没有该任务：初一课表(3)"));
         }},
        {"WriteUserLog",
         [&] {
             sr->WriteUserLog(kUser, kPassword, kClient, QStringLiteral("批量自动排课成功"),
                              QStringLiteral("初一课表,呼叫课子数120"));
             expectFault([&] { sr->WriteUserLog(kUser, QStringLiteral("wrong"), kClient, QStringLiteral("x"),
                                                QStringLiteral("y")); },
                         QStringLiteral("帐号或密码错误！"));
         }},
        {"LeaveWord",
         [&] {
             // Text with CR LF, an ampersand and angle brackets must reach the service as XML text
             // without a fault.
             sr->LeaveWord(kUser, kPassword, kClient, QStringLiteral("第一行\r\n第二行 & <标记>"));
             // kOther with kUser's password is refused.
             expectFault([&] { sr->LeaveWord(kOther, kPassword, kClient, QStringLiteral("x")); },
                         QStringLiteral("帐号或密码错误！"));
         }},
        {"ChangePassword",
         [&] {
             // After the change, the old password faults and the new one lists the same two
             // archives. The password is then set back so later rows and tests can use kPassword,
             // and the discarded one is refused.
             sr->ChangePassword(kUser, kPassword, kClient, QStringLiteral("新密码"));
             expectFault([&] { sr->QueryInstInfos(kUser, kPassword, kClient); },
                         QStringLiteral("帐号或密码错误！"));
             EXPECT_EQ(sr->QueryInstInfos(kUser, QStringLiteral("新密码"), kClient).size(), 2);
             sr->ChangePassword(kUser, QStringLiteral("新密码"), kClient, kPassword);
             expectFault([&] { sr->ChangePassword(kUser, QStringLiteral("新密码"), kClient, QStringLiteral("z")); },
                         QStringLiteral("帐号或密码错误！"));
         }},
        {"Logout",
         [&] {
             sr->Logout(kUser, kPassword, kClient);
             expectFault([&] { sr->Logout(kUser, QStringLiteral("wrong"), kClient); },
                         QStringLiteral("帐号或密码错误！"));
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.operation);
        // An ASSERT inside a row only returns from its lambda, and a ServiceError is turned into a
        // failure here, so every row runs even after one goes wrong.
        try {
            row.check();
        } catch (const pk::ServiceError &e) {
            ADD_FAILURE() << "service error: " << e.text().toStdString();
        }
    }
}

// A second account's archive must be hidden from kUser for listing and for every operation. It
// stays listed for its owner, who deletes it at the end.
TEST_F(ServiceTest, ArchivesOfOneAccountAreInvisibleToAnother)
{
    const auto sr = client();
    QString ret;
    ASSERT_TRUE(sr->NewInst(kOther, kOtherPassword, kClient, QStringLiteral("私有"), true, QStringLiteral("新建任务"),
                            pk::AttachmentFromJson(task(QStringLiteral("私有"))), ret));
    for (const pk::TInstInfo &info : sr->QueryInstInfos(kUser, kPassword, kClient))
        EXPECT_NE(info.Name_, QStringLiteral("私有"));
    std::optional<QByteArray> bytes;
    EXPECT_FALSE(sr->LoadInst(kUser, kPassword, kClient, QStringLiteral("私有"), QStringLiteral("打开任务"), bytes));
    EXPECT_FALSE(sr->SaveInst(kUser, kPassword, kClient, QStringLiteral("私有"),
                              pk::AttachmentFromJson(task(QStringLiteral("改"))), ret));
    EXPECT_FALSE(sr->MakeInstLiving(kUser, kPassword, kClient, QStringLiteral("私有"), ret));
    EXPECT_THROW(sr->DeleteInst(kUser, kPassword, kClient, QStringLiteral("私有")), pk::ServiceError);
    EXPECT_TRUE(listed(*sr, kOther, kOtherPassword, QStringLiteral("私有")).has_value());
    sr->DeleteInst(kOther, kOtherPassword, kClient, QStringLiteral("私有"));
}

TEST_F(ServiceTest, AttachmentsRoundTripByteExact)
{
    const auto sr = client();
    // Builds about 5 MiB from 216-byte rounds. Each round is a boundary-like marker, 200 random
    // letters, an escaped CR LF and two dashes. 5 << 20 is 5,242,880 bytes, passed after 24,273
    // rounds.
    QByteArray big;
    big.reserve(5 << 20);
    auto *random = QRandomGenerator::global();
    while (big.size() < (5 << 20)) {
        big += "--=_paike_";
        for (int i = 0; i < 200; ++i)
            big += char('a' + random->bounded(26));
        big += "\\r\\n--";
    }
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"a few bytes", storedArchive("")},
        {"CR LF and dashes", storedArchive("--\\r\\n--boundary--")},
        {"several MB", storedArchive(big)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case holds a real CR LF from the wrapper. Only the first lacks two dashes, so each
        // other case carries multipart-like text inside the attachment.
        ASSERT_TRUE(c.bytes.contains("\r\n") && c.bytes.contains("--") == (QByteArray(c.name) != "a few bytes"));
        QString stored;
        ASSERT_TRUE(sr->NewInst(kUser, kPassword, kClient, QString::fromLatin1(c.name), true,
                                QStringLiteral("存档导入"), c.bytes, stored));
        std::optional<QByteArray> back;
        ASSERT_TRUE(sr->LoadInst(kUser, kPassword, kClient, stored, QStringLiteral("存档导出"), back));
        // EXPECT_TRUE rather than EXPECT_EQ keeps a mismatch from printing megabytes.
        EXPECT_TRUE(back == c.bytes);
        // Each case removes the archive it stored.
        sr->DeleteInst(kUser, kPassword, kClient, stored);
    }
}

TEST_F(ServiceTest, ExportedArchiveIsTheAttachmentAndImportsUnchanged)
{
    const auto sr = client();
    const QByteArray archive = pk::AttachmentFromJson(task(QStringLiteral("高二课表")));
    QString ret;
    ASSERT_TRUE(sr->NewInst(kUser, kPassword, kClient, QStringLiteral("高二课表"), true, QStringLiteral("新建任务"),
                            archive, ret));
    std::optional<QByteArray> exported;
    ASSERT_TRUE(sr->LoadInst(kUser, kPassword, kClient, QStringLiteral("高二课表"), QStringLiteral("存档导出"),
                             exported));
    // The export is written as a .pks file in the service's folder and must read back unchanged.
    // It is then imported, not living, under the same name, and the service answers with the free
    // name it used in ret.
    const QString pks = service->dir() + QStringLiteral("/高二课表.pks");
    pk::writeArchiveFile(pks, *exported);
    EXPECT_EQ(pk::readArchiveFile(pks), archive);

    ASSERT_TRUE(sr->NewInst(kUser, kPassword, kClient, QStringLiteral("高二课表"), false, QStringLiteral("存档导入"),
                            pk::readArchiveFile(pks), ret));
    std::optional<QByteArray> imported;
    ASSERT_TRUE(sr->LoadInst(kUser, kPassword, kClient, ret, QStringLiteral("打开任务"), imported));
    EXPECT_EQ(imported, archive);
    // Both the original and the imported copy are deleted.
    sr->DeleteInst(kUser, kPassword, kClient, QStringLiteral("高二课表"));
    sr->DeleteInst(kUser, kPassword, kClient, ret);
}

TEST_F(ServiceTest, ElementNamesAreExact)
{
    const auto sr = client();
    // Login spells its password in lower case; the archive calls capitalise it.
    pk::soap::Message login;
    // Each hand-built message differs from what the service expects only in the case of one
    // element name. The fault names the element it found missing.
    login.operation = QStringLiteral("Login");
    login.addText(QStringLiteral("BrandRestricted"), QString());
    login.addText(QStringLiteral("UserCode"), kUser);
    login.addText(QStringLiteral("Password"), kPassword);
    login.addText(QStringLiteral("ClientIPCity"), kClient);
    expectFault([&] { sr->call(login); }, QStringLiteral("缺少参数 password"));

    pk::soap::Message load;
    load.operation = QStringLiteral("LoadInst");
    // Every value but UserCode is kPassword; only the element names matter here.
    for (const char *name : {"UserCode", "Password", "ClientIPCity", "InstName", "forwhat"})
        load.addText(QString::fromLatin1(name), name == std::string("UserCode") ? kUser : kPassword);
    expectFault([&] { sr->call(load); }, QStringLiteral("缺少参数 forWhat"));
}

TEST_F(ServiceTest, AnswerLargerThanTheBoundFailsCleanly)
{
    // 2 MiB of filler stored at level 0 keeps the archive above 2 MiB. The second client carries a
    // third ServiceConfig value of 1 MiB, and reading this answer through it is expected to fail
    // as a Protocol error.
    const QByteArray big = storedArchive(QByteArray(2 << 20, 'x'));
    QString stored;
    ASSERT_TRUE(client()->NewInst(kUser, kPassword, kClient, QStringLiteral("大"), true, QStringLiteral("存档导入"),
                                  big, stored));
    pk::ISr small(pk::ServiceConfig{service->baseAddress(), 20000, 1 << 20});
    std::optional<QByteArray> bytes;
    try {
        small.LoadInst(kUser, kPassword, kClient, stored, QStringLiteral("打开任务"), bytes);
        ADD_FAILURE() << "no error";
    } catch (const pk::ServiceError &e) {
        EXPECT_EQ(e.kind(), pk::ServiceError::Kind::Protocol);
    }
    // A client with the default configuration removes the large archive.
    client()->DeleteInst(kUser, kPassword, kClient, stored);
}

// Sends raw HTTP to the service and returns the whole answer.
QByteArray rawExchange(quint16 port, const QByteArray &request)
{
    // Connects for up to 5 s and sends the request whole. It then gathers data until the
    // envelope's closing tag arrives, or 5 s pass with nothing new. An answer without an envelope
    // ends by that wait or when the peer closes. Returns empty if the connection fails.
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(5000))
        return {};
    s.write(request);
    QByteArray answer;
    while (s.waitForReadyRead(5000)) {
        answer += s.readAll();
        if (answer.contains("</SOAP-ENV:Envelope>"))
            break;
    }
    return answer;
}

TEST_F(ServiceTest, ServiceRefusesMalformedRequests)
{
    // A valid QueryClientIPCity request under the envelope prefix e.
    const QByteArray body = "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                            "<e:Body><ns:QueryClientIPCity xmlns:ns=\"urn:srIntf-ISr\"/></e:Body></e:Envelope>";
    // Builds a POST to the service path with the given SOAPAction header line and body, asking for
    // the connection to close after the answer.
    const auto post = [&](const QByteArray &action, const QByteArray &b) -> QByteArray {
        return "POST /ws/OvkService.dll/soap/ISr HTTP/1.1\r\nHost: x\r\nContent-Type: text/xml\r\n" + action
            + "Content-Length: " + QByteArray::number(b.size()) + "\r\nConnection: close\r\n\r\n" + b;
    };
    // body.mid(21) drops the 21-character XML declaration, so the DOCTYPE sits behind a fresh one.
    // Quoted and unquoted actions are both accepted, and a wrong or missing one draws the mismatch
    // message. A huge Content-Length gives 413, chunked transfer 501 and another path 404.
    const struct {
        const char *name;
        QByteArray request;
        const char *expected;
    } cases[] = {
        {"right action", post("SOAPAction: \"urn:srIntf-ISr#QueryClientIPCity\"\r\n", body), "HTTP/1.1 200"},
        {"unquoted action", post("SOAPAction: urn:srIntf-ISr#QueryClientIPCity\r\n", body), "HTTP/1.1 200"},
        {"wrong action", post("SOAPAction: \"urn:srIntf-ISr#Login\"\r\n", body), "SOAPAction 与操作不符"},
        {"no action", post("", body), "SOAPAction 与操作不符"},
        {"document type",
         post("SOAPAction: \"urn:srIntf-ISr#QueryClientIPCity\"\r\n",
              "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY a \"aaaa\">]>" + body.mid(21)),
         "消息中不允许文档类型定义"},
        {"too large", "POST /ws/OvkService.dll/soap/ISr HTTP/1.1\r\nContent-Length: 999999999999\r\n\r\n",
         "HTTP/1.1 413"},
        {"chunked", "POST /ws/OvkService.dll/soap/ISr HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", "HTTP/1.1 501"},
        {"other path", "POST /other HTTP/1.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", "HTTP/1.1 404"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray answer = rawExchange(service->port(), c.request);
        EXPECT_TRUE(answer.contains(c.expected)) << answer.left(600).toStdString();
    }
}

// A peer that accepts and reads but never answers.
class SilentServer {
public:
    // Listens on a free loopback port. Every accepted socket is read into received and never
    // answered, and each socket is a child of the server.
    SilentServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { received += s->readAll(); });
        });
    }
    QString baseAddress() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    QByteArray received;

private:
    QTcpServer m_server;
};

TEST(ServiceClient, SilentServerFailsTheCallWithinTheTimeOutAndSawTheRequest)
{
    SilentServer silent;
    // A 300 ms time-out. The call must end with a Timeout error well under 10 s, and the silent
    // peer must still have received the whole request.
    pk::ISr sr(pk::ServiceConfig{silent.baseAddress(), 300});
    std::optional<QByteArray> bytes;
    QElapsedTimer timer;
    timer.start();
    try {
        sr.LoadInst(QStringLiteral("u"), QStringLiteral("p"), kClient, QStringLiteral("任务"),
                    QStringLiteral("打开任务"), bytes);
        ADD_FAILURE() << "no error";
    } catch (const pk::ServiceError &e) {
        EXPECT_EQ(e.kind(), pk::ServiceError::Kind::Timeout);
    }
    EXPECT_LT(timer.elapsed(), 10000);

    const QByteArray r = silent.received;
    EXPECT_TRUE(r.startsWith("POST /ws/OvkService.dll/soap/ISr HTTP/1.1\r\n")) << r.left(200).toStdString();
    EXPECT_TRUE(r.contains("SOAPAction: \"urn:srIntf-ISr#LoadInst\"\r\n"));
    EXPECT_TRUE(r.contains("text/xml; charset=\"utf-8\""));
    // The XML body starts after the blank line that closes the head.
    const QByteArray xml = r.mid(r.indexOf("\r\n\r\n") + 4);
    // Element names and parameter order of LoadInst: the operation is in the ns1 prefix and its
    // children are unqualified.
    EXPECT_TRUE(xml.contains("<ns1:LoadInst xmlns:ns1=\"urn:srIntf-ISr\"><UserCode>u</UserCode><Password>p</Password>"
                             "<ClientIPCity>127.0.0.1 本机</ClientIPCity><InstName>任务</InstName>"
                             "<forWhat>打开任务</forWhat></ns1:LoadInst>"))
        << xml.toStdString();
}

// A peer that keeps each whole request and answers it with a fault, so that
// what the client sends is checked against the operation table itself rather
// than against the local service's reading of it.
class RecordingPeer {
public:
    struct Request {
        QByteArray head;
        QByteArray body;
    };

    // Each connection keeps its own buffer, shared into the read handler so it lives as long as
    // that handler. A request is recorded once the head has ended and Content-Length bytes of body
    // have arrived. The buffer is then cleared, a 500 answer carrying a SOAP fault reading
    // recorded is sent, and the connection closes. A request without Content-Length is never
    // recorded or answered.
    RecordingPeer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    *buffer += s->readAll();
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray head = buffer->left(end);
                    // The head is searched in lower case. 15 is the length of content-length:, and
                    // the value runs to the end of that line, or to the end of the head when it is
                    // the last line.
                    const qsizetype at = head.toLower().indexOf("content-length:");
                    if (at < 0)
                        return;
                    const qsizetype eol = head.indexOf("\r\n", at);
                    const qsizetype length = head.mid(at + 15, eol < 0 ? -1 : eol - at - 15).trimmed().toLongLong();
                    if (buffer->size() < end + 4 + length)
                        return;
                    requests.append({head, buffer->mid(end + 4, length)});
                    buffer->clear();
                    const pk::soap::Body fault = pk::soap::encodeFault(QStringLiteral("recorded"));
                    s->write("HTTP/1.1 500 Internal Server Error\r\nContent-Type: " + fault.contentType
                             + "\r\nContent-Length: " + QByteArray::number(fault.bytes.size())
                             + "\r\nConnection: close\r\n\r\n" + fault.bytes);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString baseAddress() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    QList<Request> requests;

private:
    QTcpServer m_server;
};

// Gives the value for a lower-case header name, matched against the lower-cased text before the
// colon. Splitting on LF and trimming drops the CR. Returns the first match, or empty when absent.
QByteArray headerValue(const QByteArray &head, const QByteArray &name)
{
    for (const QByteArray &line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// The operation element of a request body: its namespace, name, and the
// children in order with their namespace, text and href.
struct SentOperation {
    QString namespaceUri;
    QString name;
    struct Child {
        QString namespaceUri;
        QString name;
        QString text;
        // href is read with no namespace; an attachment reference starts with cid:.
        QString href;
    };
    QList<Child> children;
};

SentOperation readSentOperation(const QByteArray &body)
{
    // A multipart body holds the XML as one part, so the envelope is cut out before parsing. The
    // cut runs from the XML declaration to the first Envelope> after it.
    const qsizetype from = body.indexOf("<?xml");
    const QByteArray endTag = "Envelope>";
    const qsizetype to = body.indexOf(endTag, from);
    QXmlStreamReader r(body.mid(from, to < 0 ? -1 : to + endTag.size() - from));
    SentOperation op;
    // Depth 1 is the envelope, 2 the body, 3 the operation and 4 its parameters; deeper elements
    // are ignored.
    int depth = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 3) {
                op.namespaceUri = r.namespaceUri().toString();
                op.name = r.name().toString();
            } else if (depth == 4) {
                op.children.append({r.namespaceUri().toString(), r.name().toString(), QString(),
                                    r.attributes().value(QStringLiteral("href")).toString()});
            }
        } else if (t == QXmlStreamReader::Characters && depth == 4) {
            // Text may come in several pieces, so each piece is appended to the last parameter.
            op.children.last().text += r.text();
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return op;
}

// Every operation the program calls: element names (the two spellings of
// the password and of the purpose included), parameter order, SOAPAction,
// endpoint path and body type, each parameter given its own value so that a
// swap shows.
TEST(ServiceClient, EveryOperationSendsItsElementsInOrder)
{
    RecordingPeer peer;
    pk::ISr sr(pk::ServiceConfig{peer.baseAddress(), 20000});
    // Sixteen bytes holding CR LF and two dashes, so the attachment part carries text that looks
    // like a boundary.
    const QByteArray bytes("archive\r\n--bytes", 16);
    QString out;
    std::optional<QByteArray> outBytes;
    const struct {
        const char *operation;
        std::function<void()> call;
        QStringList names;
        QStringList texts; // "@" for an attachment reference
    } rows[] = {
        {"QueryClientIPCity", [&] { sr.QueryClientIPCity(); }, {}, {}},
        {"CheckClientExeIllegal", [&] { sr.CheckClientExeIllegal(QStringLiteral("1.2.3.4"), out); },
         {"CurrentVersion"}, {"1.2.3.4"}},
        {"Login", [&] { sr.Login(QStringLiteral("b"), QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("c"), out); },
         {"BrandRestricted", "UserCode", "password", "ClientIPCity"}, {"b", "u", "p", "c"}},
        {"Logout", [&] { sr.Logout(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("c")); },
         {"UserCode", "password", "ClientIPCity"}, {"u", "p", "c"}},
        {"ChangePassword",
         [&] { sr.ChangePassword(QStringLiteral("u"), QStringLiteral("old"), QStringLiteral("c"), QStringLiteral("new")); },
         {"UserCode", "PasswordBefore", "ClientIPCity", "PasswordAfter"}, {"u", "old", "c", "new"}},
        {"WriteUserLog",
         [&] {
             sr.WriteUserLog(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("c"),
                             QStringLiteral("批量自动排课成功"), QStringLiteral("课表,呼叫课子数12"));
         },
         {"UserCode", "password", "ClientIPCity", "Operation", "Note"},
         {"u", "p", "c", "批量自动排课成功", "课表,呼叫课子数12"}},
        {"LeaveWord", [&] { sr.LeaveWord(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("c"), QStringLiteral("留言")); },
         {"UserCode", "password", "ClientIPCity", "Text"}, {"u", "p", "c", "留言"}},
        {"QueryInstInfos", [&] { sr.QueryInstInfos(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("c")); },
         {"UserCode", "Password", "ClientIPCity"}, {"u", "p", "c"}},
        {"NewInst",
         [&] {
             sr.NewInst(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("c"), QStringLiteral("任务"), true,
                        QStringLiteral("新建任务"), bytes, out);
         },
         {"UserCode", "Password", "ClientIPCity", "InstNameNative", "living", "forwhat", "Attachment"},
         {"u", "p", "c", "任务", "true", "新建任务", "@"}},
        {"LoadInst",
         [&] {
             sr.LoadInst(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("c"), QStringLiteral("任务"),
                         QStringLiteral("存档导出"), outBytes);
         },
         {"UserCode", "Password", "ClientIPCity", "InstName", "forWhat"}, {"u", "p", "c", "任务", "存档导出"}},
        {"SaveInst",
         [&] { sr.SaveInst(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("c"), QStringLiteral("任务"), bytes, out); },
         {"UserCode", "Password", "ClientIPCity", "InstName", "Attachment"}, {"u", "p", "c", "任务", "@"}},
        {"MakeInstLiving",
         [&] { sr.MakeInstLiving(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("c"), QStringLiteral("任务"), out); },
         {"UserCode", "Password", "ClientIPCity", "InstName"}, {"u", "p", "c", "任务"}},
        {"CopyInst",
         [&] {
             sr.CopyInst(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("c"), QStringLiteral("旧"),
                         QStringLiteral("新"), out);
         },
         {"UserCode", "Password", "ClientIPCity", "ByInstName", "newInstNameNative"}, {"u", "p", "c", "旧", "新"}},
        {"DeleteInst", [&] { sr.DeleteInst(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("c"), QStringLiteral("任务")); },
         {"UserCode", "Password", "ClientIPCity", "InstName"}, {"u", "p", "c", "任务"}},
    };
    // Each row must send exactly one request and fail with the peer's recorded fault. It must use
    // the quoted SOAPAction for its operation. The body is multipart/related when a parameter is
    // an attachment, and plain UTF-8 text/xml otherwise.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.operation);
        const QString operation = QString::fromLatin1(row.operation);
        peer.requests.clear();
        try {
            row.call();
            ADD_FAILURE() << "no fault";
        } catch (const pk::ServiceError &e) {
            EXPECT_EQ(e.kind(), pk::ServiceError::Kind::Fault);
            EXPECT_EQ(e.text(), QStringLiteral("recorded"));
        }
        ASSERT_EQ(peer.requests.size(), 1);
        const RecordingPeer::Request &req = peer.requests.first();
        EXPECT_TRUE(req.head.startsWith("POST /ws/OvkService.dll/soap/ISr HTTP/1.1\r\n"));
        EXPECT_EQ(headerValue(req.head, "soapaction"), QByteArray("\"urn:srIntf-ISr#" + operation.toLatin1() + "\""));
        const bool attached = row.texts.contains(QStringLiteral("@"));
        const QByteArray type = headerValue(req.head, "content-type");
        if (attached) {
            EXPECT_TRUE(type.startsWith("multipart/related;")) << type.toStdString();
        } else {
            EXPECT_EQ(type, QByteArray("text/xml; charset=\"utf-8\""));
        }

        const SentOperation op = readSentOperation(req.body);
        EXPECT_EQ(op.namespaceUri, QStringLiteral("urn:srIntf-ISr"));
        EXPECT_EQ(op.name, operation);
        QStringList names, texts;
        for (const SentOperation::Child &c : op.children) {
            EXPECT_TRUE(c.namespaceUri.isEmpty()) << c.name.toStdString();
            names.append(c.name);
            // A child whose href starts with cid: counts as @ instead of its text.
            texts.append(c.href.startsWith(QLatin1String("cid:")) ? QStringLiteral("@") : c.text);
        }
        // Joined and compared as std::string so a mismatch prints the whole sequence.
        EXPECT_EQ(names.join(u' ').toStdString(), row.names.join(u' ').toStdString());
        EXPECT_EQ(texts.join(u' ').toStdString(), row.texts.join(u' ').toStdString());
        if (attached) {
            // The attachment bytes sit between the part's blank line and the next boundary line.
            EXPECT_TRUE(req.body.contains(QByteArray("\r\n\r\n" + bytes + "\r\n--")));
        }
    }
}

TEST(ServiceClient, UnreachableServerIsATransportFailure)
{
    // Binding port 0 yields a free port. Closing it leaves nothing listening there, so the call
    // fails as Transport.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    pk::ISr sr(pk::ServiceConfig{QStringLiteral("http://127.0.0.1:%1").arg(port), 5000});
    try {
        sr.QueryClientIPCity();
        ADD_FAILURE() << "no error";
    } catch (const pk::ServiceError &e) {
        EXPECT_EQ(e.kind(), pk::ServiceError::Kind::Transport);
    }
}

TEST(ServiceClient, PasswordTravelsInClearOnlyToLoopback)
{
    const struct {
        const char *address;
        bool allowed;
    } cases[] = {
        {"http://127.0.0.1:18731", true},  {"http://localhost:8080/", true}, {"http://[::1]:5", true},
        {"http://127.8.9.10", true},       {"https://paike.example.org", true},
        {"http://paike.example.org", false}, {"http://localhost.example.org", false},
        {"http://10.0.0.1", false},        {"ftp://127.0.0.1", false},        {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        if (c.allowed) {
            EXPECT_EQ(pk::serviceEndpoint(QString::fromLatin1(c.address)).path(),
                      QStringLiteral("/ws/OvkService.dll/soap/ISr"));
        } else {
            EXPECT_THROW(pk::serviceEndpoint(QString::fromLatin1(c.address)), pk::ServiceError);
        }
    }
    // CreateSrClient with the scoped plain-http address throws, while giving an https address
    // directly does not.
    pk::ScopedServiceConfig config(pk::ServiceConfig{QStringLiteral("http://paike.example.org")});
    EXPECT_THROW(pk::CreateSrClient(), pk::ServiceError);
    EXPECT_NO_THROW(pk::CreateSrClient(false, QStringLiteral("https://paike.example.org")));
}

TEST(ServiceClient, VersionCheckAnswersTrueOnlyForOlderVersionsWhenConfigured)
{
    // The service is started knowing the latest version and a download URL.
    LocalService service({QStringLiteral("--latest-version"), QStringLiteral("1.2.10.0"),
                          QStringLiteral("--download-url"), QStringLiteral("https://paike.example.org/new")});
    ASSERT_NE(service.port(), 0);
    pk::ISr sr(pk::ServiceConfig{service.baseAddress(), 20000});
    const struct {
        const char *version;
        bool replace;
    } cases[] = {{"1.2.9.0", true}, {"0.1.0.0", true}, {"1.2.10.0", false}, {"1.3", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        QString url;
        EXPECT_EQ(sr.CheckClientExeIllegal(QString::fromLatin1(c.version), url), c.replace);
        EXPECT_EQ(url, c.replace ? QStringLiteral("https://paike.example.org/new") : QString());
    }
}

} // namespace
