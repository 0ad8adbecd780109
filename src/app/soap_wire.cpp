/*
 * Turns Message values into SOAP 1.1 envelopes and back. encode writes the operation element with
 * one child per parameter; attachment bytes move into extra MIME parts referenced by cid: hrefs,
 * and then multipartBody wraps the envelope as the first part of a multipart/related body. decode
 * runs the reverse path: parseContentType picks the route, splitMultipart separates the root
 * envelope from attachments keyed by Content-ID, and parseEnvelope walks the XML with
 * QXmlStreamReader, using nextChild, readValue and readRecord to rebuild the parameters. Read
 * errors, exceeded limits and DTDs all surface as WireError.
 */
#include "app/soap_wire.h"

#include "core/ascii.h"
#include "core/numeric.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTimeZone>
#include <QXmlStreamReader>

namespace pk::soap {

namespace {

// Content-ID of the envelope part; encode repeats it in the start parameter so a reader can tell
// which part is the root.
constexpr char kRootContentId[] = "soap-envelope@paike";
// Caps on what parseEnvelope, readValue, readRecord and splitMultipart accept; going past one
// throws WireError instead of growing without bound.
constexpr int kMaxParams = 64;
constexpr int kMaxRecords = 100000;
constexpr int kMaxFields = 64;
constexpr int kMaxParts = 64;
// Bytes allowed for one part's header block in splitMultipart.
constexpr qsizetype kMaxPartHeader = 16 * 1024;

// Escapes a string for XML element text or, with attribute set, for a double-quoted attribute
// value, and appends it as UTF-8. Single quotes are left as they are; encode writes attributes
// with double quotes.
void appendEscaped(QByteArray &out, const QString &s, bool attribute)
{
    QString clean;
    clean.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        // A high surrogate followed by a low one is copied as a pair; a surrogate without its
        // partner falls to the default case and becomes U+FFFD.
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
            clean.append(s[i]);
            clean.append(s[++i]);
            continue;
        }
        switch (c) {
        case u'&': clean += QLatin1String("&amp;"); break;
        case u'<': clean += QLatin1String("&lt;"); break;
        case u'>': clean += QLatin1String("&gt;"); break;
        case u'"': clean += QLatin1String("&quot;"); break;
        // A raw CR would come back as LF: XML folds line ends.
        case u'\r': clean += QLatin1String("&#13;"); break;
        // XML attribute normalization turns a raw LF or tab into a space, so inside attributes
        // they are written as character references; in element text they come back unchanged.
        case u'\n': clean += attribute ? QLatin1String("&#10;") : QLatin1String("\n"); break;
        case u'\t': clean += attribute ? QLatin1String("&#9;") : QLatin1String("\t"); break;
        default:
            // Characters XML 1.0 cannot carry at all.
            if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || QChar::isSurrogate(c))
                clean.append(QChar(0xFFFD));
            else
                clean.append(QChar(c));
        }
    }
    out += clean.toUtf8();
}

QByteArray escaped(const QString &s, bool attribute = false)
{
    QByteArray out;
    appendEscaped(out, s, attribute);
    return out;
}

// Declares the SOAP-ENV, xsd and xsi prefixes that encode's xsi:nil and xsi:type attributes rely
// on.
QByteArray envelopeStart()
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                             "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                             "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                             "<SOAP-ENV:Body>");
}

QByteArray envelopeEnd() { return QByteArrayLiteral("</SOAP-ENV:Body></SOAP-ENV:Envelope>"); }

// The fixed prefix plus three random 64-bit values in hex gives a boundary of at most 8 + 3 × 16 =
// 56 characters.
QByteArray randomBoundary()
{
    QByteArray b = "=_paike_";
    for (int i = 0; i < 3; ++i)
        b += QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    return b;
}

// An attachment waiting to be written: its Content-ID without angle brackets and its raw bytes.
struct Part {
    QByteArray contentId;
    QByteArray bytes;
};

