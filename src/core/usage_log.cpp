#include "core/usage_log.h"

namespace pk {

namespace {

UsageLogWriter &writerSlot()
{
    static UsageLogWriter writer;
    return writer;
}

} // namespace

void WriteUsageLog(const QString &operation, const QString &note)
{
    // A log entry never fails the run that writes it.
    try {
        if (const UsageLogWriter &w = writerSlot())
            w(operation, note);
    } catch (...) {
    }
}

UsageLogWriter setUsageLogWriter(UsageLogWriter writer)
{
    UsageLogWriter previous = std::move(writerSlot());
    writerSlot() = std::move(writer);
    return previous;
}

} // namespace pk
