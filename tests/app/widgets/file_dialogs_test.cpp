#include "app/widgets/file_dialogs.h"
#include "file_list_fit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace pk;

TEST(FileDialogs, ExtensionAndFilterTexts)
{
    const struct {
        const char *name;
        const char *ext;
        const char *out;
    } names[] = {
        {"a.txt", "jsz", "a.txt.jsz"}, {"b.JSZ", "jsz", "b.JSZ"}, {"c", "jsz", "c.jsz"},
        {"d.jsz.bak", "jsz", "d.jsz.bak.jsz"}, {"e.jsz", "JSZ", "e.jsz"}, {"fjsz", "jsz", "fjsz.jsz"},
    };
    for (const auto &c : names)
        EXPECT_EQ(WithExtension(QString::fromUtf8(c.name), QString::fromUtf8(c.ext)), QString::fromUtf8(c.out))
            << c.name;

    // Qt reads the patterns in the last parentheses and, as our dialogs
    // hide them, shows what comes before: a name that shows its own pattern
    // keeps it, one that does not gets the patterns, once.
    const struct {
        const char *in;
        const char *out;
    } filters[] = {
        {"Excel97-2003(*.xls)|*.xls;*.XLS", "Excel97-2003(*.xls) (*.xls *.XLS)"},
        {"原始PK文件 (*.pk)|*.PK", "原始PK文件 (*.pk) (*.PK)"},
        {"任务存档|*.pks;*.jsz|全部|*.*", "任务存档 (*.pks *.jsz) (*.pks *.jsz);;全部 (*.*) (*.*)"},
        {"|*.jsz", "(*.jsz) (*.jsz)"},
        {"", ""},
    };
    for (const auto &c : filters)
        EXPECT_EQ(FilterTextToQt(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

namespace {

QStringList listedNames(const QFileDialog &dialog)
{
    const auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    QStringList names;
    for (int r = 0; r < tree->model()->rowCount(tree->rootIndex()); ++r)
        names << tree->model()->index(r, 0, tree->rootIndex()).data().toString();
    names.sort();
    return names;
}

void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

// The file type box as the user reads it: each filter by its name with its
// pattern once; the list shows the files the patterns take.
TEST(FileDialogs, FilterBoxShowsEachPatternOnceAndTheListFollowsThePatterns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"a.xls", "b.XLS", "c.pks", "d.txt"})
        touch(dir.filePath(QString::fromUtf8(name)));

    const struct {
        const char *filter;
        QStringList shown;
        QStringList listed;
    } cases[] = {
        {"Excel97-2003(*.xls)|*.xls;*.XLS", {QStringLiteral("Excel97-2003(*.xls)")},
         {QStringLiteral("a.xls"), QStringLiteral("b.XLS")}},
        {"排课存档文件(*.pks)|*.pks", {QStringLiteral("排课存档文件(*.pks)")}, {QStringLiteral("c.pks")}},
        {"任务存档|*.pks;*.txt|全部|*.*", {QStringLiteral("任务存档 (*.pks *.txt)"), QStringLiteral("全部 (*.*)")},
         {QStringLiteral("c.pks"), QStringLiteral("d.txt")}},
    };
    for (const auto &c : cases) {
        TSaveFileDialog dialog(nullptr, QStringLiteral("保存"), dir.path(), QStringLiteral("x"), QStringLiteral("xls"),
                               QString::fromUtf8(c.filter));
        const auto *box = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(box, nullptr);
        QStringList shown;
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
        EXPECT_EQ(shown.join(u'|').toStdString(), c.shown.join(u'|').toStdString()) << c.filter;
        dialog.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return listedNames(dialog) == c.listed; }, 5000))
            << c.filter << ": " << listedNames(dialog).join(u' ').toStdString();
    }
}

// Sizes on both sides of each unit's edges, in the program's locale and in
// C: no group separator, whatever the locale groups.
TEST(FileDialogs, SizesInBytesBelowAKilobyteThenInBinaryUnits)
{
    const struct {
        qint64 bytes;
        const char *text;
    } sizes[] = {
        {0, "0 字节"},
        {1023, "1023 字节"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1023898, "999.9 KB"},
        {1024000, "1000.0 KB"},
        {1048474, "1023.9 KB"},
        {1048524, "1023.9 KB"}, // 1023.949 KB
        {1048525, "1.0 MB"},    // 1023.950 KB would show as 1024.0 KB
        {1048575, "1.0 MB"},
        {1048576, "1.0 MB"},
        {999LL << 20, "999.0 MB"},
        {1000LL << 20, "1000.0 MB"},
        {1073636966, "1023.9 MB"},
        {(1LL << 30) - 1, "1.0 GB"},
        {5LL << 30, "5.0 GB"},
        {1000LL << 30, "1000.0 GB"},
        {(1LL << 40) - (1LL << 20), "1.0 TB"},
        {3LL << 40, "3.0 TB"},
        {900LL << 40, "900.0 TB"},
        {1000LL << 40, "1000.0 TB"},
        {5000LL << 40, "5000.0 TB"},
    };
    const auto restore = qScopeGuard([previous = QLocale()] { QLocale::setDefault(previous); });
    for (const QLocale &locale : {QLocale(QLocale::Chinese, QLocale::China), QLocale::c()}) {
        QLocale::setDefault(locale);
        for (const auto &c : sizes)
            EXPECT_EQ(FileSizeText(c.bytes).toStdString(), c.text) << c.bytes << " in " << locale.name().toStdString();
    }
}