QByteArray multipartBody(const QByteArray &envelope, const QList<Part> &attachments, QByteArray &boundary)
{
    // The boundary must not occur inside any part, for readers that scan for it.
    for (;;) {
        boundary = randomBoundary();
        bool clash = envelope.contains(boundary);
        for (const Part &p : attachments)
            clash = clash || p.bytes.contains(boundary);
        if (!clash)
            break;
    }
    QByteArray out;
    // Each part carries its own Content-Length, so splitMultipart can take exactly that many bytes
    // instead of scanning for the boundary.
    const auto part = [&](const QByteArray &type, const QByteArray &id, const QByteArray &encoding,
                          const QByteArray &bytes) {
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + type + "\r\n";
        out += "Content-ID: <" + id + ">\r\n";
        out += "Content-Transfer-Encoding: " + encoding + "\r\n";
        out += "Content-Length: " + QByteArray::number(bytes.size()) + "\r\n\r\n";
        out += bytes;
        out += "\r\n";
    };
    // The envelope always goes first under kRootContentId; attachments follow in the order encode
    // collected them.
    part("text/xml; charset=\"utf-8\"", kRootContentId, "8bit", envelope);
    for (const Part &p : attachments)
        part("application/octet-stream", p.contentId, "binary", p.bytes);
    // The closing delimiter ends with two dashes; splitMultipart stops when it sees them.
    out += "--" + boundary + "--\r\n";
    return out;
}

struct ContentType {
    QByteArray media;
    QHash<QByteArray, QByteArray> params;
};

// Splits on ';'. The media type and parameter names are lower-cased; values are trimmed and lose
// one pair of surrounding quotes. Pieces without '=' or with an empty name are dropped, and a
// repeated name keeps its last value. Example: 'Multipart/Related; Boundary="x"' gives media
// "multipart/related" and boundary "x".
ContentType parseContentType(const QByteArray &header)
{
    ContentType ct;
    const QList<QByteArray> pieces = header.split(';');
    ct.media = pieces.value(0).trimmed().toLower();
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QByteArray p = pieces[i].trimmed();
        const qsizetype eq = p.indexOf('=');
        if (eq <= 0)
            continue;
        QByteArray v = p.mid(eq + 1).trimmed();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        ct.params.insert(p.left(eq).trimmed().toLower(), v);
    }
    return ct;
}

// Trims and removes one pair of angle brackets, so "<part1@paike>" and "part1@paike" compare
// equal.
QByteArray stripAngles(QByteArray id)
{
    id = id.trimmed();
    if (id.startsWith('<') && id.endsWith('>'))
        id = id.mid(1, id.size() - 2);
    return id;
}

// Being noreturn lets callers use bad() in switch cases and after checks without a return after
// it.
[[noreturn]] void bad(const char *what) { throw WireError(QString::fromUtf8(what)); }

struct MimeResult {
    QByteArray root;
    QHash<QByteArray, QByteArray> parts; // by Content-ID without angles
};

