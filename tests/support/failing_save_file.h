#pragma once

// A save file that fails where a real disk can: it refuses to open, it takes
// n bytes and then finds the disk full, or it takes every byte and the commit
// fails (the last flush or the rename). Before it fails it is a real
// QSaveFile, so a test sees what a failed save leaves in the folder.

#include "core/save_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace pktest {

enum class FailAt { Open, Write, Commit };

struct SaveFailure {
    FailAt at = FailAt::Write;
    qint64 bytes = 0; // for Write: how many bytes reach the disk first

    friend std::ostream &operator<<(std::ostream &os, const SaveFailure &f)
    {
        switch (f.at) {
        case FailAt::Open:
            return os << "at open";
        case FailAt::Write:
            return os << "after " << f.bytes << " bytes";
        case FailAt::Commit:
            return os << "at commit";
        }
        return os;
    }
};

// The failure points every kind of save is tried at.
inline const SaveFailure kSaveFailures[] = {
    {FailAt::Open}, {FailAt::Write, 0}, {FailAt::Write, 1}, {FailAt::Write, 100}, {FailAt::Commit},
};

// Test names for the table above: Open, Write0, Write1, Write100, Commit.
inline std::string saveFailureName(const testing::TestParamInfo<SaveFailure> &info)
{
    switch (info.param.at) {
    case FailAt::Open:
        return "Open";
    case FailAt::Write:
        return "Write" + std::to_string(info.param.bytes);
    case FailAt::Commit:
        return "Commit";
    }
    return "Unknown";
}

class FailingSaveFile : public QSaveFile {
public:
    FailingSaveFile(const QString &path, SaveFailure failure) : QSaveFile(path), m_failure(failure)
    {
        m_left = failure.bytes;
    }

    bool open(OpenMode mode) override
    {
        if (m_failure.at == FailAt::Open) {
            setErrorString(QStringLiteral("Permission denied"));
            return false;
        }
        if (!QSaveFile::open(mode))
            return false;
        // The commit is doomed from the start; every write is taken.
        if (m_failure.at == FailAt::Commit)
            cancelWriting();
        return true;
    }

protected:
    qint64 writeData(const char *data, qint64 len) override
    {
        if (m_failure.at == FailAt::Commit)
            return len;
        if (m_full)
            return -1;
        if (len <= m_left) {
            m_left -= len;
            return QSaveFile::writeData(data, len);
        }
        if (m_left > 0 && QSaveFile::writeData(data, m_left) < 0)
            return -1;
        m_left = 0;
        m_full = true;
        // As the file system does: the write fails and the file knows it.
        cancelWriting();
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }

private:
    SaveFailure m_failure;
    qint64 m_left = 0;
    bool m_full = false;
};

// Every save in the scope fails as told.
class ScopedFailingSaves {
public:
    explicit ScopedFailingSaves(SaveFailure failure)
        : m_maker([failure](const QString &path) { return std::make_unique<FailingSaveFile>(path, failure); })
    {
    }

private:
    pk::ScopedSaveFileMaker m_maker;
};

// The names in a folder, temporary files included.
inline QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace pktest
