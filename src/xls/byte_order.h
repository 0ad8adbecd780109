/*
 * Provides the little-endian reads and writes used for compound files and BIFF records. le16, le32
 * and leDouble decode from raw char pointers, the put functions append to a growing buffer, and
 * the set functions overwrite bytes already in it.
 */
#pragma once

// Little-endian access to the bytes of compound files and BIFF records.
// Readers take the caller's bounds for granted; every caller checks them.

#include <QByteArray>
#include <cstdint>
#include <cstring>

namespace pk::xls {

inline uint16_t le16(const char *p)
{
    // Going through unsigned char keeps bytes of 0x80 and above from sign-extending into the high
    // bits.
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return uint16_t(u[0] | (u[1] << 8));
}

inline uint32_t le32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24);
}

inline double leDouble(const char *p)
{
    // The double is assembled from two 32-bit halves, low first, and its bits are copied with
    // memcpy instead of a pointer cast.
    const uint64_t bits = uint64_t(le32(p)) | (uint64_t(le32(p + 4)) << 32);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Only the low byte of v is kept.
inline void put8(QByteArray &b, unsigned v) { b.append(char(v & 0xFF)); }

inline void put16(QByteArray &b, unsigned v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

inline void put32(QByteArray &b, uint32_t v)
{
    put16(b, v & 0xFFFF);
    // The low half goes first, so put32 of 0x01020304 appends the bytes 04 03 02 01.
    put16(b, v >> 16);
}

inline void putDouble(QByteArray &b, double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof d);
    put32(b, uint32_t(bits));
    put32(b, uint32_t(bits >> 32));
}

inline void set16(QByteArray &b, qsizetype at, unsigned v)
{
    // The set functions overwrite in place and never grow b, so the last byte written (at + 1
    // here, at + 3 for set32) must already lie inside it.
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

inline void set32(QByteArray &b, qsizetype at, uint32_t v)
{
    set16(b, at, v & 0xFFFF);
    set16(b, at + 2, v >> 16);
}

} // namespace pk::xls