// Walks the body one delimiter at a time. For each part it reads the headers, takes the content by
// Content-Length when given or else up to the next delimiter, and undoes base64 encoding.
MimeResult splitMultipart(const ContentType &ct, const QByteArray &body)
{
    const QByteArray boundary = ct.params.value("boundary");
    if (boundary.isEmpty())
        bad("多部分消息缺少分界");
    const QByteArray dash = "--" + boundary;
    const QByteArray delimiter = "\r\n" + dash;

    // The first boundary may open the body itself with no CRLF before it; otherwise any preamble
    // up to the first CRLF, dashes and boundary is skipped.
    qsizetype pos = body.startsWith(dash) ? 0 : body.indexOf(delimiter);
    if (pos < 0)
        bad("多部分消息没有分界");
    // Example with boundary "b": a body starting "--b" leaves pos at 3. A body "x\r\n--b" finds
    // the delimiter at 1 and moves pos to 1 + 5 = 6.
    pos += body.startsWith(dash) && pos == 0 ? dash.size() : delimiter.size();

    QList<QPair<QByteArray, QByteArray>> parts; // content-id, bytes
    for (;;) {
        // After each delimiter, "--" marks the close; anything else must be optional blanks and
        // then a CRLF before the headers.
        if (body.mid(pos, 2) == "--")
            break; // closing delimiter
        while (pos < body.size() && (body[pos] == ' ' || body[pos] == '\t'))
            ++pos;
        if (body.mid(pos, 2) != "\r\n")
            bad("多部分消息分界后格式错误");
        pos += 2;
        // Searching from pos - 2 lets the CRLF just consumed serve as the first half of the blank
        // line. A part with no headers is then found at headerEnd == pos - 2, and pos moves by
        // only two bytes.
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos - 2);
        if (headerEnd < 0 || headerEnd - pos > kMaxPartHeader)
            bad("多部分消息的部分头格式错误");
        QHash<QByteArray, QByteArray> headers;
        if (headerEnd > pos) {
            // Header lines are split on LF and trimmed, which also drops their CR. Lines with no
            // name before ':' are ignored, and a repeated header keeps its last value.
            for (const QByteArray &line : body.mid(pos, headerEnd - pos).split('\n')) {
                const QByteArray l = line.trimmed();
                const qsizetype colon = l.indexOf(':');
                if (colon > 0)
                    headers.insert(l.left(colon).trimmed().toLower(), l.mid(colon + 1).trimmed());
            }
        }
        pos = headerEnd + 4;

        QByteArray content;
        if (headers.contains("content-length")) {
            long long n = 0;
            // The declared length is parsed with bounds of zero and the bytes remaining after the
            // headers. The bytes right after the content must be the next delimiter.
            if (!parseDecimal(QString::fromLatin1(headers.value("content-length")), 0, body.size() - pos, n))
                bad("多部分消息的部分长度错误");
            content = body.mid(pos, qsizetype(n));
            pos += qsizetype(n);
            if (body.mid(pos, delimiter.size()) != delimiter)
                bad("多部分消息的部分长度与分界不符");
            pos += delimiter.size();
        } else {
            // Without a length, the content is everything up to the next CRLF, dashes and
            // boundary.
            const qsizetype end = body.indexOf(delimiter, pos);
            if (end < 0)
                bad("多部分消息不完整");
            content = body.mid(pos, end - pos);
            pos = end + delimiter.size();
        }

        const QByteArray encoding = headers.value("content-transfer-encoding").trimmed().toLower();
        // Line breaks and blanks are removed first, since base64 bodies are commonly wrapped; any
        // other character outside the alphabet aborts the decode.
        if (encoding == "base64") {
            QByteArray compact;
            compact.reserve(content.size());
            for (char c : content)
                if (c != '\r' && c != '\n' && c != ' ' && c != '\t')
                    compact.append(c);
            auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                bad("附件的 base64 编码错误");
            content = *decoded;
        } else if (!encoding.isEmpty() && encoding != "binary" && encoding != "8bit" && encoding != "7bit") {
            bad("不支持的附件编码");
        }
        if (parts.size() >= kMaxParts)
            bad("多部分消息的部分过多");
        parts.append({stripAngles(headers.value("content-id")), content});
        if (pos > body.size())
            bad("多部分消息不完整");
    }
    if (parts.isEmpty())
        bad("多部分消息没有内容");

    MimeResult result;
    // Without a start parameter the first part is the root. With one, the root is the part whose
    // Content-ID matches it, the last such part if several match.
    const QByteArray start = stripAngles(ct.params.value("start"));
    qsizetype rootIndex = 0;
    if (!start.isEmpty()) {
        rootIndex = -1;
        for (qsizetype i = 0; i < parts.size(); ++i)
            if (parts[i].first == start)
                rootIndex = i;
        if (rootIndex < 0)
            bad("多部分消息缺少起始部分");
    }
    // Non-root parts go into a hash by Content-ID, so two parts with the same ID keep only the
    // later one.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i == rootIndex)
            result.root = parts[i].second;
        else
            result.parts.insert(parts[i].first, parts[i].second);
    }
    return result;
}

