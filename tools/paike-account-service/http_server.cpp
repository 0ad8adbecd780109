#include "http_server.h"

#include "core/numeric.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <limits>

namespace pk::account {

namespace {

// What one socket may hold unread: the rest waits in the kernel, so a peer
// that sends faster than it is read is slowed by TCP instead of filling memory.
constexpr qint64 kSocketReadBuffer = 256 * 1024;
constexpr int kMaxWaitingConnections = 16;
constexpr int kTakeRetryMs = 250;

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
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

// Sockets get their read bound before they read a byte, also while they wait
// for a free slot.
class HttpServer::Listener : public QTcpServer {
protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setReadBufferSize(kSocketReadBuffer);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        addPendingConnection(socket);
    }
};

// One connection; owns its socket. Deleted later, so that a signal of its own
// may drop it.
struct HttpServer::Connection : QObject {
    enum class State { Idle, Head, Body, Held, Closing };

    QTcpSocket *socket = nullptr;
    State state = State::Idle;
    bool dropped = false;
    QByteArray pending; // read, not yet part of a request
    HttpRequest request;
    qint64 bodyLength = 0;
    qint64 reserved = 0;
    qint64 unsent = 0;
    bool keepAlive = true;
    QElapsedTimer sinceProgress;
    QTimer deadline;     // of the request, or of the wait for one
    QTimer sendDeadline; // of the answers not yet written
    QTimer retry;        // of a held request
};

HttpServer::HttpServer(Handler handler, Limits limits)
    : m_handler(std::move(handler)), m_limits(limits), m_listener(std::make_unique<Listener>())
{
    m_listener->setMaxPendingConnections(kMaxWaitingConnections);
    QObject::connect(m_listener.get(), &QTcpServer::newConnection, [this] { takeWaiting(); });
    m_retryTake.setSingleShot(true);
    QObject::connect(&m_retryTake, &QTimer::timeout, [this] { takeWaiting(); });
}

HttpServer::~HttpServer()
{
    for (Connection *c : std::as_const(m_connections)) {
        QObject::disconnect(c->socket, nullptr, c, nullptr);
        delete c;
    }
}

bool HttpServer::listen(const QHostAddress &address, quint16 port) { return m_listener->listen(address, port); }
quint16 HttpServer::port() const { return m_listener->serverPort(); }
QString HttpServer::errorString() const { return m_listener->errorString(); }

qint64 HttpServer::timeAtMinimumRate(qint64 bytes) const
{
    const qint64 ms = m_limits.graceMs + bytes / qMax<qint64>(1, m_limits.minBytesPerSecond) * 1000;
    return qMin<qint64>(ms, std::numeric_limits<int>::max());
}

// New connections wait in the listener until a slot is free; when none is,
// an idle or stalled one is closed for them.
void HttpServer::takeWaiting()
{
    while (m_listener->hasPendingConnections()) {
        if (m_connections.size() >= m_limits.maxConnections && !makeRoom()) {
            if (!m_retryTake.isActive())
                m_retryTake.start(kTakeRetryMs);
            return;
        }
        if (QTcpSocket *socket = m_listener->nextPendingConnection())
            open(socket);
    }
}

bool HttpServer::makeRoom()
{
    Connection *victim = nullptr;
    int victimRank = 0;
    for (Connection *c : std::as_const(m_connections)) {
        // Waiting for a next request beats having moved nothing for a while;
        // a connection that is moving bytes is left alone.
        int rank = 0;
        if (c->state == Connection::State::Idle && c->unsent == 0)
            rank = 2;
        else if (c->sinceProgress.elapsed() >= m_limits.stalledMs)
            rank = 1;
        if (rank == 0)
            continue;
        if (!victim || rank > victimRank
            || (rank == victimRank && c->sinceProgress.elapsed() > victim->sinceProgress.elapsed())) {
            victim = c;
            victimRank = rank;
        }
    }
    if (!victim)
        return false;
    drop(victim);
    return true;
}

void HttpServer::open(QTcpSocket *socket)
{
    auto *c = new Connection;
    socket->setParent(c);
    c->socket = socket;
    c->sinceProgress.start();
    for (QTimer *t : {&c->deadline, &c->sendDeadline, &c->retry})
        t->setSingleShot(true);
    m_connections.append(c);

    const auto close = [this, c] {
        drop(c);
        takeWaiting();
    };
    QObject::connect(socket, &QTcpSocket::readyRead, c, [this, c] {
        c->sinceProgress.restart();
        readFrom(c);
    });
    QObject::connect(socket, &QTcpSocket::bytesWritten, c, [this, c](qint64 n) {
        c->sinceProgress.restart();
        n = qMin(n, c->unsent);
        c->unsent -= n;
        m_unsent -= n;
        if (c->unsent == 0) {
            c->sendDeadline.stop();
            // Idle time counts from the end of the last answer.
            if (c->state == Connection::State::Idle)
                c->deadline.start(m_limits.idleMs);
        }
    });
    QObject::connect(socket, &QTcpSocket::disconnected, c, close);
    QObject::connect(&c->deadline, &QTimer::timeout, c, close);
    QObject::connect(&c->sendDeadline, &QTimer::timeout, c, close);
    QObject::connect(&c->retry, &QTimer::timeout, c, [this, c] {
        answer(c);
        if (!c->dropped && c->state == Connection::State::Idle)
            readFrom(c);
    });

    // A first request is due as soon as a later one would be.
    c->deadline.start(m_limits.headerMs);
    if (socket->state() != QAbstractSocket::ConnectedState) {
        drop(c);
        return;
    }
    if (socket->bytesAvailable() > 0)
        readFrom(c);
}

void HttpServer::drop(Connection *c)
{
    if (c->dropped)
        return;
    c->dropped = true;
    m_connections.removeOne(c);
    release(c);
    m_unsent -= c->unsent;
    c->unsent = 0;
    QObject::disconnect(c->socket, nullptr, c, nullptr);
    for (QTimer *t : {&c->deadline, &c->sendDeadline, &c->retry})
        t->stop();
    c->socket->abort();
    c->deleteLater();
}

void HttpServer::release(Connection *c)
{
    m_reserved -= c->reserved;
    c->reserved = 0;
}

void HttpServer::readFrom(Connection *c)
{
    for (;;) {
        if (c->dropped)
            return;
        switch (c->state) {
        case Connection::State::Closing:
            c->socket->readAll();
            return;
        case Connection::State::Held:
            // What comes meanwhile waits in the socket.
            return;
        case Connection::State::Idle:
        case Connection::State::Head:
            if (!readHead(c))
                return;
            break;
        case Connection::State::Body: {
            const qint64 need = c->bodyLength - c->request.body.size();
            if (need > 0)
                c->request.body += c->socket->read(need);
            if (c->request.body.size() < c->bodyLength)
                return;
            answer(c);
            if (c->state != Connection::State::Idle)
                return;
            break; // a next request may be waiting behind this one
        }
        }
    }
}

// Takes one request head from what has arrived; true when its body is next.
bool HttpServer::readHead(Connection *c)
{
    const qint64 room = m_limits.maxHeaderBytes + 4 - c->pending.size();
    if (room > 0 && c->socket->bytesAvailable() > 0)
        c->pending += c->socket->read(room);
    if (c->pending.isEmpty())
        return false;
    if (c->state == Connection::State::Idle) {
        // The request's time runs from its first byte and is not renewed by
        // later ones.
        c->state = Connection::State::Head;
        c->deadline.start(m_limits.headerMs);
    }
    const qsizetype end = c->pending.indexOf("\r\n\r\n");
    if (end < 0) {
        if (c->pending.size() >= m_limits.maxHeaderBytes + 4)
            refuse(c, 431);
        return false;
    }
    if (end > m_limits.maxHeaderBytes) {
        refuse(c, 431);
        return false;
    }

    const QList<QByteArray> lines = c->pending.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    if (first.size() != 3 || !first[2].startsWith("HTTP/1.")) {
        refuse(c, 400);
        return false;
    }
    HttpRequest req;
    req.method = first[0];
    req.target = first[1];
    req.peer = c->socket->peerAddress();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            refuse(c, 400);
            return false;
        }
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (req.headers.contains(name) && name == "content-length" && req.headers.value(name) != value) {
            refuse(c, 400);
            return false;
        }
        req.headers.insert(name, value);
    }
    if (req.headers.contains("transfer-encoding")) {
        refuse(c, 501);
        return false;
    }
    long long length = 0;
    if (req.headers.contains("content-length")) {
        if (!parseDecimal(QString::fromLatin1(req.headers.value("content-length")), 0,
                          std::numeric_limits<long long>::max(), length)) {
            refuse(c, 400);
            return false;
        }
    } else if (req.method == "POST") {
        refuse(c, 411);
        return false;
    }
    // Both refused from the announced length, before a byte of the body is read.
    if (length > m_limits.maxBodyBytes) {
        refuse(c, 413);
        return false;
    }
    if (length > m_limits.maxHeaderBytes && m_reserved + m_unsent + length > m_limits.maxBufferedBytes) {
        refuse(c, 503);
        return false;
    }
    const QByteArray connection = req.headers.value("connection").toLower();
    c->keepAlive = first[2] == "HTTP/1.1" ? connection != "close" : connection == "keep-alive";

    if (length > m_limits.maxHeaderBytes) {
        c->reserved = length;
        m_reserved += length;
    }
    c->bodyLength = length;
    const qsizetype start = end + 4;
    const qsizetype early = qMin<qsizetype>(qsizetype(length), c->pending.size() - start);
    req.body.reserve(qsizetype(length));
    req.body.append(c->pending.constData() + start, early);
    c->pending.remove(0, start + early);
    c->request = std::move(req);
    c->state = Connection::State::Body;
    c->deadline.start(int(timeAtMinimumRate(length)));
    if (c->request.body.size() < length && c->request.headers.value("expect").toLower() == "100-continue")
        queue(c, "HTTP/1.1 100 Continue\r\n\r\n");
    return true;
}

