#pragma once

#include <QStringList>

#include <exception>

namespace pk {

// Faults met while a task is freed. Freeing never stops on one (a destructor
// that threw would end the process): the fault is kept here and the freeing
// goes on; whoever can tell the user takes them afterwards.
void RecordTeardownFault(const QString &where);
// Records the exception being handled: a fault by its routine's name,
// anything else by its text.
void RecordTeardownFault(const std::exception_ptr &e);
// The faults recorded since the last call, oldest first.
QStringList TakeTeardownFaults();

// Runs one step of freeing a task; a fault it raises is recorded.
template <typename F>
void TeardownStep(F &&step) noexcept
{
    try {
        step();
    } catch (...) {
        try {
            RecordTeardownFault(std::current_exception());
        } catch (...) {
        }
    }
}

} // namespace pk
