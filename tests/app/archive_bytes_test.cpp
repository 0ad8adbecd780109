/*
 * Tests the task archive helpers: a task object becomes UTF-16 text with a byte-order mark, then a
 * zlib stream, and reads back equal. Bad, truncated or oversized streams, and unreadable or
 * unwritable files, throw ArchiveError with a fixed message. A parameterized suite crosses each of
 * the three saved forms with each simulated disk failure. Another test saves under a small file
 * size limit. In both, the file saved before must keep its exact bytes and the folder its exact
 * entries.
 */
#include "app/archive_bytes.h"

#include "failing_save_file.h"
#include "file_size_limit.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Chinese text in a name and an array checks that characters are stored as themselves, not
// escaped.
QJsonObject sampleTask()
{
    QJsonObject o;
    o[QStringLiteral("Name")] = QStringLiteral("初一年级课表");
    o[QStringLiteral("Courses")] = QJsonArray{QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("英语")};
    o[QStringLiteral("SchoolKind")] = 2;
    return o;
}

TEST(ArchiveBytes, CompressedStreamHasZlibHeaderAndInflatesToUtf16WithMark)
{
    const QByteArray bytes = pk::AttachmentFromJson(sampleTask());
    ASSERT_GE(bytes.size(), 2);
    // 0x78 0x9C is the common zlib header: deflate with a 32 KiB window and the default
    // compression level.
    EXPECT_EQ(uchar(bytes[0]), 0x78);
    EXPECT_EQ(uchar(bytes[1]), 0x9C);

    // Inflating undoes only the zlib layer, so the first two bytes are the text's own mark, FF FE,
    // little-endian UTF-16.
    const QByteArray raw = pk::inflateArchive(bytes);
    ASSERT_GE(raw.size(), 2);
    EXPECT_EQ(uchar(raw[0]), 0xFF);
    EXPECT_EQ(uchar(raw[1]), 0xFE);
    // Every UTF-16 unit takes two bytes, so an odd size would mean a cut-off character.
    EXPECT_EQ(raw.size() % 2, 0);
    // Indented, and no terminating zero.
    EXPECT_TRUE(raw.contains(QByteArray("\n\0", 2)));
    EXPECT_NE(raw.right(2), QByteArray(2, '\0'));
}

TEST(ArchiveBytes, ChineseTextIsWrittenAsItselfAndRoundTrips)
{
    const QByteArray raw = pk::inflateArchive(pk::AttachmentFromJson(sampleTask()));
    // mid(2) drops the mark, so the search looks only for the two characters' bytes.
    const QByteArray yuwen = pk::archiveTextFromString(QStringLiteral("语文")).mid(2);
    EXPECT_TRUE(raw.contains(yuwen));
    // No backslash-u anywhere shows the writer never falls back to ASCII escapes.
    EXPECT_FALSE(raw.contains(pk::archiveTextFromString(QStringLiteral("\\u")).mid(2)));

    const auto back = pk::JsonFromAttachment(pk::AttachmentFromJson(sampleTask()));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, sampleTask());
}

TEST(ArchiveBytes, TextWithoutMarkIsReadOneBytePerCharacter)
{
    EXPECT_EQ(pk::stringFromArchiveText("{\"a\":1}").value(), QStringLiteral("{\"a\":1}"));
    // Three bytes are a mark plus half a unit; that odd tail gives no string at all.
    EXPECT_FALSE(pk::stringFromArchiveText(QByteArray("\xFF\xFE{", 3)).has_value());
}

TEST(ArchiveBytes, TextThatIsNotOneObjectGivesNoObject)
{
    // Empty text, an array, an unclosed object, single quotes and trailing text are each refused.
    for (const char *text : {"", "[1,2]", "{\"a\":1", "{'a':1}", "{\"a\":1} x"}) {
        SCOPED_TRACE(text);
        const QByteArray bytes = pk::compressArchive(pk::archiveTextFromString(QString::fromUtf8(text)));
        EXPECT_FALSE(pk::JsonFromAttachment(bytes).has_value());
    }
}

