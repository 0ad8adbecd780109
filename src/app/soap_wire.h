#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <stdexcept>

// The messages of the account service: SOAP 1.1, document style, UTF-8, task
// archives as MIME attachments (multipart/related). Shared by the client and
// the local service so that both read and write one form.
namespace pk::soap {

inline constexpr char kInterfaceNamespace[] = "urn:srIntf-ISr";
inline constexpr char kEndpointPath[] = "/ws/OvkService.dll/soap/ISr";
inline constexpr char kEnvelopeNamespace[] = "http://schemas.xmlsoap.org/soap/envelope/";

// Bound on one HTTP body, both ways: archives are a few MB compressed.
inline constexpr qint64 kMaxBodyBytes = qint64(128) << 20;

// A message that cannot be read; text() says what was wrong.
class WireError : public std::runtime_error {
public:
    explicit WireError(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// One record of an array: field name and text, in order.
using Record = QList<QPair<QString, QString>>;

// The value of one child element of an operation or its response.
struct Value {
    enum class Kind { Text, Attachment, Records };
    Kind kind = Kind::Text;
    QString text;
    // Attachment: the bytes, or nullopt for none (absent or xsi:nil).
    std::optional<QByteArray> attachment;
    // Records: one entry per item element; typeName is the array's XML type,
    // itemType the item's ("TInstInfo").
    QList<Record> records;
    QString typeName;
    QString itemType;
};

struct Param {
    QString name;
    Value value;
};

// An operation ("LoadInst") or a response ("LoadInstResponse").
struct Message {
    QString operation;
    QList<Param> params;

    const Value *find(const QString &name) const;
    void addText(const QString &name, const QString &text);
    void addBool(const QString &name, bool b);
    void addAttachment(const QString &name, const std::optional<QByteArray> &bytes);
};

// An HTTP body with its Content-Type.
struct Body {
    QByteArray contentType;
    QByteArray bytes;
};

// Plain text/xml without attachments, multipart/related with them.
Body encode(const Message &message);
Body encodeFault(const QString &faultString, const QString &faultCode = QStringLiteral("SOAP-ENV:Server"));

struct Decoded {
    std::optional<Message> message;
    // faultstring of a SOAP fault.
    std::optional<QString> fault;
};
// Throws WireError for anything that is not a readable envelope.
Decoded decode(const QByteArray &contentType, const QByteArray &body);

// Scalars as they travel.
QString boolText(bool b);
// "true"/"false", also "1"/"0"; nullopt for anything else.
std::optional<bool> parseBool(const QString &text);
// ISO 8601 with milliseconds and an explicit offset.
QString dateTimeText(const QDateTime &t);
std::optional<QDateTime> parseDateTime(const QString &text);

// The SOAPAction header value for an operation, quoted as SOAP 1.1 sends it.
QByteArray soapAction(const QString &operation);
// The operation named by a SOAPAction header; empty when it is not ours.
QString operationFromSoapAction(const QByteArray &header);

} // namespace pk::soap
