#pragma once

#include "core/enums.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <map>
#include <memory>

namespace pk {

// One course character: what a course of this kind weighs and wants.
struct TUcCHAR {
    QString Uc;
    DGType Importance;
    bool Subdivide = false; // one subdivision per grade
    bool LPE = false;       // main subject, passed on to the subdivisions
    std::array<DGType, 4> KexArray_DG; // indexed by TKex 文 理 体 趣
    std::array<bool, 2> GH12 = {false, false}; // [0] good periods (1), [1] best periods (2)

    const DGType &Kex(TKex k) const { return KexArray_DG[size_t(k)]; }
    // level 1 good, 2 best.
    bool GH(int level) const { return GH12[size_t(level - 1)]; }
};

enum class TUcDISCFunc : quint8 { dfEqual, dfLike, dfStartsWith, dfEndsWith };

// One discrimination rule of a book.
struct TUcDISC {
    QString SensitiveStr;
    TUcDISCFunc Func = TUcDISCFunc::dfEqual;
    QString SimplestName;
    QString Uc;

    // Case counts: PE does not match pe.
    bool Matches(const QString &courseName) const;
};

// A course-name book: classifies course names as a school spells them.
class TUcBook {
public:
    static inline const QString kUnknownUc = QStringLiteral("unknown");
    static inline const QString kNoMatchSimplestName = QStringLiteral("◆");

    // Reads "Name", "CHARs" and "DISCs". A repeated character code, an
    // unknown "Func" word or a bad grade text raises PayloadError.
    static std::unique_ptr<TUcBook> CreateFromJosn(const QJsonObject &o);

    const QString &Name() const { return FName; }
    // The first matching rule decides; with none, "◆" and the "unknown"
    // character. Raises "TUcBook.Query" when the character to give is missing
    // (CheckComplete rules that out for a read payload).
    void Query(const QString &courseName, QString &simplestName, TUcCHAR &ch) const;
    // PayloadError unless every rule names a character of the book and the
    // book has its "unknown" character.
    void CheckComplete() const;

    const TUcCHAR *FindCHAR(const QString &uc) const;
    const std::map<QString, TUcCHAR> &CHARs() const { return FCHARs; }
    const QList<TUcDISC> &DISCs() const { return FDISCs; }

private:
    QString FName;
    std::map<QString, TUcCHAR> FCHARs;
    QList<TUcDISC> FDISCs;
};

// The account's books by name; owns them.
class TUcBooks {
public:
    // One book per array item; two books of one name raise PayloadError.
    static std::unique_ptr<TUcBooks> CreateFromJosn(const QJsonArray &a);

    const TUcBook *Find(const QString &name) const;
    int Count() const { return int(FBooks.size()); }
    const std::map<QString, std::unique_ptr<TUcBook>> &Books() const { return FBooks; }

private:
    std::map<QString, std::unique_ptr<TUcBook>> FBooks;
};

} // namespace pk
