#include "http_server.h"

#include "core/numeric.h"

#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace pk::account {

namespace {

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    default: return "Status";
    }
}

void writeResponse(QTcpSocket *socket, const HttpResponse &r, bool keepAlive)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " " + reason(r.status) + "\r\n";
    if (!r.contentType.isEmpty())
        head += "Content-Type: " + r.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    socket->write(head);
    socket->write(r.body);
    if (!keepAlive)
        socket->disconnectFromHost();
}

// The state of one connection between requests.
struct Connection {
    QByteArray buffer;
    bool inBody = false;
    qint64 bodyLength = 0;
    bool keepAlive = true;
    HttpRequest request;
    bool closing = false;
};

} // namespace

HttpServer::HttpServer(Handler handler, Limits limits) : m_handler(std::move(handler)), m_limits(limits)
{
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
}

bool HttpServer::listen(const QHostAddress &address, quint16 port) { return m_server.listen(address, port); }

void HttpServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        if (m_open >= m_limits.maxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_open;
        auto conn = std::make_shared<Connection>();
        auto *idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->start(m_limits.idleMs);
        QObject::connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            --m_open;
            socket->deleteLater();
        });

        const auto fail = [socket, conn](int status) {
            HttpResponse r;
            r.status = status;
            conn->closing = true;
            writeResponse(socket, r, false);
        };

        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, conn, idle, fail] {
            if (conn->closing) {
                socket->readAll();
                return;
            }
            idle->start(m_limits.idleMs);
            conn->buffer += socket->readAll();
            // Several requests may have arrived at once; each pass takes one.
            for (;;) {
                if (!conn->inBody) {
                    const qsizetype end = conn->buffer.indexOf("\r\n\r\n");
                    if (end < 0) {
                        if (conn->buffer.size() > m_limits.maxHeaderBytes)
                            fail(431);
                        return;
                    }
                    if (end > m_limits.maxHeaderBytes)
                        return fail(431);
                    const QList<QByteArray> lines = conn->buffer.left(end).split('\n');
                    conn->buffer.remove(0, end + 4);
                    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                    if (first.size() != 3 || !first[2].startsWith("HTTP/1."))
                        return fail(400);
                    HttpRequest req;
                    req.method = first[0];
                    req.target = first[1];
                    req.peer = socket->peerAddress();
                    for (qsizetype i = 1; i < lines.size(); ++i) {
                        const QByteArray line = lines[i].trimmed();
                        const qsizetype colon = line.indexOf(':');
                        if (colon <= 0)
                            return fail(400);
                        const QByteArray name = line.left(colon).trimmed().toLower();
                        const QByteArray value = line.mid(colon + 1).trimmed();
                        if (req.headers.contains(name) && name == "content-length" && req.headers.value(name) != value)
                            return fail(400);
                        req.headers.insert(name, value);
                    }
                    if (req.headers.contains("transfer-encoding"))
                        return fail(501);
                    long long length = 0;
                    if (req.headers.contains("content-length")) {
                        if (!parseDecimal(QString::fromLatin1(req.headers.value("content-length")), 0,
                                          std::numeric_limits<long long>::max(), length))
                            return fail(400);
                        if (length > m_limits.maxBodyBytes)
                            return fail(413);
                    } else if (req.method == "POST") {
                        return fail(411);
                    }
                    const QByteArray connection = req.headers.value("connection").toLower();
                    conn->keepAlive = first[2] == "HTTP/1.1" ? connection != "close" : connection == "keep-alive";
                    if (req.headers.value("expect").toLower() == "100-continue")
                        socket->write("HTTP/1.1 100 Continue\r\n\r\n");
                    conn->request = std::move(req);
                    conn->bodyLength = length;
                    conn->inBody = true;
                }
                if (conn->buffer.size() < conn->bodyLength)
                    return;
                conn->request.body = conn->buffer.left(qsizetype(conn->bodyLength));
                conn->buffer.remove(0, qsizetype(conn->bodyLength));
                conn->inBody = false;
                const HttpResponse response = m_handler(conn->request);
                conn->request = HttpRequest();
                writeResponse(socket, response, conn->keepAlive);
                if (!conn->keepAlive) {
                    conn->closing = true;
                    return;
                }
            }
        });
    }
}

} // namespace pk::account