// Moves to the next child start element; false at the end of the current one.
bool nextChild(QXmlStreamReader &r)
{
    // Character data, comments and processing instructions between children fall to the default
    // case and are skipped.
    for (;;) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: return true;
        case QXmlStreamReader::EndElement: return false;
        // DTDs and entity references are refused outright rather than expanded.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference: bad("消息中不允许文档类型定义");
        case QXmlStreamReader::Invalid: throw WireError(QStringLiteral("消息不是有效的 XML：") + r.errorString());
        case QXmlStreamReader::EndDocument: bad("消息不完整");
        default: break;
        }
    }
}

// Returns the part after the colon of the first attribute named type, in any namespace. "ns2:TArr"
// gives "TArr"; a value without a colon comes back whole because indexOf yields -1 and mid(0)
// keeps everything.
QString localType(const QXmlStreamAttributes &attrs)
{
    for (const auto &a : attrs)
        if (a.name() == QLatin1String("type")) {
            const QString v = a.value().toString();
            return v.mid(v.indexOf(u':') + 1);
        }
    return {};
}

// Reads one item element: each child element becomes a field with its text, in document order. A
// field that itself contains elements makes the reader fail, and that failure becomes a WireError.
Record readRecord(QXmlStreamReader &r)
{
    Record record;
    while (nextChild(r)) {
        if (record.size() >= kMaxFields)
            bad("数组项的字段过多");
        const QString name = r.name().toString();
        const QString text = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (r.hasError())
            throw WireError(QStringLiteral("数组项格式错误：") + r.errorString());
        record.append({name, text});
    }
    return record;
}

// Reads the parameter element the reader stands on, up to its end tag. The kind is decided only
// after the content: an href wins over xsi:nil, which wins over child elements; otherwise the
// value stays Text with the collected character data.
Value readValue(QXmlStreamReader &r, const QHash<QByteArray, QByteArray> &parts)
{
    Value v;
    QString href;
    bool nil = false;
    for (const auto &a : r.attributes()) {
        if (a.name() == QLatin1String("href"))
            href = a.value().toString();
        else if (a.name() == QLatin1String("nil"))
            nil = a.value() == QLatin1String("true") || a.value() == QLatin1String("1");
    }
    // Attributes are read here, while the reader is still on the start element.
    v.typeName = localType(r.attributes());
    bool children = false;
    for (;;) {
        const auto t = r.readNext();
        // Character data is collected even between items; it is dropped below once the value turns
        // out to hold records.
        if (t == QXmlStreamReader::Characters) {
            v.text += r.text();
        } else if (t == QXmlStreamReader::StartElement) {
            if (v.records.size() >= kMaxRecords)
                bad("数组项过多");
            children = true;
            // Only the first item's xsi:type sets itemType; later items are not compared with it.
            if (v.itemType.isEmpty())
                v.itemType = localType(r.attributes());
            v.records.append(readRecord(r));
        } else if (t == QXmlStreamReader::EndElement) {
            break;
        } else if (t == QXmlStreamReader::Invalid) {
            throw WireError(QStringLiteral("消息不是有效的 XML：") + r.errorString());
        } else if (t == QXmlStreamReader::EndDocument || t == QXmlStreamReader::DTD
                   || t == QXmlStreamReader::EntityReference) {
            bad("消息格式错误");
        }
    }
    if (!href.isEmpty()) {
        if (!href.startsWith(QLatin1String("cid:")))
            bad("附件引用格式错误");
        // The id after "cid:" is percent-decoded and must equal a part's Content-ID without
        // angles; "cid:part1%40paike" finds "part1@paike".
        const QByteArray id = QByteArray::fromPercentEncoding(href.mid(4).toUtf8());
        const auto it = parts.constFind(id);
        if (it == parts.constEnd())
            bad("附件引用指向不存在的部分");
        v.kind = Value::Kind::Attachment;
        v.attachment = *it;
        v.text.clear();
    } else if (nil) {
        v.kind = Value::Kind::Attachment;
        v.text.clear();
    } else if (children) {
        v.kind = Value::Kind::Records;
        v.text.clear();
    }
    return v;
}

