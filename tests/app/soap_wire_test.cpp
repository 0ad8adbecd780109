/*
 * Exercises the SOAP wire layer end to end. A Message with texts, a boolean, attachments and a
 * record list is encoded and decoded back, and hand-written multipart bodies in other writers'
 * styles are read. A fault yields its text, and malformed or randomly damaged bodies make decode
 * throw WireError. kEnvelopeHead and kEnvelopeTail wrap operation XML into a whole envelope, so
 * each case writes only the operation element or leaves the body empty. The helpers parseBool,
 * parseDateTime, dateTimeText, soapAction and operationFromSoapAction are checked against fixed
 * inputs and against each other.
 */
#include "app/soap_wire.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using pk::soap::Value;

// The head holds the XML declaration, the envelope with its SOAP and schema-instance namespaces,
// an empty header and the opening body tag; only with kEnvelopeTail appended does it form a closed
// document.
const QByteArray kEnvelopeHead = "<?xml version=\"1.0\"?><S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                                 "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><S:Header/><S:Body>";
const QByteArray kEnvelopeTail = "</S:Body></S:Envelope>";

TEST(SoapWire, MessageRoundTripKeepsTextsAttachmentsAndRecords)
{
    pk::soap::Message m;
    m.operation = QStringLiteral("SaveInstResponse");
    // The text mixes CJK, CR LF, a tab, the XML special characters and one control character, so
    // escaping and the replacement of characters XML cannot carry are both exercised.
    m.addText(QStringLiteral("ret"), QStringLiteral("行一\r\n行二\t& <x> \"q\" \x01"));
    m.addBool(QStringLiteral("return"), true);
    // The explicit length 10 keeps the embedded NUL, and the leading CR LF and dashes look like
    // the start of a boundary line inside the attachment bytes.
    m.addAttachment(QStringLiteral("Attachment"), QByteArray("\r\n--\0bytes", 10));
    // A nullopt attachment must still come back as a parameter of kind Attachment, only without
    // bytes, as checked further down.
    m.addAttachment(QStringLiteral("None"), std::nullopt);
    Value list;
    list.kind = Value::Kind::Records;
    list.typeName = QStringLiteral("TArray_srIntf_TInstInfo_");
    list.itemType = QStringLiteral("TInstInfo");
    // One record with two fields; after decoding the whole record list must compare equal, field
    // order included.
    list.records = {{{QStringLiteral("CTID"), QStringLiteral("a1")}, {QStringLiteral("Name"), QStringLiteral("课表")}}};
    m.params.append({QStringLiteral("List"), list});

    const pk::soap::Body body = pk::soap::encode(m);
    // Any attachment makes encode choose multipart/related; the plain message at the end shows the
    // text/xml case.
    EXPECT_TRUE(body.contentType.startsWith("multipart/related;"));
    const pk::soap::Decoded d = pk::soap::decode(body.contentType, body.bytes);
    ASSERT_TRUE(d.message.has_value());
    EXPECT_EQ(d.message->operation, m.operation);
    // CR survives; a character XML cannot carry becomes U+FFFD.
    EXPECT_EQ(d.message->find(QStringLiteral("ret"))->text, QStringLiteral("行一\r\n行二\t& <x> \"q\" \uFFFD"));
    // A boolean comes back as its text form; parseBool turns that text into a bool.
    EXPECT_EQ(d.message->find(QStringLiteral("return"))->text, QStringLiteral("true"));
    EXPECT_EQ(d.message->find(QStringLiteral("Attachment"))->attachment, QByteArray("\r\n--\0bytes", 10));
    const Value *none = d.message->find(QStringLiteral("None"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->kind, Value::Kind::Attachment);
    EXPECT_FALSE(none->attachment.has_value());
    const Value *records = d.message->find(QStringLiteral("List"));
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->kind, Value::Kind::Records);
    EXPECT_EQ(records->records, list.records);
    EXPECT_EQ(records->typeName, list.typeName);
    EXPECT_EQ(records->itemType, QStringLiteral("TInstInfo"));

    // Without attachments the body is plain XML.
    pk::soap::Message plain;
    plain.operation = QStringLiteral("Logout");
    EXPECT_EQ(pk::soap::encode(plain).contentType, QByteArray("text/xml; charset=\"utf-8\""));
}