// At its first size the detail list shows every column inside the view and
// the size, kind and date of each file whole, also for kinds wider than
// those of the program's own files and after an earlier dialog's columns
// were widened (Qt keeps them in the user's settings for the next dialog);
// the name column gives and takes the room when the dialog's width changes.
TEST(FileDialogs, DetailColumnsFitTheViewAtTheFirstSizeAndAfter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("子文件夹")));
    // Kinds of many words: a word-processing document, a disk image, a script.
    for (const char *name : {"课表.xls", "说明.docx", "备份.iso", "安装.sh", "大文件.bin"})
        touch(dir.filePath(QString::fromUtf8(name)));
    {
        QFile big(dir.filePath(QStringLiteral("大文件.bin")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(1024000)); // "1000.0 KB"
    }

    const auto restore = qScopeGuard([previous = QLocale()] { QLocale::setDefault(previous); });
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    {
        TSaveFileDialog earlier(nullptr, QStringLiteral("结果输出"), dir.path(), QStringLiteral("一中_结果输出"),
                                QStringLiteral("xls"), QStringLiteral("全部|*.*"));
        earlier.show();
        QHeaderView *header = earlier.findChild<QTreeView *>(QStringLiteral("treeView"))->header();
        header->resizeSection(0, 400);
        header->resizeSection(2, 200);
    }
    TSaveFileDialog dialog(nullptr, QStringLiteral("结果输出"), dir.path(), QStringLiteral("一中_结果输出"),
                           QStringLiteral("xls"), QStringLiteral("全部|*.*"));
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fileListLoaded(dialog); }, 5000));
    QTest::qWait(50);
    const auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    QStringList kinds;
    for (int r = 0; r < tree->model()->rowCount(tree->rootIndex()); ++r)
        kinds << tree->model()->index(r, 2, tree->rootIndex()).data().toString();
    const QStringList first = fileListCuts(dialog);
    EXPECT_TRUE(first.isEmpty()) << first.join(u'\n').toStdString() << "\nkinds: " << kinds.join(u'|').toStdString();

    const int name = tree->header()->sectionSize(0);
    dialog.resize(dialog.width() + 100, dialog.height());
    QTest::qWait(50);
    EXPECT_EQ(tree->header()->sectionSize(0), name + 100);
    const QStringList wider = fileListCuts(dialog);
    EXPECT_TRUE(wider.isEmpty()) << wider.join(u'\n').toStdString();
}

namespace {

// Answers the next message box with the given button and keeps its text.
void answerNextMessageBox(QMessageBox::StandardButton answer, QString &seenText)
{
    QTimer::singleShot(0, [answer, &seenText] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                seenText = box->text();
                box->button(answer)->click();
                return;
            }
        }
    });
}

} // namespace

TEST(FileDialogs, SaveDialogProposesAndAppendsTheExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TSaveFileDialog dialog(nullptr, QStringLiteral("保存"), dir.path() + u'/', QStringLiteral("初一课表"),
                           QStringLiteral("jsz"), QStringLiteral("任务存档(*.jsz)|*.jsz"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("保存"));
    ASSERT_FALSE(dialog.selectedFiles().isEmpty());
    EXPECT_EQ(dialog.selectedFiles().first(), dir.filePath(QStringLiteral("初一课表.jsz")));

    dialog.selectFile(dir.filePath(QStringLiteral("a.txt")));
    QMetaObject::invokeMethod(&dialog, "accept");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenFile(), dir.filePath(QStringLiteral("a.txt.jsz")));
}

TEST(FileDialogs, OverwriteQuestionCoversTheFinalName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile existing(dir.filePath(QStringLiteral("b.jsz")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    existing.close();

    const struct {
        QMessageBox::StandardButton answer;
        QDialog::DialogCode result;
    } cases[] = {{QMessageBox::No, QDialog::Rejected}, {QMessageBox::Yes, QDialog::Accepted}};
    for (const auto &c : cases) {
        TSaveFileDialog dialog(nullptr, QStringLiteral("保存"), dir.path(), QStringLiteral("x"),
                               QStringLiteral("jsz"), QStringLiteral("任务存档(*.jsz)|*.jsz"));
        dialog.setResult(QDialog::Rejected);
        // The user types "b": the file that would be written is b.jsz, which exists.
        dialog.selectFile(dir.filePath(QStringLiteral("b")));
        QString asked;
        answerNextMessageBox(c.answer, asked);
        QMetaObject::invokeMethod(&dialog, "accept");
        EXPECT_TRUE(asked.contains(QStringLiteral("b.jsz"))) << asked.toStdString();
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_EQ(dialog.chosenFile(), dir.filePath(QStringLiteral("b.jsz")));
    }
}
