#pragma once

#include "app/soap_wire.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <memory>

// Raw HTTP to the local account service, for what the service client never
// sends: stalled and oversized requests, calls from other loopback addresses,
// several calls in flight at once.
namespace rawhttp {

// Runs the event loop until done() holds or the time is up; answers done().
// Sleeps between events: the tick only makes sure the time is looked at.
inline bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QTimer tick;
    tick.start(20);
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// A POST of the operation to the service's endpoint, as the client frames it.
inline QByteArray soapPost(const pk::soap::Message &m)
{
    const pk::soap::Body body = pk::soap::encode(m);
    return QByteArray(QByteArray("POST ") + pk::soap::kEndpointPath + " HTTP/1.1\r\nHost: 127.0.0.1\r\n")
        + "Content-Type: " + body.contentType + "\r\nSOAPAction: " + pk::soap::soapAction(m.operation)
        + "\r\nContent-Length: " + QByteArray::number(body.bytes.size()) + "\r\n\r\n" + body.bytes;
}

inline pk::soap::Message login(const QString &user, const QString &password, const QString &client)
{
    pk::soap::Message m;
    m.operation = QStringLiteral("Login");
    m.addText(QStringLiteral("BrandRestricted"), QString());
    m.addText(QStringLiteral("UserCode"), user);
    m.addText(QStringLiteral("password"), password);
    m.addText(QStringLiteral("ClientIPCity"), client);
    return m;
}

inline pk::soap::Message queryInstInfos(const QString &user, const QString &password)
{
    pk::soap::Message m;
    m.operation = QStringLiteral("QueryInstInfos");
    m.addText(QStringLiteral("UserCode"), user);
    m.addText(QStringLiteral("Password"), password);
    m.addText(QStringLiteral("ClientIPCity"), QStringLiteral("127.0.0.1"));
    return m;
}

// One connection from a chosen loopback address, driven by the event loop;
// it keeps what comes back until a whole answer (interim 100 answers
// aside) has arrived or the service closes.
class Connection {
public:
    explicit Connection(quint16 port, const QString &from = QStringLiteral("127.0.0.1"))
        : m_socket(std::make_unique<QTcpSocket>())
    {
        m_socket->bind(QHostAddress(from), 0);
        QObject::connect(m_socket.get(), &QTcpSocket::readyRead, [this] { received += m_socket->readAll(); });
        QObject::connect(m_socket.get(), &QTcpSocket::disconnected, [this] { closed = true; });
        QObject::connect(m_socket.get(), &QTcpSocket::errorOccurred, [this] { closed = true; });
        m_socket->connectToHost(QHostAddress::LocalHost, port);
    }

    // Queued; written as soon as the connection is up.
    void send(const QByteArray &bytes) { m_socket->write(bytes); }
    // Writes and waits until the bytes have left, for large bodies.
    bool sendAll(const QByteArray &bytes)
    {
        m_socket->write(bytes);
        return waitUntil([this] { return closed || m_socket->bytesToWrite() == 0; }, 30000) && !closed;
    }
    bool connected() const { return m_socket->state() == QAbstractSocket::ConnectedState; }

    // The final answer's head and body once they are whole.
    bool answered() const { return finalAnswer().has_value(); }
    bool finished() const { return closed || answered(); }
    int status() const
    {
        const auto a = finalAnswer();
        return a ? a->first.mid(9, 3).toInt() : 0;
    }
    // Whether the status line of a 100 answer came first.
    bool continued() const { return received.startsWith("HTTP/1.1 100 "); }
    // The decoded SOAP answer; nullopt when it is not one.
    std::optional<pk::soap::Decoded> soap() const
    {
        const auto a = finalAnswer();
        if (!a)
            return std::nullopt;
        try {
            return pk::soap::decode(header(a->first, "content-type"), a->second);
        } catch (const pk::soap::WireError &) {
            return std::nullopt;
        }
    }

    QByteArray received;
    bool closed = false;

private:
    static QByteArray header(const QByteArray &head, const QByteArray &name)
    {
        for (const QByteArray &line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }

    std::optional<std::pair<QByteArray, QByteArray>> finalAnswer() const
    {
        qsizetype at = 0;
        for (;;) {
            const qsizetype end = received.indexOf("\r\n\r\n", at);
            if (end < 0)
                return std::nullopt;
            const QByteArray head = received.mid(at, end - at);
            if (head.startsWith("HTTP/1.1 100 ")) {
                at = end + 4;
                continue;
            }
            const qsizetype length = header(head, "content-length").toLongLong();
            if (received.size() < end + 4 + length)
                return std::nullopt;
            return std::make_pair(head, received.mid(end + 4, length));
        }
    }

    std::unique_ptr<QTcpSocket> m_socket;
};

// A Login answer: true for an accepted sign-in (an attachment came back).
inline bool signedIn(const Connection &c)
{
    const auto d = c.soap();
    if (!d || !d->message)
        return false;
    const pk::soap::Value *v = d->message->find(QStringLiteral("return"));
    return v && v->attachment.has_value();
}

} // namespace rawhttp