TEST(SoapWire, ReadsOtherWritersLeniently)
{
    // Base64 part without Content-Length, no start parameter, unquoted boundary.
    const QByteArray xml = kEnvelopeHead
        + "<ns:LoadInstResponse xmlns:ns=\"urn:srIntf-ISr\"><return>1</return>"
          "<Attachment href=\"cid:a%40b\"/></ns:LoadInstResponse>"
        + kEnvelopeTail;
    // A preamble comes before the first boundary, the base64 payload is split over two lines, and
    // the href holds a%40b while the Content-ID holds a@b, so the reference only resolves after
    // the percent-escape is undone.
    const QByteArray body = "preamble\r\n--XyZ\r\nContent-Type: text/xml\r\n\r\n" + xml
        + "\r\n--XyZ\r\nContent-ID: <a@b>\r\nContent-Transfer-Encoding: base64\r\n\r\naGVs\r\nbG8=\r\n--XyZ--\r\n";
    // The media type is in mixed case and the boundary is unquoted; decoding must still succeed.
    const auto d = pk::soap::decode("Multipart/Related; boundary=XyZ; type=text/xml", body);
    ASSERT_TRUE(d.message.has_value());
    EXPECT_EQ(d.message->find(QStringLiteral("Attachment"))->attachment, QByteArray("hello"));
    EXPECT_EQ(pk::soap::parseBool(d.message->find(QStringLiteral("return"))->text), true);

    const struct {
        const char *text;
        std::optional<bool> value;
    } bools[] = {{"true", true}, {"1", true}, {"false", false}, {"0", false}, {"yes", std::nullopt}, {"", std::nullopt}};
    for (const auto &b : bools)
        EXPECT_EQ(pk::soap::parseBool(QString::fromLatin1(b.text)), b.value) << b.text;

    // 08:30 at +08:00 is 00:30 UTC, and the 250 milliseconds must survive parsing.
    const auto t = pk::soap::parseDateTime(QStringLiteral("2026-03-01T08:30:00.250+08:00"));
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->toUTC().toString(Qt::ISODateWithMs), QStringLiteral("2026-03-01T00:30:00.250Z"));
    // dateTimeText must write a form that parseDateTime reads back to the same instant, and that
    // form ends in a numeric UTC offset.
    EXPECT_EQ(pk::soap::parseDateTime(pk::soap::dateTimeText(*t))->toMSecsSinceEpoch(), t->toMSecsSinceEpoch());
    EXPECT_TRUE(pk::soap::dateTimeText(*t).contains(QRegularExpression(QStringLiteral("[+-]\\d\\d:\\d\\d$"))));
}

TEST(SoapWire, FaultGivesItsText)
{
    const pk::soap::Body fault = pk::soap::encodeFault(QStringLiteral("帐号或密码错误！"));
    const auto d = pk::soap::decode(fault.contentType, fault.bytes);
    EXPECT_FALSE(d.message.has_value());
    EXPECT_EQ(d.fault, QStringLiteral("帐号或密码错误！"));
}