// Names are compared by local name only, so any namespace prefix on Envelope, Body, Fault or
// faultstring is accepted.
Decoded parseEnvelope(const QByteArray &xml, const QHash<QByteArray, QByteArray> &parts)
{
    QXmlStreamReader r(xml);
    // Prolog: only the declaration, comments and white space.
    for (;;) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement)
            break;
        if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
            bad("消息中不允许文档类型定义");
        if (t == QXmlStreamReader::Invalid || t == QXmlStreamReader::EndDocument)
            throw WireError(QStringLiteral("消息不是有效的 XML：") + r.errorString());
    }
    if (r.name() != QLatin1String("Envelope"))
        bad("消息不是 SOAP 信封");
    bool inBody = false;
    // Children before Body, such as a Header, are skipped whole.
    while (nextChild(r)) {
        if (r.name() == QLatin1String("Body")) {
            inBody = true;
            break;
        }
        r.skipCurrentElement();
    }
    // The first child of Body decides the outcome: a Fault, or else the operation or its response.
    // Later Body children are not read.
    if (!inBody || !nextChild(r))
        bad("SOAP 信封没有内容");

    Decoded d;
    if (r.name() == QLatin1String("Fault")) {
        QString text;
        // Only faultstring is kept, with any nested text. Other children are skipped, and a fault
        // without faultstring yields an empty string.
        while (nextChild(r)) {
            if (r.name() == QLatin1String("faultstring"))
                text = r.readElementText(QXmlStreamReader::IncludeChildElements);
            else
                r.skipCurrentElement();
        }
        d.fault = text;
    } else {
        Message m;
        m.operation = r.name().toString();
        while (nextChild(r)) {
            if (m.params.size() >= kMaxParams)
                bad("参数过多");
            Param p;
            p.name = r.name().toString();
            p.value = readValue(r, parts);
            m.params.append(std::move(p));
        }
        d.message = std::move(m);
    }
    if (r.hasError())
        throw WireError(QStringLiteral("消息不是有效的 XML：") + r.errorString());
    return d;
}

} // namespace

// The QString is kept next to the UTF-8 copy that std::runtime_error holds, so what() and text()
// carry the same message.
WireError::WireError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}

// Returns the first parameter with that name. The pointer points into params and stays valid only
// while params is left unchanged.
const Value *Message::find(const QString &name) const
{
    for (const Param &p : params)
        if (p.name == name)
            return &p.value;
    return nullptr;
}

void Message::addText(const QString &name, const QString &text)
{
    Value v;
    v.text = text;
    params.append({name, v});
}

void Message::addBool(const QString &name, bool b) { addText(name, boolText(b)); }

// nullopt makes encode write an xsi:nil element instead of an attachment part.
void Message::addAttachment(const QString &name, const std::optional<QByteArray> &bytes)
{
    Value v;
    v.kind = Value::Kind::Attachment;
    v.attachment = bytes;
    params.append({name, v});
}

// Builds the envelope in one pass. Attachment parameters with bytes are numbered in order from 1,
// so the first two become part1@paike and part2@paike, each referenced by a cid: href.
Body encode(const Message &message)
{
    QByteArray xml = envelopeStart();
    xml += "<ns1:" + message.operation.toUtf8() + " xmlns:ns1=\"" + kInterfaceNamespace + "\">";
    QList<Part> attachments;
    for (const Param &p : message.params) {
        const QByteArray name = p.name.toUtf8();
        switch (p.value.kind) {
        case Value::Kind::Text:
            xml += "<" + name + ">" + escaped(p.value.text) + "</" + name + ">";
            break;
        case Value::Kind::Attachment:
            if (p.value.attachment) {
                const QByteArray id = "part" + QByteArray::number(attachments.size() + 1) + "@paike";
                attachments.append({id, *p.value.attachment});
                xml += "<" + name + " href=\"cid:" + id + "\"/>";
            } else {
                xml += "<" + name + " xsi:nil=\"true\"/>";
            }
            break;
        case Value::Kind::Records:
            // An array parameter names its own type in the urn:System namespace and each item's
            // type in urn:srIntf; both prefixes are declared on the element itself.
            xml += "<" + name + " xsi:type=\"ns2:" + escaped(p.value.typeName, true)
                + "\" xmlns:ns2=\"urn:System\">";
            for (const Record &rec : p.value.records) {
                xml += "<item xsi:type=\"ns3:" + escaped(p.value.itemType, true) + "\" xmlns:ns3=\"urn:srIntf\">";
                for (const auto &[field, text] : rec)
                    xml += "<" + field.toUtf8() + ">" + escaped(text) + "</" + field.toUtf8() + ">";
                xml += "</item>";
            }
            xml += "</" + name + ">";
            break;
        }
    }
    xml += "</ns1:" + message.operation.toUtf8() + ">";
    xml += envelopeEnd();

    // Without attachments the plain envelope is the body. With them, the Content-Type's start
    // parameter names the root part and boundary carries the value multipartBody chose.
    if (attachments.isEmpty())
        return {QByteArrayLiteral("text/xml; charset=\"utf-8\""), xml};
    QByteArray boundary;
    QByteArray body = multipartBody(xml, attachments, boundary);
    return {"multipart/related; type=\"text/xml\"; start=\"<" + QByteArray(kRootContentId) + ">\"; boundary=\""
                + boundary + "\"",
            body};
}

