#pragma once

#include <QSaveFile>
#include <QString>
#include <functional>
#include <memory>

namespace pk {

// Every file the program saves is written through a QSaveFile made here, so
// that a test can hand in one that fails where a full or broken disk would.
using SaveFileMaker = std::function<std::unique_ptr<QSaveFile>(const QString &path)>;

// A plain QSaveFile on path unless a maker is installed.
std::unique_ptr<QSaveFile> makeSaveFile(const QString &path);
// Installs maker; an empty one restores plain QSaveFiles. Returns the previous.
SaveFileMaker setSaveFileMaker(SaveFileMaker maker);

class ScopedSaveFileMaker {
public:
    explicit ScopedSaveFileMaker(SaveFileMaker maker) : m_previous(setSaveFileMaker(std::move(maker))) {}
    ~ScopedSaveFileMaker() { setSaveFileMaker(std::move(m_previous)); }
    ScopedSaveFileMaker(const ScopedSaveFileMaker &) = delete;
    ScopedSaveFileMaker &operator=(const ScopedSaveFileMaker &) = delete;

private:
    SaveFileMaker m_previous;
};

} // namespace pk
