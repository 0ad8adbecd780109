#pragma once

// A save file that fails where a real disk can: it refuses to open, it takes
// n bytes and then finds the disk full, it takes every byte into Qt's buffer
// and the disk is full when the buffer is flushed (as a small file meets a
// full disk: inside the commit), it takes less than it is given and says
// nothing (as Qt's unbuffered path answers a full disk: a short count, no
// error), or the rename at the commit fails. Before it fails it is a
// real QSaveFile, so a test sees what a failed save leaves in the folder.

#include "core/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <ostream>
#include <string>
#include <unistd.h>

namespace pktest {

enum class FailAt { Open, Write, Flush, Short, Commit };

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
        case FailAt::Flush:
            return os << "at the last flush";
        case FailAt::Short:
            return os << "by a short write";
        case FailAt::Commit:
            return os << "at commit";
        }
        return os;
    }
};

// The failure points every kind of save is tried at.
inline const SaveFailure kSaveFailures[] = {
    {FailAt::Open},  {FailAt::Write, 0}, {FailAt::Write, 1}, {FailAt::Write, 100},
    {FailAt::Flush}, {FailAt::Short},    {FailAt::Commit},
};

// Test names for the table above: Open, Write0, Write1, Write100, Flush, Short, Commit.
inline std::string saveFailureName(const testing::TestParamInfo<SaveFailure> &info)
{
    switch (info.param.at) {
    case FailAt::Open:
        return "Open";
    case FailAt::Write:
        return "Write" + std::to_string(info.param.bytes);
    case FailAt::Flush:
        return "Flush";
    case FailAt::Short:
        return "Short";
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
        // Every byte is taken and synced, but the rename at the commit is
        // refused, as a sticky folder refuses to let a file be renamed over
        // another user's: the temporary file is gone by then.
        if (m_failure.at == FailAt::Commit && !refuseTheRename())
            ADD_FAILURE() << "cannot make the save file's commit fail";
        // The writes that Qt buffers succeed, but the file underneath takes
        // none of them: its descriptor becomes a read-only one on the same
        // file, so that the commit still has a real temporary file to put in
        // place of the old one, empty, as a full disk leaves it.
        if (m_failure.at == FailAt::Flush) {
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(handle());
            const int readOnly = ::open(self.constData(), O_RDONLY | O_CLOEXEC);
            if (readOnly < 0 || ::dup2(readOnly, handle()) < 0)
                ADD_FAILURE() << "cannot make the save file refuse its writes";
            if (readOnly >= 0)
                ::close(readOnly);
        }
        return true;
    }

protected:
    qint64 writeData(const char *data, qint64 len) override
    {
        if (m_failure.at == FailAt::Commit)
            return QSaveFile::writeData(data, len);
        if (m_failure.at == FailAt::Flush)
            return QSaveFile::writeData(data, len);
        if (m_failure.at == FailAt::Short)
            return len > 0 ? QSaveFile::writeData(data, len - 1) : 0;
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
    bool refuseTheRename()
    {
        char temporary[PATH_MAX];
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(handle());
        const ssize_t n = ::readlink(self.constData(), temporary, sizeof temporary - 1);
        if (n <= 0)
            return false;
        const QByteArray name(temporary, n);
        // A named temporary file is renamed at the commit: it is gone.
        if (!name.endsWith(" (deleted)"))
            return ::unlink(name.constData()) == 0;
        // An unnamed one is given a name at the commit; a file that lost
        // its name cannot be given one again, so the writes go to such a
        // file instead.
        QByteArray other = QFile::encodeName(QFileInfo(fileName()).absolutePath()) + "/.refused-XXXXXX";
        const int fd = ::mkstemp(other.data());
        if (fd < 0)
            return false;
        const bool swapped = ::dup2(fd, handle()) >= 0;
        ::close(fd);
        return ::unlink(other.constData()) == 0 && swapped;
    }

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

// Whether text is a refusal's text, as expected or with the reason appended
// ("…（磁盘已满）"): the reason follows from how the disk failed.
inline bool isRefusal(const QString &text, const QString &expected)
{
    return text == expected ||
           (text.startsWith(expected + QStringLiteral("（")) && text.endsWith(QStringLiteral("）")) &&
            !text.mid(expected.size() + 1).chopped(1).contains(QStringLiteral("（")));
}

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace pktest
