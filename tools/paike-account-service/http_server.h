#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <functional>

namespace pk::account {

struct HttpRequest {
    QByteArray method;
    QByteArray target;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    QHostAddress peer;
};

struct HttpResponse {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
};

// A small HTTP/1.1 server: Content-Length bodies only, keep-alive, every
// header block, body, connection count and idle time bounded.
class HttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;

    struct Limits {
        qsizetype maxHeaderBytes = 64 * 1024;
        qint64 maxBodyBytes = 128LL << 20;
        int maxConnections = 64;
        int idleMs = 120000;
    };

    HttpServer(Handler handler, Limits limits);
    bool listen(const QHostAddress &address, quint16 port);
    quint16 port() const { return m_server.serverPort(); }
    QString errorString() const { return m_server.errorString(); }

private:
    void accept();

    Handler m_handler;
    Limits m_limits;
    QTcpServer m_server;
    int m_open = 0;
};

} // namespace pk::account