struct BadInput {
    const char *name;
    QByteArray bytes;
    qint64 bound;
    const char *message;
};

TEST(ArchiveBytes, BadInputGivesClearError)
{
    const QByteArray good = pk::AttachmentFromJson(sampleTask());
    QByteArray flipped = good;
    flipped[flipped.size() - 1] = char(flipped[flipped.size() - 1] ^ 0x55); // Adler-32 mismatch
    // Eight MiB of zeros compresses to a small stream, so it passes a size check on the input and
    // fails only against the 1 MiB bound on the inflated text.
    const QByteArray bomb = pk::compressArchive(QByteArray(8 << 20, '\0'));
    // Empty and truncated streams are called incomplete; foreign bytes, uncompressed text and a
    // bad checksum are called corrupted.
    const BadInput cases[] = {
        {"empty", QByteArray(), pk::kMaxArchiveTextBytes, "任务存档数据不完整，无法解压！"},
        {"truncated", good.left(good.size() / 2), pk::kMaxArchiveTextBytes, "任务存档数据不完整，无法解压！"},
        {"not zlib", QByteArray("PK\x03\x04 not a zlib stream"), pk::kMaxArchiveTextBytes,
         "任务存档数据已损坏，无法解压！"},
        {"raw text", pk::archiveTextFromString(QStringLiteral("{}")), pk::kMaxArchiveTextBytes,
         "任务存档数据已损坏，无法解压！"},
        {"bad checksum", flipped, pk::kMaxArchiveTextBytes, "任务存档数据已损坏，无法解压！"},
        {"bomb", bomb, 1 << 20, "任务存档数据过大，无法解压！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            pk::inflateArchive(c.bytes, c.bound);
            ADD_FAILURE() << "no error";
        } catch (const pk::ArchiveError &e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.message));
        }
    }
    // A text exactly at the bound still reads.
    EXPECT_EQ(pk::inflateArchive(bomb, 8 << 20).size(), 8 << 20);
}

TEST(ArchiveBytes, LocalFileRoundTripAndErrors)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("任务.jsz"));
    pk::writeArchiveFile(file, pk::AttachmentFromJson(sampleTask()));
    EXPECT_EQ(pk::LoadJsonFile(file).value(), sampleTask());

    // Replacing keeps exactly the new bytes.
    pk::writeArchiveFile(file, QByteArray("x"));
    EXPECT_EQ(pk::readArchiveFile(file), QByteArray("x"));

    EXPECT_THROW(pk::LoadJsonFile(dir.filePath(QStringLiteral("missing.jsz"))), pk::ArchiveError);
    // A second argument of zero makes reading the one-byte file throw.
    EXPECT_THROW(pk::readArchiveFile(file, 0), pk::ArchiveError);
    EXPECT_THROW(pk::writeArchiveFile(dir.filePath(QStringLiteral("no/such/dir.jsz")), "x"), pk::ArchiveError);
}

// The three forms a task is saved in: the compressed archive (.jsz, also a
// cloud attachment), the raw archive text (.pk) and plain JSON (.json).
struct TaskForm {
    const char *suffix;
    // The captureless lambdas below convert to this plain function pointer.
    QByteArray (*bytes)(const QJsonObject &task);

    // Lets gtest print a form as its suffix in failure messages.
    friend std::ostream &operator<<(std::ostream &os, const TaskForm &f) { return os << "." << f.suffix; }
};

const TaskForm kTaskForms[] = {
    {"jsz", [](const QJsonObject &t) { return pk::AttachmentFromJson(t); }},
    {"pk", [](const QJsonObject &t) { return pk::archiveTextFromJson(t); }},
    {"json", [](const QJsonObject &t) { return QJsonDocument(t).toJson(QJsonDocument::Indented); }},
};

