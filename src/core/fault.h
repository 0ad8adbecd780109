#pragma once

#include <QString>
#include <stdexcept>

namespace pk {

// An internal fault: a caller broke a precondition or a stored text is
// malformed. The message is the qualified name of the routine that met the
// impossible value ("TDay.IDToIndex"); it is never a user message.
class Fault : public std::runtime_error {
public:
    explicit Fault(const QString &where);
    explicit Fault(const char *where);

    QString where() const { return m_where; }

private:
    QString m_where;
};

[[noreturn]] void raise(const char *where);
[[noreturn]] void raise(const QString &where);

} // namespace pk
