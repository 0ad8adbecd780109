/*
 * Reads and writes the compound-file container. open parses the header, gathers the FAT sector
 * list from the header slots and the DIFAT chain, then loads the FAT, the directory and, when the
 * root entry has a size, the mini stream with its mini FAT. readStream then looks a name up among
 * the root's children and follows either a FAT chain or a mini-FAT chain. Every chain walk and the
 * directory tree walk keep a visited mark, so a damaged file ends in a Corrupt error instead of a
 * loop. buildCompoundFile does not use the reader: it lays out one stream as FAT, DIFAT,
 * directory, mini FAT and data sectors, in that order.
 */
#include "xls/compound_file.h"

#include "core/ascii.h"
#include "xls/byte_order.h"

#include <algorithm>

namespace pk::xls {

namespace {

constexpr uint32_t kFree = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr int kMiniSectorSize = 64;
constexpr int kEntrySize = 128;
constexpr int kHeaderDifatSlots = 109;
const char kSignature[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};

constexpr int kTypeStorage = 1;
constexpr int kTypeStream = 2;
constexpr int kTypeRoot = 5;

// Every structural fault below is reported through this helper, as a Corrupt error carrying the
// message.
Error corrupt(const char *what) { return Error::make(ErrorKind::Corrupt, QString::fromUtf8(what)); }

} // namespace

// Sector 0 starts right after the header, which takes one sector's worth of bytes, so with
// 512-byte sectors sector 2 begins at byte 1536. Callers check id against m_sectorCount, and open
// pads m_file so that every counted sector can be read whole.
const char *CompoundFileReader::sector(uint32_t id) const
{
    return m_file.constData() + (qsizetype(id) + 1) * m_sectorSize;
}

bool CompoundFileReader::open(const QByteArray &file, Error &error)
{
    // A ZIP archive gets its own error kind, Xlsx, instead of NotWorkbook.
    if (file.startsWith(QByteArrayLiteral("PK\x03\x04"))) {
        error = Error::make(ErrorKind::Xlsx);
        return false;
    }
    // 512 bytes is the smallest header this function reads, and the signature must match byte for
    // byte.
    if (file.size() < 512 || std::memcmp(file.constData(), kSignature, 8) != 0) {
        error = Error::make(ErrorKind::NotWorkbook);
        return false;
    }
    const char *h = file.constData();
    const int major = le16(h + 0x1A);
    const int shift = le16(h + 0x1E);
    // Only two pairings are accepted: version 3 with shift 9 (512-byte sectors) and version 4 with
    // shift 12 (4096-byte sectors).
    if (!((major == 3 && shift == 9) || (major == 4 && shift == 12)) || le16(h + 0x20) != 6) {
        error = corrupt("扇区大小不受支持");
        return false;
    }
    m_sectorSize = 1 << shift;
    // With 4096-byte sectors the header fills a whole sector, so a file between 512 and 4096 bytes
    // fails here.
    if (file.size() < m_sectorSize) {
        error = corrupt("文件头不完整");
        return false;
    }
    // A short last sector is padded so that every counted sector is whole.
    m_file = file;
    const qsizetype body = file.size() - m_sectorSize;
    // Rounds the body up to whole sectors: 1000 bytes after a 512-byte header give 2 sectors, and
    // the copy grows to 1536 bytes.
    m_sectorCount = uint32_t((body + m_sectorSize - 1) / m_sectorSize);
    m_file.resize((qsizetype(m_sectorCount) + 1) * m_sectorSize, '\0');
    // resize may reallocate the buffer, so h is taken again from the padded copy.
    h = m_file.constData();
    m_miniCutoff = le32(h + 0x38);

    // FAT sector numbers: 109 in the header, the rest in the DIFAT chain.
    const uint32_t fatCount = le32(h + 0x2C);
    // A FAT sector count above the file's sector count cannot be real, and this check also bounds
    // the reserve below.
    if (fatCount > m_sectorCount) {
        error = corrupt("分配表扇区数超出文件大小");
        return false;
    }
    std::vector<uint32_t> fatSectors;
    fatSectors.reserve(fatCount);
    // Header slots are read only while FAT sectors are still missing, so unused slots are never
    // taken as sector numbers.
    for (int i = 0; i < kHeaderDifatSlots && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(le32(h + 0x4C + 4 * i));
    uint32_t difat = le32(h + 0x44);
    // A DIFAT sector holds sector numbers in all but its last four bytes, which name the next
    // DIFAT sector; that gives 127 numbers per 512-byte sector.
    const int perDifat = m_sectorSize / 4 - 1;
    // Visited DIFAT sectors are marked, so a chain that loops back fails instead of running on.
    std::vector<bool> seenDifat(m_sectorCount, false);
    while (fatSectors.size() < fatCount) {
        if (difat >= m_sectorCount) {
            error = corrupt("DIFAT链断裂");
            return false;
        }
        if (seenDifat[difat]) {
            error = corrupt("DIFAT链循环");
            return false;
        }
        seenDifat[difat] = true;
        const char *s = sector(difat);
        for (int i = 0; i < perDifat && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(le32(s + 4 * i));
        difat = le32(s + 4 * perDifat);
    }
    const int perSector = m_sectorSize / 4;
    m_fat.clear();
    m_fat.reserve(size_t(fatCount) * perSector);
    // Each listed FAT sector is bounds-checked before its entries are appended. The resulting
    // m_fat is indexed by sector id and gives the next sector of that chain.
    for (uint32_t id : fatSectors) {
        if (id >= m_sectorCount) {
            error = corrupt("分配表扇区越界");
            return false;
        }
        const char *s = sector(id);
        for (int i = 0; i < perSector; ++i)
            m_fat.push_back(le32(s + 4 * i));
    }

    // Directory.
    QByteArray dir;
    // The directory is read to its chain's end marker, not to a stored length.
    if (!readChain(le32(h + 0x30), UINT64_MAX, dir, error))
        return false;
    // Trailing bytes too short for a whole 128-byte entry are ignored.
    const qsizetype entryCount = dir.size() / kEntrySize;
    if (entryCount == 0) {
        error = corrupt("目录为空");
        return false;
    }
    m_entries.clear();
    m_entries.reserve(size_t(entryCount));
    for (qsizetype i = 0; i < entryCount; ++i) {
        const char *e = dir.constData() + i * kEntrySize;
        Entry en;
        // The stored name length is in bytes and includes the terminator. It is capped at the
        // 64-byte name field, and a zero character ends the name early.
        const int nameBytes = std::min<int>(le16(e + 0x40), 64);
        for (int k = 0; k + 1 < nameBytes; k += 2) {
            const char16_t c = le16(e + k);
            if (c == 0)
                break;
            en.name.append(QChar(c));
        }
        en.type = static_cast<unsigned char>(e[0x42]);
        en.left = le32(e + 0x44);
        en.right = le32(e + 0x48);
        en.child = le32(e + 0x4C);
        en.start = le32(e + 0x74);
        en.size = le32(e + 0x78);
        // Only version 4 uses the high half of the size; in version 3 sizes stay 32-bit.
        if (major == 4)
            en.size |= uint64_t(le32(e + 0x7C)) << 32;
        m_entries.push_back(en);
    }
    // Entry 0 must be the root, because its child field starts the tree walked below.
    if (m_entries[0].type != kTypeRoot) {
        error = corrupt("缺少根目录项");
        return false;
    }

    // The root's children form a tree through left and right siblings; a
    // visited mark keeps a looping tree from running forever.
    m_rootChildren.clear();
    std::vector<bool> seen(m_entries.size(), false);
    std::vector<uint32_t> stack{m_entries[0].child};
    while (!stack.empty()) {
        const uint32_t id = stack.back();
        stack.pop_back();
        // Bad ids are skipped instead of failing, so a damaged sibling link loses only that
        // branch.
        if (id == kNoStream || id >= m_entries.size() || seen[id])
            continue;
        seen[id] = true;
        const Entry &en = m_entries[id];
        // Only storages and streams are kept, but the siblings of every entry are still followed.
        if (en.type == kTypeStream || en.type == kTypeStorage)
            m_rootChildren.push_back(int(id));
        stack.push_back(en.left);
        stack.push_back(en.right);
    }
    // After sorting, the order is the entries' directory indexes, not the tree's order.
    std::sort(m_rootChildren.begin(), m_rootChildren.end());

    // Mini stream and its allocation table, loaded only when some stream may use them.
    m_miniStream.clear();
    m_miniFat.clear();
    const Entry &root = m_entries[0];
    // An empty root means no mini stream is loaded. A later read of a non-empty small stream then
    // fails in readMiniChain, because no mini sectors are available.
    if (root.size > 0) {
        // The mini stream is the root entry's own FAT chain, cut to the root's size.
        if (!readChain(root.start, root.size, m_miniStream, error))
            return false;
        QByteArray miniFat;
        if (!readChain(le32(h + 0x3C), UINT64_MAX, miniFat, error))
            return false;
        m_miniFat.reserve(size_t(miniFat.size() / 4));
        // A trailing partial entry of the mini FAT is dropped.
        for (qsizetype i = 0; i + 4 <= miniFat.size(); i += 4)
            m_miniFat.push_back(le32(miniFat.constData() + i));
    }
    return true;
}

// Storages among the root's children are left out.
QStringList CompoundFileReader::rootStreams() const
{
    QStringList names;
    for (int id : m_rootChildren)
        if (m_entries[size_t(id)].type == kTypeStream)
            names << m_entries[size_t(id)].name;
    return names;
}

bool CompoundFileReader::readStream(const QString &name, QByteArray &out, Error &error) const
{
    // The first stream whose name matches wins. With a cutoff of 4096, a 4095-byte stream reads
    // through the mini chain and a 4096-byte one through the FAT.
    for (int id : m_rootChildren) {
        const Entry &en = m_entries[size_t(id)];
        if (en.type != kTypeStream || !asciiEqualsIgnoreCase(en.name, name))
            continue;
        if (en.size < m_miniCutoff)
            return readMiniChain(en.start, en.size, out, error);
        return readChain(en.start, en.size, out, error);
    }
    // A missing stream is reported as not a workbook, not as corruption.
    error = Error::make(ErrorKind::NotWorkbook);
    return false;
}

// Follows a chain of whole sectors. With size UINT64_MAX the chain is read to
// its end; otherwise exactly as many sectors as the size needs. Either way
// no more steps than there are sectors, so a looping chain ends in an error.
bool CompoundFileReader::readChain(uint32_t start, uint64_t size, QByteArray &out, Error &error) const
{
    out.clear();
    const bool whole = size == UINT64_MAX;
    if (!whole && size == 0)
        return true;
    // The sector count is rounded up: 1000 bytes need 2 sectors of 512 bytes.
    const uint64_t needed = whole ? 0 : (size + m_sectorSize - 1) / m_sectorSize;
    // A size larger than the whole file fails before anything is reserved.
    if (!whole && needed > m_sectorCount) {
        error = corrupt("数据流长度超出文件大小");
        return false;
    }
    if (!whole)
        out.reserve(qsizetype(needed) * m_sectorSize);
    std::vector<bool> seen(m_sectorCount, false);
    uint32_t id = start;
    uint64_t steps = 0;
    while (whole ? id != kEndOfChain : steps < needed) {
        // Both bounds are checked, because the FAT may list fewer ids than the file has sectors.
        if (id >= m_sectorCount || id >= m_fat.size()) {
            error = corrupt("扇区链越界");
            return false;
        }
        if (seen[id]) {
            error = corrupt("扇区链循环");
            return false;
        }
        seen[id] = true;
        ++steps;
        out.append(sector(id), m_sectorSize);
        id = m_fat[id];
    }
    // The slack of the last sector is cut away, so out holds exactly size bytes.
    if (!whole)
        out.truncate(qsizetype(size));
    return true;
}

// Uses the same walk as readChain, over 64-byte mini sectors inside m_miniStream, with the mini
// FAT giving each next id. Unlike readChain, it always needs a known size.
bool CompoundFileReader::readMiniChain(uint32_t start, uint64_t size, QByteArray &out, Error &error) const
{
    out.clear();
    if (size == 0)
        return true;
    // available counts the whole mini sectors in the loaded mini stream. With none loaded it is 0,
    // and any non-empty read fails.
    const uint64_t available = uint64_t(m_miniStream.size()) / kMiniSectorSize;
    const uint64_t needed = (size + kMiniSectorSize - 1) / kMiniSectorSize;
    if (needed > available) {
        error = corrupt("迷你流长度不足");
        return false;
    }
    out.reserve(qsizetype(size));
    std::vector<bool> seen(size_t(available), false);
    uint32_t id = start;
    for (uint64_t i = 0; i < needed; ++i) {
        if (id >= available || id >= m_miniFat.size()) {
            error = corrupt("迷你扇区链越界");
            return false;
        }
        if (seen[id]) {
            error = corrupt("迷你扇区链循环");
            return false;
        }
        seen[id] = true;
        out.append(m_miniStream.constData() + qsizetype(id) * kMiniSectorSize, kMiniSectorSize);
        id = m_miniFat[id];
    }
    out.truncate(qsizetype(size));
    return true;
}

namespace {

// Appends one 128-byte directory entry with no siblings. Names are cut to 31 UTF-16 units so the
// terminator fits the 64-byte field, and the length field counts that terminator, so "Workbook"
// stores 18. Type 0 marks an unused entry, which keeps a start of 0.
void putEntry(QByteArray &dir, const QString &name, int type, uint32_t child, uint32_t start, uint32_t size)
{
    QByteArray e(kEntrySize, '\0');
    const qsizetype n = std::min<qsizetype>(name.size(), 31);
    for (qsizetype i = 0; i < n; ++i)
        set16(e, 2 * i, name[i].unicode());
    set16(e, 0x40, n == 0 ? 0 : unsigned((n + 1) * 2));
    e[0x42] = char(type);
    e[0x43] = type == 0 ? 0 : 1; // black: a lone node is a valid red-black tree
    set32(e, 0x44, kNoStream);
    set32(e, 0x48, kNoStream);
    set32(e, 0x4C, child);
    set32(e, 0x74, type == 0 ? 0 : start);
    set32(e, 0x78, size);
    dir.append(e);
}

} // namespace

QByteArray buildCompoundFile(const QString &streamName, const QByteArray &stream)
{
    constexpr uint32_t ss = 512;
    const uint32_t size = uint32_t(stream.size());
    // Below 4096 bytes the stream goes into the mini stream, matching the cutoff written into the
    // header below.
    const bool mini = size < 4096;
    const uint32_t miniSectors = mini ? (size + kMiniSectorSize - 1) / kMiniSectorSize : 0;
    const uint32_t miniFatSectors = (miniSectors * 4 + ss - 1) / ss;
    const uint32_t containerSectors = (miniSectors * kMiniSectorSize + ss - 1) / ss;
    const uint32_t streamSectors = mini ? 0 : (size + ss - 1) / ss;
    const uint32_t dataSectors = 1 + miniFatSectors + containerSectors + streamSectors;

    // The FAT must also map its own sectors and the DIFAT sectors.
    uint32_t fatSectors = 0, difatSectors = 0;
    // The loop runs to a fixed point because adding FAT or DIFAT sectors can require more of them.
    // Each FAT sector maps 128 sectors, and each DIFAT sector lists 127 FAT sectors beyond the
    // header's 109. For a 100-byte stream dataSectors is 3: the first pass sets one FAT sector,
    // and the second finds that a total of 4 still needs only one.
    for (;;) {
        const uint32_t total = dataSectors + fatSectors + difatSectors;
        const uint32_t f = (total + 127) / 128;
        const uint32_t x = f > kHeaderDifatSlots ? (f - kHeaderDifatSlots + 126) / 127 : 0;
        if (f == fatSectors && x == difatSectors)
            break;
        fatSectors = f;
        difatSectors = x;
    }
    const uint32_t dirSector = fatSectors + difatSectors;
    const uint32_t miniFatStart = dirSector + 1;
    const uint32_t containerStart = miniFatStart + miniFatSectors;
    const uint32_t streamStart = containerStart + containerSectors;
    const uint32_t totalSectors = streamStart + streamSectors;

    // The FAT's own sectors and the DIFAT sectors are flagged and the rest start free; the chains
    // are then written as runs of consecutive sectors.
    std::vector<uint32_t> fat(size_t(fatSectors) * 128, kFree);
    for (uint32_t i = 0; i < fatSectors; ++i)
        fat[i] = kFatSector;
    for (uint32_t i = 0; i < difatSectors; ++i)
        fat[fatSectors + i] = kDifatSector;
    // Links count sectors in order starting from first and ends the last with the end marker; a
    // count of 0 writes nothing.
    auto chain = [&fat](uint32_t first, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i)
            fat[first + i] = i + 1 < count ? first + i + 1 : kEndOfChain;
    };
    chain(dirSector, 1);
    chain(miniFatStart, miniFatSectors);
    chain(containerStart, containerSectors);
    chain(streamStart, streamSectors);

    QByteArray out;
    out.reserve(qsizetype(totalSectors + 1) * ss);
    // The header fields below add up to exactly 512 bytes, so the sectors that follow line up with
    // their ids.
    out.append(kSignature, 8);
    out.append(16, '\0');
    put16(out, 0x003E);
    put16(out, 3);
    put16(out, 0xFFFE);
    put16(out, 9);
    put16(out, 6);
    out.append(6, '\0');
    put32(out, 0); // directory sectors: always 0 in version 3
    put32(out, fatSectors);
    put32(out, dirSector);
    put32(out, 0);
    put32(out, 4096);
    // The mini FAT and DIFAT starts are the end marker when those tables are absent.
    put32(out, miniFatSectors ? miniFatStart : kEndOfChain);
    put32(out, miniFatSectors);
    put32(out, difatSectors ? fatSectors : kEndOfChain);
    put32(out, difatSectors);
    // The header slots list FAT sectors from 0 onward, since those sectors sit at the start of the
    // file.
    for (uint32_t i = 0; i < kHeaderDifatSlots; ++i)
        put32(out, i < fatSectors ? i : kFree);

    for (uint32_t v : fat)
        put32(out, v);
    // DIFAT sector d lists FAT sectors from 109 + 127·d. Its last slot names the next DIFAT
    // sector, which directly follows it.
    for (uint32_t d = 0; d < difatSectors; ++d) {
        for (uint32_t i = 0; i < 127; ++i) {
            const uint32_t k = kHeaderDifatSlots + d * 127 + i;
            put32(out, k < fatSectors ? k : kFree);
        }
        put32(out, d + 1 < difatSectors ? fatSectors + d + 1 : kEndOfChain);
    }

    QByteArray dir;
    // The root's child is entry 1, the stream, and the root's start and size describe the
    // mini-stream container. Two empty entries fill out the directory sector, since four 128-byte
    // entries make 512 bytes.
    putEntry(dir, QStringLiteral("Root Entry"), kTypeRoot, 1, containerSectors ? containerStart : kEndOfChain,
             miniSectors * kMiniSectorSize);
    // A small stream starts at mini sector 0. An empty one has no sector and gets the end marker.
    putEntry(dir, streamName, kTypeStream, kNoStream, mini ? (miniSectors ? 0 : kEndOfChain) : streamStart, size);
    putEntry(dir, QString(), 0, kNoStream, 0, 0);
    putEntry(dir, QString(), 0, kNoStream, 0, 0);
    out.append(dir);

    // The mini FAT chains mini sectors 0 to miniSectors - 1 in order and leaves the rest of its
    // sectors free.
    if (miniFatSectors) {
        QByteArray mf;
        for (uint32_t i = 0; i < miniFatSectors * 128; ++i)
            put32(mf, i < miniSectors ? (i + 1 < miniSectors ? i + 1 : kEndOfChain) : kFree);
        out.append(mf);
    }
    // The stream bytes always go last: into the container sectors for a small stream, or into its
    // own sectors otherwise. The final padding makes the file a whole number of sectors.
    out.append(stream);
    out.append(qsizetype((ss - out.size() % ss) % ss), '\0');
    return out;
}

} // namespace pk::xls
