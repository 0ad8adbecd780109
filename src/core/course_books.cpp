/*
 * Builds course-name books from a JSON payload and answers which course character a course name
 * belongs to. CreateFromJosn reads a book's characters into a map keyed by code and its rules into
 * a list that keeps payload order. TUcBooks reads an array of books into a map keyed by book name.
 * Query walks the rules in order, so the first match wins, then looks the chosen code up among the
 * characters. CheckComplete, run on a read book, makes sure that this lookup cannot fail.
 */
#include "core/course_books.h"

#include "core/ascii.h"
#include "core/fault.h"
#include "core/payload_json.h"

namespace pk {

bool TUcDISC::Matches(const QString &courseName) const
{
    // Every test is case-sensitive, and dfLike is a plain substring test, not a pattern.
    switch (Func) {
    case TUcDISCFunc::dfEqual: return courseName == SensitiveStr;
    case TUcDISCFunc::dfLike: return courseName.contains(SensitiveStr);
    case TUcDISCFunc::dfStartsWith: return courseName.startsWith(SensitiveStr);
    case TUcDISCFunc::dfEndsWith: return courseName.endsWith(SensitiveStr);
    }
    // Reached only for a Func value outside the four named ones.
    return false;
}

namespace {

// The word is compared with each of the four names in turn. A word that matches none is refused,
// and the message lists the accepted words.
TUcDISCFunc funcFromWord(const QString &word, const QString &where)
{
    const struct {
        const char *word;
        TUcDISCFunc func;
    } words[] = {{"Equal", TUcDISCFunc::dfEqual},
                 {"Like", TUcDISCFunc::dfLike},
                 {"StartsWith", TUcDISCFunc::dfStartsWith},
                 {"EndsWith", TUcDISCFunc::dfEndsWith}};
    for (const auto &w : words)
        if (asciiEqualsIgnoreCase(word, QLatin1String(w.word)))
            return w.func;
    payload::refuseValue(where, QStringLiteral("Func"), word,
                         QStringLiteral("应为 Equal、Like、StartsWith 或 EndsWith"));
}

// Parses a grade text such as "↑2" or "1" through TryFNSTo; text that does not parse is refused,
// with kDGTypeFNSRange given as the expected form.
DGType grade(const QJsonObject &o, const QString &key, const QString &where)
{
    const QString text = payload::text(o, key, where);
    DGType g;
    if (!g.TryFNSTo(text))
        payload::refuseValue(where, key, text, QString::fromUtf16(kDGTypeFNSRange));
    return g;
}

} // namespace

std::unique_ptr<TUcBook> TUcBook::CreateFromJosn(const QJsonObject &o)
{
    using namespace payload;
    auto book = std::make_unique<TUcBook>();
    book->FName = text(o, QStringLiteral("Name"), QStringLiteral("UcBooks"));
    // The shown book name prefixes every error location, so a bad item reads as
    // UcBooks.<name>.CHARs[3].
    const QString where = QStringLiteral("UcBooks.") + payload::shownValue(book->FName);

    const QJsonArray chars = array(o, QStringLiteral("CHARs"), where);
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const QString at = where + QStringLiteral(".CHARs[%1]").arg(i);
        const QJsonObject co = item(chars[i], at);
        TUcCHAR ch;
        ch.Uc = text(co, QStringLiteral("Uc"), at);
        ch.Importance = grade(co, QStringLiteral("Importance"), at);
        ch.Subdivide = boolean(co, QStringLiteral("Subdivide"), at);
        ch.LPE = boolean(co, QStringLiteral("LPE"), at);
        // The four kex grades are read under keys that are the kexes' own characters, 文, 理, 体 and
        // 趣, and each is stored at its kex's index.
        const TKex kexes[] = {TKex::文, TKex::理, TKex::体, TKex::趣};
        for (TKex k : kexes)
            ch.KexArray_DG[size_t(k)] = grade(co, QString(TKexHelper::ToCHCHAR(k)), at);
        ch.GH12[0] = boolean(co, QStringLiteral("GH1"), at);
        ch.GH12[1] = boolean(co, QStringLiteral("GH2"), at);
        // A code may appear only once per book. A second one raises an error instead of being
        // dropped silently by emplace.
        if (book->FCHARs.count(ch.Uc))
            throw PayloadError(
                QStringLiteral("登录数据有误：“%1”中的字符“%2”重复").arg(where, payload::shownValue(ch.Uc)));
        book->FCHARs.emplace(ch.Uc, ch);
    }