void HttpServer::answer(Connection *c)
{
    HttpResponse r;
    if (m_unsent >= m_limits.maxBufferedBytes) {
        // Answers nobody reads yet hold the bound already.
        r.status = 503;
    } else {
        try {
            r = m_handler(c->request);
        } catch (...) {
            r = HttpResponse{500, {}, {}, 0};
        }
    }
    if (r.retryInMs > 0) {
        c->state = Connection::State::Held;
        c->deadline.stop();
        c->retry.start(r.retryInMs);
        return;
    }
    release(c);
    c->request = HttpRequest();
    c->bodyLength = 0;
    const bool keepAlive = c->keepAlive && r.status != 503;
    send(c, r, keepAlive);
    if (c->dropped)
        return;
    // While the answer is being sent its own deadline runs.
    c->state = keepAlive ? Connection::State::Idle : Connection::State::Closing;
    if (keepAlive && c->unsent == 0)
        c->deadline.start(m_limits.idleMs);
    else
        c->deadline.stop();
}

void HttpServer::refuse(Connection *c, int status)
{
    release(c);
    c->request = HttpRequest();
    c->bodyLength = 0;
    c->pending.clear();
    c->state = Connection::State::Closing;
    c->deadline.stop(); // the refusal's send deadline bounds the rest
    HttpResponse r;
    r.status = status;
    send(c, r, false);
}

void HttpServer::send(Connection *c, const HttpResponse &r, bool keepAlive)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " " + reason(r.status) + "\r\n";
    if (!r.contentType.isEmpty())
        head += "Content-Type: " + r.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    queue(c, head);
    queue(c, r.body);
    if (!keepAlive)
        c->socket->disconnectFromHost();
}

void HttpServer::queue(Connection *c, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    c->unsent += bytes.size();
    m_unsent += bytes.size();
    // The answer's time is fixed when it is queued, not renewed by progress.
    c->sendDeadline.start(int(timeAtMinimumRate(c->unsent)));
    c->socket->write(bytes);
}

} // namespace pk::account
