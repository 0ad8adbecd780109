#include "app/ui/desktop_open.h"

#include "core/notifier.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace pk {

namespace {

const QString kHint = QStringLiteral("提示");

UrlOpener &openerSlot()
{
    static UrlOpener opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}

} // namespace

UrlOpener setUrlOpener(UrlOpener opener)
{
    UrlOpener previous = std::move(openerSlot());
    openerSlot() = std::move(opener);
    return previous;
}

void OpenWebPage(const QString &url)
{
    const QUrl u(url.trimmed());
    // Brand pages come from the account: only web pages are opened.
    if (!u.isValid() || (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")))
        return;
    if (!openerSlot()(u))
        notifier().information(kHint, QStringLiteral("无法自动打开网页，请将以下网址复制到浏览器中打开：\n") +
                                          u.toString(QUrl::PrettyDecoded));
}

void OpenWrittenFile(const QString &path)
{
    const QString full = QFileInfo(path).absoluteFilePath();
    // A desktop without a program for the kind opens nothing and says so
    // only on the console: the user would not know the file was written.
    if (!openerSlot()(QUrl::fromLocalFile(full)))
        notifier().information(kHint, QStringLiteral("文件已保存，但没有找到能打开它的程序，请按以下路径自行打开：\n") +
                                          QDir::toNativeSeparators(full));
}

} // namespace pk
