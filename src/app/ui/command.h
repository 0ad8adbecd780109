#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace pk {

// Every user command of the windows runs through RunCommand: nothing it
// throws crosses Qt's event loop. A failure ends the command with a short
// message in the system's words (the service's own text for a refused or
// failed call, the reader's for a bad archive), and whatever the command
// disabled or opened is restored by its scope guards on the way out.
// Returns false when the command threw.
bool RunCommand(const std::function<void()> &command);

// The short message for the exception being handled (call inside a catch).
QString CurrentExceptionText();
// Shows it as an error.
void ShowCurrentException();

// The last net under RunCommand: an exception that escapes an event handler
// anyway is shown instead of ending the program.
class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace pk
