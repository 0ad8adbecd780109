/*
 * Keeps one process-wide list of fault texts, guarded by a mutex. TakeTeardownFaults hands the
 * list over and empties it in a single locked swap.
 */
#include "core/teardown_faults.h"

#include "core/fault.h"

#include <QMutex>

#include <stdexcept>

namespace pk {

namespace {

// Function-local statics are created on first use, so the mutex and the list exist whatever the
// order of static initialisation.
QMutex &lock()
{
    static QMutex m;
    return m;
}

QStringList &recorded()
{
    static QStringList faults;
    return faults;
}

} // namespace

void RecordTeardownFault(const QString &where)
{
    QMutexLocker guard(&lock());
    recorded().append(where);
}

void RecordTeardownFault(const std::exception_ptr &e)
{
    // Rethrowing is the only way to learn the exception's type; the catch-all means nothing
    // escapes this function.
    try {
        std::rethrow_exception(e);
    } catch (const Fault &f) {
        RecordTeardownFault(f.where());
    } catch (const std::exception &x) {
        RecordTeardownFault(QString::fromUtf8(x.what()));
    } catch (...) {
        RecordTeardownFault(QStringLiteral("?"));
    }
}

QStringList TakeTeardownFaults()
{
    QMutexLocker guard(&lock());
    QStringList r;
    r.swap(recorded());
    return r;
}

} // namespace pk
