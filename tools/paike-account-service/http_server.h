#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>
#include <functional>
#include <QList>
#include <memory>

class QTcpSocket;

namespace pk::account {

struct HttpRequest {
    QByteArray method;
    QByteArray target;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    QHostAddress peer; // from the connection, never from the request
};

struct HttpResponse {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    // When positive the request is not answered yet: the handler is called
    // with it again after this many milliseconds, on a timer, while other
    // connections are served.
    int retryInMs = 0;
};

// A small HTTP/1.1 server for clients that may be hostile: Content-Length
// bodies only, keep-alive, and every request bounded in time from its first
// byte, in size before its body is read, and in the bytes all connections
// may hold at once. When every slot is taken, idle and stalled connections
// make room for new ones.
class HttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;

    struct Limits {
        qsizetype maxHeaderBytes = 64 * 1024;
        // One request's body: the largest archive the system reads plus its envelope.
        qint64 maxBodyBytes = (qint64(64) << 20) + (qint64(1) << 20);
        // Bodies being received or held and answers not yet sent, over all
        // connections; a body that would pass it is refused before it is
        // read. Bodies up to maxHeaderBytes are outside it, so that small
        // calls go through while large ones fill it.
        qint64 maxBufferedBytes = qint64(256) << 20;
        int maxConnections = 64;
        // From a request's first byte to the end of its header.
        int headerMs = 10000;
        // A body, and an answer, must move at least this fast, after a grace time.
        qint64 minBytesPerSecond = 256 * 1024;
        int graceMs = 10000;
        // Between requests on a connection kept alive.
        int idleMs = 60000;
        // A connection that has moved no byte for this long may be closed
        // to make room for a new one.
        int stalledMs = 1000;
    };

    HttpServer(Handler handler, Limits limits);
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    bool listen(const QHostAddress &address, quint16 port);
    quint16 port() const;
    QString errorString() const;

private:
    struct Connection;
    class Listener;

    void takeWaiting();
    bool makeRoom();
    void open(QTcpSocket *socket);
    void drop(Connection *c);
    void readFrom(Connection *c);
    bool readHead(Connection *c);
    void answer(Connection *c);
    void refuse(Connection *c, int status);
    void send(Connection *c, const HttpResponse &r, bool keepAlive);
    void queue(Connection *c, const QByteArray &bytes);
    void release(Connection *c);
    qint64 timeAtMinimumRate(qint64 bytes) const;

    Handler m_handler;
    Limits m_limits;
    std::unique_ptr<Listener> m_listener;
    QList<Connection *> m_connections;
    // Bytes of the shared bound: bodies reserved from their announced length,
    // and answers not yet written.
    qint64 m_reserved = 0;
    qint64 m_unsent = 0;
    QTimer m_retryTake;
};

} // namespace pk::account
