#pragma once

#include "commands.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace pk {
class TInst;
}

namespace pkcli {

// The task file formats, chosen by extension: ".json" UTF-8 JSON, ".pk" the
// UTF-16LE text with its byte-order mark, ".jsz" and ".pks" the archive bytes.
enum class TaskFormat { Json, Pk, Archive };
bool taskFormatOf(const QString &fileName, TaskFormat &format);

// Reads a task object; throws pk::ArchiveError with the user's message.
QJsonObject readTaskObject(const QString &fileName);
// Writes through a temporary file: a failure keeps an existing file.
void writeTaskObject(const QString &fileName, const QJsonObject &object);
// The bytes of a task object in the format of the file name.
QByteArray taskBytes(const QString &fileName, const QJsonObject &object);

// Refuses to go on: the file could not be written, for the reason given
// (see pk::StagedSave::failure()). Throws pk::ArchiveError.
[[noreturn]] void cannotWrite(const QString &fileName, const QString &reason);

// What reading the task changed to keep it sound, one line each on stderr;
// the task is still read.
void printReadNotes(const pk::TInst &inst, Io &io);

// Runs body with the account of the payload file signed in, catching every
// error of reading and writing: it goes to stderr and the exit code is 1.
int withAccount(const QString &accountFile, Io &io, const std::function<int()> &body);

} // namespace pkcli
