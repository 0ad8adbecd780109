#pragma once

#include <QString>

namespace pk::xls {

// Why a workbook could not be read or written. The message is shown to the
// user as it stands; callers and tests branch on the kind.
enum class ErrorKind {
    None,
    Io,              // the file cannot be opened, read or written
    NotWorkbook,     // not a compound file, or no workbook stream in it
    Xlsx,            // an Excel 2007+ (zip) workbook
    Biff5,           // Excel 5.0/95 or older
    Encrypted,       // protected by an opening password
    Corrupt,         // a compound file or BIFF structure that does not hold together
    TooLarge,        // beyond what this program accepts or the format can hold
    Invalid,         // the writer was asked for something the format cannot hold
};

struct Error {
    ErrorKind kind = ErrorKind::None;
    QString message;

    bool isError() const { return kind != ErrorKind::None; }
    static Error make(ErrorKind kind, const QString &detail = QString());
};

} // namespace pk::xls
