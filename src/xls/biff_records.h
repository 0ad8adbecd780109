/*
 * Names the BIFF8 record identifiers so that the workbook reader and writer compare and write the
 * same values. Each record in a stream begins with its identifier and body length.
 */
#pragma once

// BIFF8 record identifiers shared by the reader and the writer.

#include <cstdint>

namespace pk::xls::rec {

constexpr uint16_t Formula = 0x0006;
constexpr uint16_t Eof = 0x000A;
constexpr uint16_t DateMode = 0x0022;
// FilePass marks an encrypted workbook stream.
constexpr uint16_t FilePass = 0x002F;
constexpr uint16_t Font = 0x0031;
constexpr uint16_t Continue = 0x003C;
constexpr uint16_t Window1 = 0x003D;
constexpr uint16_t CodePage = 0x0042;
constexpr uint16_t ColInfo = 0x007D;
constexpr uint16_t BoundSheet = 0x0085;
// MulRk and MulBlank pack several adjacent cells of one row into a single record.
constexpr uint16_t MulRk = 0x00BD;
constexpr uint16_t MulBlank = 0x00BE;
constexpr uint16_t RString = 0x00D6;
constexpr uint16_t Xf = 0x00E0;
constexpr uint16_t MergedCells = 0x00E5;
// LabelSst cells refer to strings in the Sst by index, and a long Sst goes on in Continue records.
constexpr uint16_t Sst = 0x00FC;
constexpr uint16_t LabelSst = 0x00FD;
constexpr uint16_t ExtSst = 0x00FF;
constexpr uint16_t Dimensions = 0x0200;
constexpr uint16_t Blank = 0x0201;
constexpr uint16_t Number = 0x0203;
constexpr uint16_t Label = 0x0204;
constexpr uint16_t BoolErr = 0x0205;
// String follows a Formula record and carries the formula's text result.
constexpr uint16_t String = 0x0207;
constexpr uint16_t Row = 0x0208;
constexpr uint16_t Window2 = 0x023E;
constexpr uint16_t Rk = 0x027E;
constexpr uint16_t Style = 0x0293;
constexpr uint16_t Format = 0x041E;
constexpr uint16_t Bof = 0x0809;

// Older BOF identifiers (BIFF2 to BIFF4).
constexpr uint16_t Bof2 = 0x0009;
constexpr uint16_t Bof3 = 0x0209;
constexpr uint16_t Bof4 = 0x0409;

// These are values inside a BOF record's body, not record identifiers: the BIFF version and
// whether the substream holds the workbook globals or a worksheet.
constexpr uint16_t BiffVersion8 = 0x0600;
constexpr uint16_t BofGlobals = 0x0005;
constexpr uint16_t BofWorksheet = 0x0010;

// Largest record body; longer data goes on in CONTINUE records.
constexpr int MaxRecordData = 8224;

} // namespace pk::xls::rec
