#include "app/archive_bytes.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(uchar(bytes[0]), 0x78);
    EXPECT_EQ(uchar(bytes[1]), 0x9C);

    const QByteArray raw = pk::inflateArchive(bytes);
    ASSERT_GE(raw.size(), 2);
    EXPECT_EQ(uchar(raw[0]), 0xFF);
    EXPECT_EQ(uchar(raw[1]), 0xFE);
    EXPECT_EQ(raw.size() % 2, 0);
    // Indented, and no terminating zero.
    EXPECT_TRUE(raw.contains(QByteArray("\n\0", 2)));
    EXPECT_NE(raw.right(2), QByteArray(2, '\0'));
}

TEST(ArchiveBytes, ChineseTextIsWrittenAsItselfAndRoundTrips)
{
    const QByteArray raw = pk::inflateArchive(pk::AttachmentFromJson(sampleTask()));
    const QByteArray yuwen = pk::archiveTextFromString(QStringLiteral("语文")).mid(2);
    EXPECT_TRUE(raw.contains(yuwen));
    EXPECT_FALSE(raw.contains(pk::archiveTextFromString(QStringLiteral("\\u")).mid(2)));

    const auto back = pk::JsonFromAttachment(pk::AttachmentFromJson(sampleTask()));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, sampleTask());
}

TEST(ArchiveBytes, TextWithoutMarkIsReadOneBytePerCharacter)
{
    EXPECT_EQ(pk::stringFromArchiveText("{\"a\":1}").value(), QStringLiteral("{\"a\":1}"));
    EXPECT_FALSE(pk::stringFromArchiveText(QByteArray("\xFF\xFE{", 3)).has_value());
}

TEST(ArchiveBytes, TextThatIsNotOneObjectGivesNoObject)
{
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
    const QByteArray bomb = pk::compressArchive(QByteArray(8 << 20, '\0'));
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
    EXPECT_THROW(pk::readArchiveFile(file, 0), pk::ArchiveError);
    EXPECT_THROW(pk::writeArchiveFile(dir.filePath(QStringLiteral("no/such/dir.jsz")), "x"), pk::ArchiveError);
}

} // namespace
