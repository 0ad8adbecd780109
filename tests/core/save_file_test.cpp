#include "core/save_file.h"

#include "failing_save_file.h"
#include "file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/mount.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using pktest::fileBytes;
using pktest::folderEntries;

QByteArray native(const QString &path) { return QFile::encodeName(path); }

void symlinkAt(const QString &target, const QString &name)
{
    ASSERT_EQ(::symlink(native(target).constData(), native(name).constData()), 0) << name.toStdString();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// What stands at a name, without following a link there.
mode_t kindAt(const QString &path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

struct TargetCase {
    const char *name;
    // Makes the case's files in the folder; answers the name to save to.
    std::function<QString(const QDir &)> setup;
    // The file the save writes, relative to the folder; empty: no target.
    const char *target;
};

void PrintTo(const TargetCase &c, std::ostream *os) { *os << c.name; }

class SaveTarget : public testing::TestWithParam<TargetCase> {};

// The names a save is given, and where they lead: followed as the kernel
// follows them, so that two spellings of one file compare equal.
TEST_P(SaveTarget, FollowsTheNameAsTheKernelDoes)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The folder's own real name: the temporary folder may be reached
    // through a link itself.
    const QDir root(QDir(tmp.path()).canonicalPath());
    const QString name = GetParam().setup(root);
    const QString expected = QString::fromUtf8(GetParam().target);
    if (expected.isEmpty())
        EXPECT_TRUE(pk::saveTarget(name).isEmpty());
    else
        EXPECT_EQ(pk::saveTarget(name), root.filePath(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveTarget,
    testing::Values(
        TargetCase{"Plain", [](const QDir &d) { return d.filePath("a.json"); }, "a.json"},
        TargetCase{"DotDot",
                   [](const QDir &d) {
                       d.mkdir("sub");
                       return d.path() + "/sub/../a.json";
                   },
                   "a.json"},
        // The kernel takes "NAME/" for a folder: no save may write NAME.
        TargetCase{"TrailingSlash", [](const QDir &d) { return d.filePath("a.json") + "/"; }, ""},
        TargetCase{"DanglingLink",
                   [](const QDir &d) {
                       symlinkAt("a.json", d.filePath("r.json"));
                       return d.filePath("r.json");
                   },
                   "a.json"},
        TargetCase{"LinkChain",
                   [](const QDir &d) {
                       symlinkAt("b.json", d.filePath("r.json"));
                       symlinkAt(d.filePath("c.json"), d.filePath("b.json"));
                       return d.filePath("r.json");
                   },
                   "c.json"},
        // "x/subl/.." is the folder above sub, not x: the link is resolved
        // before the ".." applies.
        TargetCase{"LinkedFolderThenDotDot",
                   [](const QDir &d) {
                       d.mkpath("top/sub");
                       d.mkdir("x");
                       symlinkAt("../top/sub", d.filePath("x/subl"));
                       return d.path() + "/x/subl/../a.json";
                   },
                   "top/a.json"},
        // A relative link counts from where its folder really is.
        TargetCase{"RelativeLinkInLinkedFolder",
                   [](const QDir &d) {
                       d.mkpath("real/deep");
                       symlinkAt("real/deep", d.filePath("lnk"));
                       symlinkAt("../a.json", d.filePath("real/deep/r.json"));
                       return d.filePath("lnk/r.json");
                   },
                   "real/a.json"},
        TargetCase{"LinkToLinkedFolder",
                   [](const QDir &d) {
                       d.mkdir("real");
                       symlinkAt("real", d.filePath("lnk"));
                       symlinkAt("lnk/a.json", d.filePath("r.json"));
                       return d.filePath("r.json");
                   },
                   "real/a.json"},
        TargetCase{"LinkLoop",
                   [](const QDir &d) {
                       symlinkAt("b.json", d.filePath("a.json"));
                       symlinkAt("a.json", d.filePath("b.json"));
                       return d.filePath("a.json");
                   },
                   ""}),
    [](const testing::TestParamInfo<TargetCase> &info) { return std::string(info.param.name); });

TEST(SameSaveTarget, OneFileUnderTwoNamesIsOneFile)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    writeFile(d.filePath("a.json"), "a");
    ASSERT_EQ(::link(native(d.filePath("a.json")).constData(), native(d.filePath("h.json")).constData()), 0);
    writeFile(d.filePath("b.json"), "a");
    EXPECT_TRUE(pk::sameSaveTarget(d.filePath("a.json"), d.filePath("h.json")));
    EXPECT_FALSE(pk::sameSaveTarget(d.filePath("a.json"), d.filePath("b.json")));
    // Two names of files not yet there are one file only by their target.
    EXPECT_TRUE(pk::sameSaveTarget(d.filePath("n.json"), d.path() + "/./n.json"));
    EXPECT_FALSE(pk::sameSaveTarget(d.filePath("n.json"), d.filePath("m.json")));
    // A missing folder's name is not tidied into another file's.
    EXPECT_FALSE(pk::sameSaveTarget(d.path() + "/missing/../a.json", d.filePath("a.json")));
}

// A folder reached through a bind mount is the same folder under another
// spelling that no resolution of links can see: the disk tells.
TEST(SameSaveTarget, AFolderThroughABindMountIsTheFolder)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    ASSERT_TRUE(d.mkdir("real") && d.mkdir("bound"));
    if (::mount(native(d.filePath("real")).constData(), native(d.filePath("bound")).constData(), nullptr, MS_BIND,
                nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount here (needs root)";
    const auto unmount = qScopeGuard([&] { ::umount(native(d.filePath("bound")).constData()); });
    // Not there yet: one folder, one name.
    EXPECT_TRUE(pk::sameSaveTarget(d.filePath("real/out.json"), d.filePath("bound/out.json")));
    EXPECT_FALSE(pk::sameSaveTarget(d.filePath("real/out.json"), d.filePath("bound/rep.json")));
    // There: one file.
    writeFile(d.filePath("real/out.json"), "old");
    EXPECT_TRUE(pk::sameSaveTarget(d.filePath("bound/out.json"), d.filePath("real/out.json")));
}

struct Destination {
    const char *name;
    // Makes what stands at the destination; false: this machine cannot.
    std::function<bool(const QDir &, const QString &path)> make;
    mode_t kind;
};

void PrintTo(const Destination &d, std::ostream *os) { *os << d.name; }

class NotARegularFile : public testing::TestWithParam<Destination> {};

// A save never replaces what is not a file: a pipe, a device or a socket
// that something else relies on, or a folder, stays what it was.
TEST_P(NotARegularFile, IsRefusedAndLeftAsItWas)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    const QString thing = d.filePath("thing");
    if (!GetParam().make(d, thing))
        GTEST_SKIP() << "cannot make one here";
    const QStringList before = folderEntries(d.path());
    for (const QString &name : {thing, d.filePath("link")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(pk::saveFileBytes(name, "new bytes"));
        pk::StagedSave staged(name);
        EXPECT_FALSE(staged.stage("new bytes"));
        EXPECT_FALSE(staged.commit());
    }
    EXPECT_EQ(kindAt(thing), GetParam().kind);
    EXPECT_EQ(kindAt(d.filePath("link")), mode_t(S_IFLNK));
    EXPECT_EQ(folderEntries(d.path()), before);
}

// A link beside it, named "link", to what was made.
bool linkTo(const QDir &d, const QString &target)
{
    return ::symlink(native(target).constData(), native(d.filePath("link")).constData()) == 0;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotARegularFile,
    testing::Values(
        Destination{"Fifo",
                    [](const QDir &d, const QString &p) {
                        return ::mkfifo(native(p).constData(), 0644) == 0 && linkTo(d, p);
                    },
                    S_IFIFO},
        Destination{"Folder", [](const QDir &d, const QString &p) { return QDir().mkdir(p) && linkTo(d, p); },
                    S_IFDIR},
        Destination{"Socket",
                    [](const QDir &d, const QString &p) {
                        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
                        sockaddr_un a{};
                        a.sun_family = AF_UNIX;
                        const QByteArray n = native(p);
                        if (s < 0 || size_t(n.size()) >= sizeof a.sun_path)
                            return false;
                        std::memcpy(a.sun_path, n.constData(), size_t(n.size()));
                        const bool bound = ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
                        ::close(s);
                        return bound && linkTo(d, p);
                    },
                    S_IFSOCK},
        // The null device, made in the test's folder (it needs the right
        // to make device nodes).
        Destination{"CharacterDevice",
                    [](const QDir &d, const QString &p) {
                        return ::mknod(native(p).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0 && linkTo(d, p);
                    },
                    S_IFCHR}),
    [](const testing::TestParamInfo<Destination> &info) { return std::string(info.param.name); });

TEST(SaveFileBytes, WritesThroughALinkAndKeepsIt)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    writeFile(d.filePath("a.json"), "old");
    symlinkAt("a.json", d.filePath("r.json"));
    symlinkAt("n.json", d.filePath("dangling.json"));
    ASSERT_TRUE(pk::saveFileBytes(d.filePath("r.json"), "new"));
    ASSERT_TRUE(pk::saveFileBytes(d.filePath("dangling.json"), "made"));
    EXPECT_EQ(kindAt(d.filePath("r.json")), mode_t(S_IFLNK));
    EXPECT_EQ(kindAt(d.filePath("dangling.json")), mode_t(S_IFLNK));
    EXPECT_EQ(fileBytes(d.filePath("a.json")), "new");
    EXPECT_EQ(fileBytes(d.filePath("n.json")), "made");
    EXPECT_EQ(folderEntries(d.path()), (QStringList{"a.json", "dangling.json", "n.json", "r.json"}));
}

TEST(SaveFileBytes, ASaveWithPermissionsIsMadeWithThem)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString path = QDir(tmp.path()).filePath("secret.ini");
    writeFile(path, "old");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(pk::saveFileBytes(path, "new", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    struct stat st {};
    ASSERT_EQ(::stat(native(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Two files that go in place one after the other, as a timetable and its
// report: when the second cannot follow, the first is put back.
class StagedPair : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_first = QDir(m_tmp.path()).filePath("out.json");
        m_second = QDir(m_tmp.path()).filePath("report.json");
    }

    // The second file's save fails at its commit, as a rename the folder
    // refuses does; the first's is a real one.
    pk::ScopedSaveFileMaker secondFailsAtCommit()
    {
        const QString second = m_second;
        return pk::ScopedSaveFileMaker([second](const QString &path) -> std::unique_ptr<QSaveFile> {
            if (path == second)
                return std::make_unique<pktest::FailingSaveFile>(path, pktest::SaveFailure{pktest::FailAt::Commit});
            return std::make_unique<QSaveFile>(path);
        });
    }

    // Both staged, the first kept and committed, then the second: answers
    // whether the pair went in place.
    bool savePair()
    {
        pk::StagedSave first(m_first), second(m_second);
        if (!second.stage("new report") || !first.stage("new timetable") || !first.keepOld() || !first.commit())
            return false;
        if (!second.commit()) {
            EXPECT_TRUE(first.undo());
            return false;
        }
        return true;
    }

    QTemporaryDir m_tmp;
    QString m_first, m_second;
};

TEST_F(StagedPair, ASecondFileThatCannotFollowTakesTheFirstBack)
{
    writeFile(m_first, "old timetable");
    writeFile(m_second, "old report");
    {
        const auto failing = secondFailsAtCommit();
        EXPECT_FALSE(savePair());
    }
    EXPECT_EQ(fileBytes(m_first), "old timetable");
    EXPECT_EQ(fileBytes(m_second), "old report");
    EXPECT_EQ(folderEntries(m_tmp.path()), (QStringList{"out.json", "report.json"}));
}

TEST_F(StagedPair, AFirstFileThatWasNotThereIsRemovedAgain)
{
    {
        const auto failing = secondFailsAtCommit();
        EXPECT_FALSE(savePair());
    }
    EXPECT_TRUE(folderEntries(m_tmp.path()).isEmpty()) << folderEntries(m_tmp.path()).join(' ').toStdString();
}

TEST_F(StagedPair, BothInPlaceLeaveNothingKept)
{
    writeFile(m_first, "old timetable");
    ASSERT_TRUE(savePair());
    EXPECT_EQ(fileBytes(m_first), "new timetable");
    EXPECT_EQ(fileBytes(m_second), "new report");
    EXPECT_EQ(folderEntries(m_tmp.path()), (QStringList{"out.json", "report.json"}));
}

// Every way a disk fails leaves the old file and nothing beside it: a short
// write with no error among them, which only the count tells.
class SaveFailurePoints : public testing::TestWithParam<pktest::SaveFailure> {};

TEST_P(SaveFailurePoints, KeepTheOldFile)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString path = QDir(tmp.path()).filePath("a.json");
    writeFile(path, "old");
    const pktest::ScopedFailingSaves failing(GetParam());
    // Larger than Qt's buffer as well as smaller: the two write paths.
    for (const QByteArray &bytes : {QByteArray(200, 'x'), QByteArray(40000, 'y')}) {
        EXPECT_FALSE(pk::saveFileBytes(path, bytes)) << bytes.size();
        EXPECT_EQ(fileBytes(path), "old");
        EXPECT_EQ(folderEntries(tmp.path()), QStringList{"a.json"});
    }
}

INSTANTIATE_TEST_SUITE_P(Points, SaveFailurePoints, testing::ValuesIn(pktest::kSaveFailures),
                         pktest::saveFailureName);

// A refused save says why, in the user's words, from what the system said.
struct ReasonCase {
    const char *name;
    // Makes the case's files; answers the name to save to, or a null string
    // where this machine cannot make the case.
    std::function<QString(const QDir &)> setup;
    const char *reason;
};

void PrintTo(const ReasonCase &c, std::ostream *os) { *os << c.name; }

class SaveFailureReason : public testing::TestWithParam<ReasonCase> {};

TEST_P(SaveFailureReason, SaysWhy)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    const QString path = GetParam().setup(d);
    if (path.isNull())
        GTEST_SKIP() << "cannot make the case here";
    const QStringList before = folderEntries(d.path());
    QString reason;
    EXPECT_FALSE(pk::saveFileBytes(path, "new bytes", {}, &reason));
    EXPECT_EQ(reason, QString::fromUtf8(GetParam().reason));
    pk::StagedSave staged(path);
    EXPECT_FALSE(staged.stage("new bytes") && staged.commit());
    EXPECT_EQ(staged.failure(), QString::fromUtf8(GetParam().reason));
    EXPECT_EQ(folderEntries(d.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, SaveFailureReason,
    testing::Values(
        ReasonCase{"Fifo",
                   [](const QDir &d) {
                       ::mkfifo(native(d.filePath("p.json")).constData(), 0644);
                       return d.filePath("p.json");
                   },
                   "不是普通文件"},
        ReasonCase{"Folder",
                   [](const QDir &d) {
                       d.mkdir("f.json");
                       return d.filePath("f.json");
                   },
                   "不是普通文件"},
        ReasonCase{"NameTooLong", [](const QDir &d) { return d.filePath(QString(256, u'a')); }, "文件名太长"},
        ReasonCase{"MissingFolder", [](const QDir &d) { return d.filePath("missing/a.json"); }, "文件夹不存在"},
        // Written as NAME it would replace the file a.json.
        ReasonCase{"TrailingSlash",
                   [](const QDir &d) {
                       writeFile(d.filePath("a.json"), "old");
                       return d.filePath("a.json") + "/";
                   },
                   "名称以“/”结尾，指的是文件夹"},
        ReasonCase{"LinkLoop",
                   [](const QDir &d) {
                       symlinkAt("b.json", d.filePath("a.json"));
                       symlinkAt("a.json", d.filePath("b.json"));
                       return d.filePath("a.json");
                   },
                   "链接层数过多"},
        // Root may write anywhere: only another user meets a closed folder.
        ReasonCase{"NoPermission",
                   [](const QDir &d) {
                       if (::geteuid() == 0)
                           return QString();
                       d.mkdir("closed");
                       QFile::setPermissions(d.filePath("closed"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
                       return d.filePath("closed/a.json");
                   },
                   "没有写入权限"}),
    [](const testing::TestParamInfo<ReasonCase> &info) { return std::string(info.param.name); });

// A disk that fills up (a real one: the kernel's file size limit) is named
// as the reason, whichever way Qt met it: in its buffer or past it.
TEST(SaveFailureReasonOfADiskThatFillsUp, IsNamed)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString path = QDir(tmp.path()).filePath("a.json");
    for (const QByteArray &bytes : {QByteArray(2000, 'x'), QByteArray(40000, 'y')}) {
        const auto refused = [&] {
            QString reason;
            return !pk::saveFileBytes(path, bytes, {}, &reason) && reason == QStringLiteral("超出文件大小限制");
        };
        EXPECT_EQ(pktest::saveUnderFileSizeLimit(rlim_t(bytes.size() / 2), refused), pktest::ChildSave::Refused)
            << bytes.size();
    }
}

// fs.protected_symlinks, as the kernel applies it when it follows a link:
// in a sticky folder all may write to, a link that is neither the running
// user's nor the folder owner's is not followed. The save follows links
// itself, so it applies the rule itself.
TEST(ProtectedLinks, AnotherUsersLinkInAStickyFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link to another user";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    ASSERT_TRUE(d.mkdir("sticky") && d.mkdir("plain"));
    ASSERT_EQ(::chmod(native(d.filePath("sticky")).constData(), 01777), 0);
    ASSERT_EQ(::chmod(native(d.filePath("plain")).constData(), 0777), 0);
    const uid_t nobody = 65534;
    for (const char *folder : {"sticky", "plain"}) {
        const QString link = d.filePath(QString::fromLatin1(folder) + "/out.json");
        symlinkAt(d.filePath("target.json"), link);
        ASSERT_EQ(::lchown(native(link).constData(), nobody, nobody), 0);
    }
    const QString sticky = d.filePath("sticky/out.json");
    EXPECT_TRUE(pk::saveTarget(sticky).isEmpty());
    QString reason;
    EXPECT_FALSE(pk::saveFileBytes(sticky, "new", {}, &reason));
    EXPECT_EQ(reason, QStringLiteral("“%1”是其他用户放在公共文件夹中的链接，不予跟随").arg(sticky));
    EXPECT_FALSE(QFile::exists(d.filePath("target.json")));
    EXPECT_EQ(kindAt(sticky), mode_t(S_IFLNK));
    // The same link where the folder is not sticky, and one of our own in
    // the sticky folder, are followed.
    EXPECT_TRUE(pk::saveFileBytes(d.filePath("plain/out.json"), "plain"));
    EXPECT_EQ(fileBytes(d.filePath("target.json")), "plain");
    ASSERT_EQ(::lchown(native(sticky).constData(), 0, 0), 0);
    EXPECT_TRUE(pk::saveFileBytes(sticky, "own"));
    EXPECT_EQ(fileBytes(d.filePath("target.json")), "own");
}

// The old file kept for a put-back has a short name of one length, so that
// a file whose name is near the limit can be kept as well: up to 248 bytes,
// the longest whose own temporary name (7 bytes more) the file system takes.
TEST_F(StagedPair, TheOldFileIsKeptUnderAShortName)
{
    // 80 Chinese characters (3 bytes each) and ".jsz": 244 bytes.
    m_first = QDir(m_tmp.path()).filePath(QString(80, QChar(0x8BFE)) + ".jsz");
    ASSERT_EQ(QFile::encodeName(QFileInfo(m_first).fileName()).size(), 244);
    for (const QString &name : {m_first, QDir(m_tmp.path()).filePath(QString(248, u'a'))}) {
        SCOPED_TRACE(name.toStdString());
        writeFile(name, "old timetable");
        pk::StagedSave save(name);
        ASSERT_TRUE(save.stage("new timetable"));
        ASSERT_TRUE(save.keepOld()) << save.failure().toStdString();
        EXPECT_TRUE(QRegularExpression("^\\.pk-kept-[0-9a-f]{8}$").match(QFileInfo(save.kept()).fileName()).hasMatch())
            << save.kept().toStdString();
        ASSERT_TRUE(save.commit());
        ASSERT_TRUE(save.undo());
        EXPECT_EQ(fileBytes(name), "old timetable");
        QFile::remove(name);
    }
    EXPECT_TRUE(folderEntries(m_tmp.path()).isEmpty()) << folderEntries(m_tmp.path()).join(' ').toStdString();
}

// A put-back that fails leaves the old file under its kept name, which the
// caller can tell the user: it is the only copy of the old file left.
TEST_F(StagedPair, AFailedPutBackKeepsTheOldFile)
{
    writeFile(m_first, "old timetable");
    QString kept;
    {
        pk::StagedSave save(m_first);
        ASSERT_TRUE(save.stage("new timetable") && save.keepOld() && save.commit());
        kept = save.kept();
        // Something else takes the name meanwhile: a folder with a file in
        // it, which no rename may replace.
        ASSERT_TRUE(QFile::remove(m_first));
        ASSERT_TRUE(QDir().mkpath(m_first));
        writeFile(m_first + "/inside", "x");
        EXPECT_FALSE(save.undo());
        EXPECT_EQ(save.kept(), kept);
    }
    EXPECT_EQ(fileBytes(kept), "old timetable");
}

// The copy that stands in for the old file where the disk has no hard
// links: the same bytes, mode and (where the process may) owner, whatever
// the umask, and never over a file that is there.
TEST(CopyFileAs, KeepsBytesModeAndOwner)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    QByteArray bytes(200000, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 251);
    writeFile(d.filePath("old.json"), bytes);
    const bool root = ::geteuid() == 0;
    for (const mode_t mode : {mode_t(0666), mode_t(0640), mode_t(0604)}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(native(d.filePath("old.json")).constData(), mode), 0);
        if (root)
            ASSERT_EQ(::chown(native(d.filePath("old.json")).constData(), 65534, 65534), 0);
        const mode_t umask = ::umask(022);
        const bool copied = pk::copyFileAs(d.filePath("old.json"), d.filePath("copy.json"));
        ::umask(umask);
        ASSERT_TRUE(copied);
        struct stat st {};
        ASSERT_EQ(::stat(native(d.filePath("copy.json")).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(st.st_uid, root ? uid_t(65534) : ::geteuid());
        EXPECT_EQ(fileBytes(d.filePath("copy.json")), bytes);
        ASSERT_TRUE(QFile::remove(d.filePath("copy.json")));
    }
    writeFile(d.filePath("there.json"), "there");
    EXPECT_FALSE(pk::copyFileAs(d.filePath("old.json"), d.filePath("there.json")));
    EXPECT_EQ(fileBytes(d.filePath("there.json")), "there");
    EXPECT_FALSE(pk::copyFileAs(d.filePath("missing.json"), d.filePath("new.json")));
    EXPECT_FALSE(QFile::exists(d.filePath("new.json")));
}

} // namespace