    const QJsonArray discs = array(o, QStringLiteral("DISCs"), where);
    for (qsizetype i = 0; i < discs.size(); ++i) {
        const QString at = where + QStringLiteral(".DISCs[%1]").arg(i);
        const QJsonObject d = item(discs[i], at);
        TUcDISC rule;
        rule.SensitiveStr = text(d, QStringLiteral("SensitiveStr"), at);
        rule.Func = funcFromWord(text(d, QStringLiteral("Func"), at), at);
        rule.SimplestName = text(d, QStringLiteral("SimplestName"), at);
        rule.Uc = text(d, QStringLiteral("Uc"), at);
        // Rules keep payload order, which Query depends on because the first matching rule
        // decides.
        book->FDISCs.append(rule);
    }
    return book;
}

const TUcCHAR *TUcBook::FindCHAR(const QString &uc) const
{
    const auto it = FCHARs.find(uc);
    return it == FCHARs.end() ? nullptr : &it->second;
}

void TUcBook::Query(const QString &courseName, QString &simplestName, TUcCHAR &ch) const
{
    // These defaults apply when no rule matches: the name "◆" and the "unknown" character.
    QString simplest = kNoMatchSimplestName;
    QString uc = kUnknownUc;
    for (const TUcDISC &rule : FDISCs) {
        if (rule.Matches(courseName)) {
            simplest = rule.SimplestName;
            uc = rule.Uc;
            // Stopping at the first match means an earlier, broader rule shadows any later ones.
            break;
        }
    }
    const TUcCHAR *found = FindCHAR(uc);
    // Raises only when the chosen code, or "unknown" when nothing matched, is missing from the
    // book. The outputs are assigned after this check, so they stay untouched on a raise.
    if (!found)
        raise("TUcBook.Query");
    simplestName = simplest;
    ch = *found;
}

void TUcBook::CheckComplete() const
{
    // Checks the fallback character first, then every rule's target, so Query cannot reach its
    // raise for a book that passes.
    if (!FindCHAR(kUnknownUc))
        throw PayloadError(
            QStringLiteral("登录数据有误：科目名册“%1”缺少字符“unknown”").arg(payload::shownValue(FName)));
    for (const TUcDISC &rule : FDISCs)
        if (!FindCHAR(rule.Uc))
            throw PayloadError(QStringLiteral("登录数据有误：科目名册“%1”的规则“%2”所指字符“%3”不存在")
                                   .arg(payload::shownValue(FName), payload::shownValue(rule.SensitiveStr),
                                        payload::shownValue(rule.Uc)));
}

std::unique_ptr<TUcBooks> TUcBooks::CreateFromJosn(const QJsonArray &a)
{
    auto books = std::make_unique<TUcBooks>();
    for (qsizetype i = 0; i < a.size(); ++i) {
        auto book = TUcBook::CreateFromJosn(payload::item(a[i], QStringLiteral("UcBooks[%1]").arg(i)));
        const QString name = book->Name();
        // Book names must be unique across the array, and the error names the duplicate.
        if (books->FBooks.count(name))
            throw PayloadError(QStringLiteral("登录数据有误：科目名册“%1”重复").arg(payload::shownValue(name)));
        books->FBooks.emplace(name, std::move(book));
    }
    return books;
}

const TUcBook *TUcBooks::Find(const QString &name) const
{
    // Gives nullptr for an unknown name; the book stays owned by this object.
    const auto it = FBooks.find(name);
    return it == FBooks.end() ? nullptr : it->second.get();
}

} // namespace pk