TEST(SoapWire, MalformedMessagesAreRefused)
{
    // The href names a cid that no part carries; this is the dangling reference case below.
    const QByteArray op = "<ns:X xmlns:ns=\"urn:srIntf-ISr\"><a href=\"cid:missing\"/></ns:X>";
    const struct {
        const char *name;
        QByteArray contentType;
        QByteArray body;
    } cases[] = {
        {"not xml", "text/xml", "hello"},
        {"not an envelope", "text/xml", "<a/>"},
        {"empty body", "text/xml", kEnvelopeHead + kEnvelopeTail},
        {"document type", "text/xml", "<!DOCTYPE x [<!ENTITY e \"e\">]>" + kEnvelopeHead + kEnvelopeTail},
        {"dangling reference", "text/xml", kEnvelopeHead + op + kEnvelopeTail},
        {"truncated", "text/xml", kEnvelopeHead + "<ns:X xmlns:ns=\"urn:srIntf-ISr\"><a>"},
        {"other media", "application/json", "{}"},
        {"no boundary", "multipart/related", "--x\r\n\r\n<a/>\r\n--x--"},
        {"part longer than the body", "multipart/related; boundary=x",
         "--x\r\nContent-Length: 999\r\n\r\n<a/>\r\n--x--\r\n"},
        {"length disagrees with boundary", "multipart/related; boundary=x",
         "--x\r\nContent-Length: 2\r\n\r\n<a/>\r\n--x--\r\n"},
        {"unclosed part", "multipart/related; boundary=x", "--x\r\n\r\n<a/>"},
        {"bad base64", "multipart/related; boundary=x",
         "--x\r\n\r\n<a/>\r\n--x\r\nContent-Transfer-Encoding: base64\r\n\r\n*!*\r\n--x--\r\n"},
    };
    // SCOPED_TRACE attaches the case name, so a missing throw reports which body got through.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(pk::soap::decode(c.contentType, c.body), pk::soap::WireError);
    }
}

TEST(SoapWire, SoapActionNamesTheOperation)
{
    // The action is the quoted namespace, a hash sign and the operation name.
    EXPECT_EQ(pk::soap::soapAction(QStringLiteral("LoadInst")), QByteArray("\"urn:srIntf-ISr#LoadInst\""));
    EXPECT_EQ(pk::soap::operationFromSoapAction("\"urn:srIntf-ISr#LoadInst\""), QStringLiteral("LoadInst"));
    // Quotes are optional when reading, but a namespace other than urn:srIntf-ISr gives an empty
    // operation.
    EXPECT_EQ(pk::soap::operationFromSoapAction("urn:srIntf-ISr#Login"), QStringLiteral("Login"));
    EXPECT_EQ(pk::soap::operationFromSoapAction("\"urn:other#Login\""), QString());
}

} // namespace

namespace {

// Damaged messages from the network must be refused, never crash or hang:
// cut, flip and splice bytes of a valid multipart message.
TEST(SoapWire, DamagedMessagesNeverCrashTheReader)
{
    pk::soap::Message m;
    m.operation = QStringLiteral("LoadInstResponse");
    m.addBool(QStringLiteral("return"), true);
    // 300 bytes of z followed by CR LF and dashes give the edits room to land inside the
    // attachment and put a boundary-like sequence in the data.
    m.addAttachment(QStringLiteral("Attachment"), QByteArray(300, 'z') + "\r\n--");
    const pk::soap::Body good = pk::soap::encode(m);
    // A fixed seed makes every run apply the same edits, so any failure repeats.
    QRandomGenerator random(20261214);
    int refused = 0;
    for (int i = 0; i < 3000; ++i) {
        QByteArray body = good.bytes;
        // Each damaged body gets one to four edits.
        const int edits = 1 + int(random.bounded(4));
        for (int e = 0; e < edits; ++e) {
            // bounded(n) yields 0 to n-1, so at is always a valid index into the current body; the
            // empty check below keeps n above zero for the next edit.
            const qsizetype at = qsizetype(random.bounded(int(body.size())));
            // The four edits are overwriting one byte, truncating, inserting a boundary-like CR LF
            // and dashes, and removing up to 39 bytes.
            switch (random.bounded(4)) {
            case 0: body[at] = char(random.bounded(256)); break;
            case 1: body.truncate(at); break;
            case 2: body.insert(at, "\r\n--"); break;
            default: body.remove(at, qsizetype(random.bounded(40))); break;
            }
            // Truncating at 0 or removing everything would leave an empty body and a zero bound
            // for the next edit; one byte keeps the index range non-empty.
            if (body.isEmpty())
                body = "x";
        }
        // Only WireError is caught, so any other exception escapes and fails the test; a body that
        // still decodes is allowed.
        try {
            pk::soap::decode(good.contentType, body);
        } catch (const pk::soap::WireError &) {
            ++refused;
        }
    }
    // At least one of the 3000 damaged bodies must be refused, which shows the edits do reach the
    // reader's checks.
    EXPECT_GT(refused, 0);
}

} // namespace
