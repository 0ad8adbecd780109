#pragma once

#include <QString>
#include <functional>

namespace pk {

// The usage log of the account service, as the engine reaches it: the
// program installs a writer that sends the entry without waiting (and drops
// its failures); without one, entries go nowhere.
using UsageLogWriter = std::function<void(const QString &operation, const QString &note)>;

void WriteUsageLog(const QString &operation, const QString &note);
UsageLogWriter setUsageLogWriter(UsageLogWriter writer);

class ScopedUsageLogWriter {
public:
    explicit ScopedUsageLogWriter(UsageLogWriter writer) : m_previous(setUsageLogWriter(std::move(writer))) {}
    ~ScopedUsageLogWriter() { setUsageLogWriter(std::move(m_previous)); }
    ScopedUsageLogWriter(const ScopedUsageLogWriter &) = delete;
    ScopedUsageLogWriter &operator=(const ScopedUsageLogWriter &) = delete;

private:
    UsageLogWriter m_previous;
};

} // namespace pk
