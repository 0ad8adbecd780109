#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// The local account service as a separate process on a free loopback port,
// with its own database in a temporary folder.
class LocalService {
public:
    // prepare, when given, runs on the database's path before the service starts.
    explicit LocalService(const QStringList &extraArgs = {},
                          const std::function<void(const QString &db)> &prepare = {})
    {
        m_db = m_dir.filePath(QStringLiteral("accounts.db"));
        if (prepare)
            prepare(m_db);
        m_process.setProgram(QStringLiteral(PAIKE_ACCOUNT_SERVICE));
        m_process.setArguments(QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                           QStringLiteral("--db"), m_db}
                               + extraArgs);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return;
        while (!m_process.canReadLine() && m_process.state() == QProcess::Running)
            if (!m_process.waitForReadyRead(10000))
                break;
        const QByteArray line = m_process.readLine().trimmed();
        const QByteArray prefix = "listening on 127.0.0.1:";
        if (line.startsWith(prefix))
            m_port = line.mid(prefix.size()).toUShort();
    }

    ~LocalService()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    quint16 port() const { return m_port; }
    qint64 processId() const { return m_process.processId(); }
    QString baseAddress() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    QString db() const { return m_db; }
    QString dir() const { return m_dir.path(); }

    // Runs the service's --add-user on the same database, the password on
    // standard input; payload is the JSON text written to a file first
    // (empty: the default payload).
    bool addUser(const QString &code, const QString &password, const QByteArray &payloadJson = {}) const
    {
        QStringList args{QStringLiteral("--db"), m_db, QStringLiteral("--add-user"), code};
        if (!payloadJson.isEmpty()) {
            const QString file = m_dir.filePath(QStringLiteral("payload-") + code + QStringLiteral(".json"));
            QFile f(file);
            if (!f.open(QIODevice::WriteOnly) || f.write(payloadJson) != payloadJson.size())
                return false;
            f.close();
            args << QStringLiteral("--payload") << file;
        }
        QProcess p;
        p.start(QStringLiteral(PAIKE_ACCOUNT_SERVICE), args);
        p.write(password.toUtf8() + '\n');
        p.closeWriteChannel();
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private:
    QTemporaryDir m_dir;
    QString m_db;
    QProcess m_process;
    quint16 m_port = 0;
};