// A task large enough that even compressed it is well past the failure points.
QJsonObject largeTask(int seed)
{
    QJsonObject o = sampleTask();
    QJsonArray teachers;
    for (int i = 0; i < 300; ++i)
        teachers.append(QString(QChar(0x4E00 + (i * 131 + seed * 17) % 20000) + QString::number(i * 7919 % 1000)));
    o[QStringLiteral("Teachers")] = teachers;
    return o;
}

class ArchiveSaveFailure : public testing::TestWithParam<std::tuple<TaskForm, pktest::SaveFailure>> {};

// However the disk fails, the task saved before stays whole, nothing is left
// beside it, and the error names the file.
TEST_P(ArchiveSaveFailure, KeepsTheOldTaskAndNamesTheFile)
{
    const auto &[form, failure] = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("初一课表.") + QLatin1String(form.suffix));
    // The first save runs with no failure set, giving a known old file.
    pk::writeArchiveFile(file, form.bytes(largeTask(1)));
    const QByteArray before = pktest::fileBytes(file);
    const QStringList entries = pktest::folderEntries(dir.path());

    const QByteArray bytes = form.bytes(largeTask(2));
    ASSERT_GT(bytes.size(), 1000);
    try {
        // The guard lives only inside the try, so only this second save meets the failure.
        pktest::ScopedFailingSaves failing(failure);
        pk::writeArchiveFile(file, bytes);
        ADD_FAILURE() << "the save reported success";
    } catch (const pk::ArchiveError &e) {
        EXPECT_TRUE(pktest::isRefusal(e.text(), QStringLiteral("无法写入文件：") + file)) << e.text().toStdString();
    }
    // Equal bytes and an equal folder listing show the old task stayed whole and no leftover file
    // was added.
    EXPECT_EQ(pktest::fileBytes(file), before);
    EXPECT_EQ(pktest::folderEntries(dir.path()), entries);
}

INSTANTIATE_TEST_SUITE_P(Points, ArchiveSaveFailure,
                         testing::Combine(testing::ValuesIn(kTaskForms), testing::ValuesIn(pktest::kSaveFailures)),
                         [](const testing::TestParamInfo<ArchiveSaveFailure::ParamType> &info) {
                             // Names join the suffix and the failure name, so each combination is
                             // named in test output.
                             return std::string(std::get<0>(info.param).suffix) + "_" +
                                    pktest::saveFailureName({std::get<1>(info.param), info.index});
                         });

// A real disk that fills up under a small save: the new task fits in Qt's
// write buffer, so the disk refuses it only when the save is finished.
TEST(ArchiveSaveUnderFileSizeLimit, KeepsTheOldTaskOfEveryForm)
{
    for (const TaskForm &form : kTaskForms) {
        SCOPED_TRACE(form.suffix);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("初一课表.") + QLatin1String(form.suffix));
        pk::writeArchiveFile(file, form.bytes(sampleTask()));
        const QByteArray before = pktest::fileBytes(file);
        const QStringList entries = pktest::folderEntries(dir.path());

        const QByteArray bytes = form.bytes(largeTask(3));
        ASSERT_LT(bytes.size(), 16 * 1024) << "past Qt's write buffer the write itself fails";
        const auto refused = [&] {
            try {
                pk::writeArchiveFile(file, bytes);
            } catch (const pk::ArchiveError &e) {
                // Only the message that names the file and its size-limit note counts as a
                // refusal; a save that succeeds, or fails with any other text, does not.
                return e.text() == QStringLiteral("无法写入文件：") + file + QStringLiteral("（超出文件大小限制）");
            }
            return false;
        };
        // The limit is half the new size; a 10 000-byte text gets 5 000 bytes, so the save cannot
        // finish on disk.
        EXPECT_EQ(pktest::saveUnderFileSizeLimit(rlim_t(bytes.size() / 2), refused), pktest::ChildSave::Refused);
        EXPECT_EQ(pktest::fileBytes(file), before);
        EXPECT_EQ(pktest::folderEntries(dir.path()), entries);
    }
}

} // namespace
