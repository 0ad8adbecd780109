// Files the program has written and hands to the desktop: opened when a
// program can, else named with their full path in a message to copy.
#include "app/ui/desktop_open.h"
#include "app/ui/gui_notifier.h"
#include "ui_support.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace pk;
using namespace pktest;

namespace {

TEST(OpenWrittenFile, WithoutAProgramForItTheMessageHoldsTheFullPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = QStringLiteral("导出任务_结果输出.xls");
    const QString full = QDir(dir.path()).absoluteFilePath(name);
    QFile file(full);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The file is named as the caller has it, here relative to the working folder.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });

    QList<QUrl> tried;
    ScopedUrlOpener opener([&tried](const QUrl &url) {
        tried.append(url);
        return false;
    });
    TMessageBoxNotifier boxes;
    ScopedNotifier scope(&boxes);
    QString caption, text;
    bool selectable = false;
    whenModal<QMessageBox>([&](QMessageBox *box) {
        caption = box->windowTitle();
        text = box->text();
        selectable = box->textInteractionFlags() & Qt::TextSelectableByMouse;
        box->accept();
    });
    OpenWrittenFile(name);
    EXPECT_EQ(tried, QList<QUrl>{QUrl::fromLocalFile(full)});
    EXPECT_EQ(caption, QStringLiteral("提示"));
    EXPECT_EQ(text, QStringLiteral("文件已保存，但没有找到能打开它的程序，请按以下路径自行打开：\n") +
                        QDir::toNativeSeparators(full));
    EXPECT_TRUE(selectable);
}

TEST(OpenWrittenFile, OpenedFileNeedsNoWord)
{
    QList<QUrl> tried;
    ScopedUrlOpener opener([&tried](const QUrl &url) {
        tried.append(url);
        return true;
    });
    RecordingNotifier notes;
    ScopedNotifier scope(&notes);
    OpenWrittenFile(QStringLiteral("/tmp/课表.xls"));
    EXPECT_EQ(tried, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/课表.xls"))});
    EXPECT_TRUE(notes.messages.empty());
}

} // namespace
