#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLockFile;
class QWidget;

namespace pk {

class TApplication;

// Where the start-up finds what it works on; the defaults are the running
// program's. Tests point it at a copy in a temporary folder.
struct TStartupEnvironment {
    QString executablePath; // the program to check and replace
    QString runtimeFolder;  // where the single-instance lock lives
    // Starts the replaced program, by its absolute path, apart from us.
    std::function<bool(const QString &program)> startDetached;
};

// The start-up of the program up to the sign-in, in the order it must run:
// single instance, version check (and self-update), settings file, client
// IP and city.
class TStartup {
public:
    enum class TOutcome {
        AlreadyRunning, // another instance holds the lock
        Updated,        // the new version was put in place and started
        UpdateFailed,   // a download that failed or was not signed by us
        ServiceFailed,  // the version check or the IP query failed
        CuliMissing,    // no settings file
        Ready,          // on to the main window and the sign-in
    };

    explicit TStartup(TStartupEnvironment environment = {});
    ~TStartup();
    TStartup(const TStartup &) = delete;
    TStartup &operator=(const TStartup &) = delete;

    // The executable's file name without its extension: the application
    // name and title.
    QString ApplicationName() const;
    QString ExecutableFolder() const;
    // Takes the lock named after the title in the runtime folder and keeps it
    // while this object lives; false (with "<title>已有运行实例!" when asked)
    // when another instance holds it.
    bool CheckSingleInstance(bool showMessage);
    QString GetClientVersion() const;
    // Steps from the single-instance check to the client's IP and city.
    TOutcome RunChecks();

private:
    // The outcome that ends the start, or nullopt to go on without updating.
    std::optional<TOutcome> update(const QString &url);

    TStartupEnvironment m_env;
    std::unique_ptr<QLockFile> m_lock;
};

// Puts Qt's own Chinese texts (standard buttons, file dialogs) in place for
// the application's lifetime. False when the installed translations lack them.
bool InstallQtTranslations();
// Makes Chinese (China) the locale of every widget and number, whatever the
// environment's, and installs Qt's Chinese texts. Called before any widget.
void UseChineseLocale();

// The whole program: the checks, the hidden main window, the sign-in and the
// event loop. Returns the exit code.
int ProgramMain(TApplication &app, TStartupEnvironment environment = {});

// The busy window of a self-update.
void ShowDoingForm();
void SetDoingProgress(int percent);
void CloseDoingForm();
QWidget *doingForm();

} // namespace pk
