#pragma once

#include <QString>
#include <functional>

class QUrl;

namespace pk {

// How the program hands a web page or a file to the desktop; tests put a
// recorder in place. Only http and https pages and local files get here.
// False when the desktop could not open it (no browser, no program for the
// file's kind).
using UrlOpener = std::function<bool(const QUrl &url)>;
UrlOpener setUrlOpener(UrlOpener opener);

class ScopedUrlOpener {
public:
    explicit ScopedUrlOpener(UrlOpener opener) : m_previous(setUrlOpener(std::move(opener))) {}
    ~ScopedUrlOpener() { setUrlOpener(std::move(m_previous)); }
    ScopedUrlOpener(const ScopedUrlOpener &) = delete;
    ScopedUrlOpener &operator=(const ScopedUrlOpener &) = delete;

private:
    UrlOpener m_previous;
};

// Opens a web page; anything but an http or https address is ignored.
// Without a browser the user gets the address in a message, to copy.
void OpenWebPage(const QString &url);

// Opens a file the program has just written with the desktop's program for
// it. Where none can, the user is told that the file was written and where
// it is (the full path, in a message to copy).
void OpenWrittenFile(const QString &path);

} // namespace pk
