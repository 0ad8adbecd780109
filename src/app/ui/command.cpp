/*
 * Turns the exception being handled into a short message for the user and shows it, so failures
 * stop in one place. RunCommand wraps each user command and TApplication::notify wraps Qt's event
 * dispatch. Both catch everything and call ShowCurrentException, which gets its text from
 * CurrentExceptionText by rethrowing and catching by type.
 */
#include "app/ui/command.h"

#include "app/archive_bytes.h"
#include "app/soap_client.h"
#include "core/fault.h"
#include "core/notifier.h"
#include "core/payload_json.h"
#include "core/text_utils.h"

namespace pk {

QString CurrentExceptionText()
{
    try {
        // The rethrow needs an exception in flight: called outside a catch, it ends the program
        // through std::terminate.
        throw;
    } catch (const ServiceError &e) {
        return e.text();
    } catch (const ArchiveError &e) {
        return e.text();
    } catch (const PayloadError &e) {
        return e.message();
    } catch (const ConvertError &e) {
        return e.text();
    } catch (const Fault &e) {
        // An internal fault names the routine; the user gets it to pass on.
        return QStringLiteral("程序内部错误：") + e.where();
    } catch (const std::bad_alloc &) {
        return QStringLiteral("内存不足，操作未能完成！");
    } catch (...) {
        return QStringLiteral("出现意外错误，请重新尝试！");
    }
}

void ShowCurrentException() { notifier().error(QStringLiteral("错误"), CurrentExceptionText()); }

bool RunCommand(const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (...) {
        // The message box must not throw out of here either.
        try {
            // The message box runs its own event loop and can fail, so it is guarded too.
            ShowCurrentException();
        } catch (...) {
        }
        return false;
    }
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        try {
            ShowCurrentException();
        } catch (...) {
        }
        // False reports the event as not handled, and the program keeps running.
        return false;
    }
}

} // namespace pk
