/*
 * Shared helpers for the xls tests: fixture builds a path under the test directory fixed at build
 * time, readAll and writeAll move whole files while recording open or write failures in the test,
 * and xlrdDump runs python3 on a dump script and parses its standard output as one JSON object,
 * giving an independent reader's view of a file.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace xlstest {

inline QString fixture(const char *name)
{
    return QStringLiteral(PAIKE_XLS_TEST_DIR "/fixtures/") + QString::fromUtf8(name);
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

inline void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// What python3-xlrd (an independent reader) sees in the file.
inline QJsonObject xlrdDump(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(PAIKE_XLS_TEST_DIR "/xlrd_dump.py"), path});
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString()
                               << "(python3-xlrd comes with scripts/setup)";
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace xlstest
