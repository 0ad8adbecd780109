#pragma once

// What the shell's window tests share: a small task, a recording notifier,
// an HTTP server answering canned SOAP calls and files, and a way to act on
// the next modal dialog.

#include "app/soap_wire.h"
#include "core/current_task.h"
#include "core/notifier.h"
#include "core/signin.h"
#include "model/inst.h"

#include "../../model/task_fixture.h"

#include <QApplication>
#include <QEventLoop>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

namespace pktest {

// A task object with a calendar of `days` days (the last ones rest days when
// restDays > 0), a few classes, teachers and rooms by name.
inline QJsonObject smallTaskObject(int days = 5, int restDays = 0)
{
    QList<QPair<int, int>> rest;
    for (int d = days - restDays; d < days; ++d)
        for (int h = 0; h < 7; ++h)
            rest.append({d, h});
    return taskObject(calenObject(1, days, 0, 4, 3, 0, rest));
}

// A task read as the program reads an archive; it is the current task.
inline std::unique_ptr<pk::TInst> makeTask(const QString &name, QChar place = u'地', bool living = true,
                                           const QJsonObject &json = smallTaskObject())
{
    return pk::TInst::CreateFromJosn正式(json, place, QStringLiteral("20240101000000"), name, living);
}

// The texts of the recorded messages, in order.
inline QStringList texts(const pk::RecordingNotifier &n)
{
    QStringList out;
    for (const auto &m : n.messages)
        out.append(m.text);
    return out;
}

// Runs `act` on the next modal dialog of type T once it is shown; polls the
// event loop that the dialog's exec() runs (and any loop before it). The
// returned poller may be deleted to stop waiting.
template <class T>
QPointer<QTimer> whenModal(std::function<void(T *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, tries] {
        // A dialog that never comes must not leave the timer running for ever.
        if (++*tries > 4000) {
            timer->deleteLater();
            return;
        }
        auto *w = dynamic_cast<T *>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(w);
    });
    timer->start();
    return timer;
}

// Runs the event loop until done() holds or maxMs have passed; the answer
// is done() at the end. For things that happen in the background, such as a
// request that leaves without the caller waiting.
inline bool waitUntil(const std::function<bool()> &done, int maxMs = 20000)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(maxMs, &loop, &QEventLoop::quit);
    poll.start(5);
    if (!done())
        loop.exec();
    return done();
}

// A loopback HTTP server: each request goes to `handler`; answers close the
// connection. SOAP requests are decoded so that tests can answer by
// operation and see which operations came, in order.
class FakeHttpServer {
public:
    struct Response {
        int status = 200;
        QByteArray contentType = "application/octet-stream";
        QByteArray body;
    };
    using Handler = std::function<Response(const QString &path, const QByteArray &body)>;
    using SoapHandler = std::function<pk::soap::Message(const pk::soap::Message &request)>;

    FakeHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                serve(s);
        });
    }

    QString baseAddress() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    QUrl url(const QString &path) const { return QUrl(baseAddress() + path); }

    // Files by path.
    QHash<QString, Response> files;
    // SOAP operations by name; an unknown one is answered with a fault.
    QHash<QString, SoapHandler> soap;
    // The SOAP operations received, in order.
    QStringList operations;
    QList<pk::soap::Message> requests;

private:
    void serve(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            qsizetype length = 0;
            QByteArray contentType;
            for (const QByteArray &line : lines.mid(1)) {
                const QByteArray l = line.trimmed();
                const qsizetype colon = l.indexOf(':');
                const QByteArray key = l.left(colon).trimmed().toLower();
                const QByteArray value = l.mid(colon + 1).trimmed();
                if (key == "content-length")
                    length = value.toLongLong();
                else if (key == "content-type")
                    contentType = value;
            }
            if (buffer->size() < end + 4 + length)
                return;
            const QByteArray body = buffer->mid(end + 4, length);
            const QString path = QString::fromUtf8(lines.first().split(' ').value(1));
            Response r = answer(path, contentType, body);
            QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\nContent-Type: " + r.contentType
                + "\r\nContent-Length: " + QByteArray::number(r.body.size()) + "\r\nConnection: close\r\n\r\n" + r.body;
            socket->write(out);
            socket->disconnectFromHost();
            buffer->clear();
        });
    }

    Response answer(const QString &path, const QByteArray &contentType, const QByteArray &body)
    {
        if (path == QLatin1String(pk::soap::kEndpointPath)) {
            const pk::soap::Decoded decoded = pk::soap::decode(contentType, body);
            const pk::soap::Message &request = *decoded.message;
            operations.append(request.operation);
            requests.append(request);
            const auto handler = soap.constFind(request.operation);
            const pk::soap::Body b = handler == soap.cend() ? pk::soap::encodeFault(QStringLiteral("no such call"))
                                                            : pk::soap::encode((*handler)(request));
            return {handler == soap.cend() ? 500 : 200, b.contentType, b.bytes};
        }
        const auto file = files.constFind(path);
        return file == files.cend() ? Response{404, "text/plain", "missing"} : *file;
    }

    QTcpServer m_server;
};

// A SOAP response for request with text parameters and a Boolean result.
inline pk::soap::Message soapAnswer(const pk::soap::Message &request,
                                    std::initializer_list<std::pair<const char *, QString>> texts,
                                    std::optional<bool> result = std::nullopt)
{
    pk::soap::Message r;
    r.operation = request.operation + QStringLiteral("Response");
    for (const auto &[name, text] : texts)
        r.addText(QString::fromLatin1(name), text);
    if (result)
        r.addBool(QStringLiteral("return"), *result);
    return r;
}

// Whether the text of a list row was cut: its rightmost ink is no taller
// than an ellipsis (names of 田, whose right edge has ink from top to
// bottom, end in a tall stroke when whole). The background is the row's
// colour at its top right.
inline bool EndsInEllipsis(const QImage &picture, const QRect &row)
{
    const QColor ground(picture.pixel(row.right() - 1, row.top()));
    const auto ink = [&](int x, int y) {
        const QColor c(picture.pixel(x, y));
        return qAbs(c.red() - ground.red()) + qAbs(c.green() - ground.green()) + qAbs(c.blue() - ground.blue()) > 150;
    };
    int right = -1;
    for (int x = row.right(); x > row.left() + 24 && right < 0; --x)
        for (int y = row.top(); y <= row.bottom(); ++y)
            if (ink(x, y)) {
                right = x;
                break;
            }
    if (right < 0)
        return false;
    int top = row.bottom(), bottom = row.top();
    for (int x = right - 3; x <= right; ++x)
        for (int y = row.top(); y <= row.bottom(); ++y)
            if (ink(x, y)) {
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    return bottom - top <= 3;
}

} // namespace pktest
