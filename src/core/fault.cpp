/*
 * Builds the internal fault exception and throws it from raise, its message the routine name.
 */
#include "core/fault.h"

namespace pk {

Fault::Fault(const QString &where)
    : std::runtime_error(where.toStdString()), m_where(where)
{
}

Fault::Fault(const char *where) : Fault(QString::fromUtf8(where)) {}

void raise(const char *where) { throw Fault(where); }
void raise(const QString &where) { throw Fault(where); }

} // namespace pk