// Writes a SOAP 1.1 fault with only faultcode and faultstring, always as plain text/xml.
Body encodeFault(const QString &faultString, const QString &faultCode)
{
    QByteArray xml = envelopeStart();
    xml += "<SOAP-ENV:Fault><faultcode>" + escaped(faultCode) + "</faultcode><faultstring>" + escaped(faultString)
        + "</faultstring></SOAP-ENV:Fault>";
    xml += envelopeEnd();
    return {QByteArrayLiteral("text/xml; charset=\"utf-8\""), xml};
}

// The media type picks the reader. multipart/related goes through splitMultipart; text/xml,
// application/soap+xml or an absent type go straight to parseEnvelope with no parts; anything else
// throws.
Decoded decode(const QByteArray &contentType, const QByteArray &body)
{
    const ContentType ct = parseContentType(contentType);
    if (ct.media == "multipart/related") {
        const MimeResult mime = splitMultipart(ct, body);
        return parseEnvelope(mime.root, mime.parts);
    }
    if (!ct.media.isEmpty() && ct.media != "text/xml" && ct.media != "application/soap+xml")
        throw WireError(QStringLiteral("不支持的消息类型：") + QString::fromLatin1(ct.media));
    return parseEnvelope(body, {});
}

QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// Surrounding whitespace is trimmed first. The comparisons are case-sensitive, so "True" gives
// nullopt.
std::optional<bool> parseBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("true") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// Writes the wall time at t's own offset, which offsetFromUtc gives in seconds. An offset of 28800
// gives 480 minutes and "+08:00"; -12600 gives 210 minutes and "-03:30".
QString dateTimeText(const QDateTime &t)
{
    const int offset = t.offsetFromUtc();
    const QDateTime local = t.toOffsetFromUtc(offset);
    const int minutes = qAbs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + (offset < 0 ? u'-' : u'+')
        + QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

std::optional<QDateTime> parseDateTime(const QString &text)
{
    // Anything Qt's ISO reader rejects, including empty text, gives nullopt.
    QDateTime t = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

// "LoadInst" gives "urn:srIntf-ISr#LoadInst" wrapped in double quotes, the quotes being part of
// the header value.
QByteArray soapAction(const QString &operation)
{
    return "\"" + QByteArray(kInterfaceNamespace) + "#" + operation.toUtf8() + "\"";
}

// Reverses soapAction. One pair of surrounding quotes is optional, and the namespace plus '#' must
// lead: "urn:srIntf-ISr#LoadInst" gives "LoadInst", and any other header gives an empty string.
QString operationFromSoapAction(const QByteArray &header)
{
    QByteArray v = header.trimmed();
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
        v = v.mid(1, v.size() - 2);
    const QByteArray prefix = QByteArray(kInterfaceNamespace) + "#";
    if (!v.startsWith(prefix))
        return {};
    return QString::fromUtf8(v.mid(prefix.size()));
}

} // namespace pk::soap
