#pragma once

// The compound file (structured storage) container that holds a workbook's
// "Workbook" stream: reading versions 3 and 4, writing version 3.

#include "xls/xls_error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace pk::xls {

class CompoundFileReader {
public:
    // Checks the header and loads the allocation tables and the directory.
    bool open(const QByteArray &file, Error &error);

    // Names of the streams directly under the root storage, in directory order.
    QStringList rootStreams() const;

    // The stream of that name under the root (names compare case-insensitively
    // as in the container's own rules); false with an error when it is absent
    // or its sector chain is broken.
    bool readStream(const QString &name, QByteArray &out, Error &error) const;

private:
    struct Entry {
        QString name;
        int type = 0;
        uint32_t left = 0, right = 0, child = 0;
        uint32_t start = 0;
        uint64_t size = 0;
    };

    bool readChain(uint32_t start, uint64_t size, QByteArray &out, Error &error) const;
    bool readMiniChain(uint32_t start, uint64_t size, QByteArray &out, Error &error) const;
    const char *sector(uint32_t id) const;

    QByteArray m_file;
    int m_sectorSize = 512;
    uint32_t m_sectorCount = 0;
    uint32_t m_miniCutoff = 4096;
    std::vector<uint32_t> m_fat;
    std::vector<uint32_t> m_miniFat;
    QByteArray m_miniStream;
    std::vector<Entry> m_entries;
    std::vector<int> m_rootChildren;
};

// A version 3 compound file (512-byte sectors) that holds one stream under
// the root; streams under 4096 bytes go to the mini stream, and allocation
// tables beyond the header's 109 slots are listed in DIFAT sectors.
QByteArray buildCompoundFile(const QString &streamName, const QByteArray &stream);

} // namespace pk::xls
