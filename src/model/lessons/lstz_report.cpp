// The change records of a temporary adjustment and the texts the export
// writes from them.

#include "model/lessons/cells.h"

#include <algorithm>

namespace pk {

namespace {

bool anyNonEmpty(const QList<QStringList> &weeks)
{
    return std::any_of(weeks.begin(), weeks.end(), [](const QStringList &w) { return !w.isEmpty(); });
}

// The same number of texts, each of either list found in the other.
bool sameTexts(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    return std::all_of(a.begin(), a.end(), [&](const QString &t) { return b.contains(t); }) &&
           std::all_of(b.begin(), b.end(), [&](const QString &t) { return a.contains(t); });
}

} // namespace

bool TLSTZReportDH::Check课减() const { return anyNonEmpty(WArray_课减); }

bool TLSTZReportDH::Check课加() const { return anyNonEmpty(WArray_课加); }

bool TLSTZReportDH::WArraySame(const QList<QStringList> &weeks)
{
    if (weeks.size() <= 1)
        return true;
    return std::all_of(weeks.begin() + 1, weeks.end(), [&](const QStringList &w) { return sameTexts(w, weeks.first()); });
}

QString TLSTZReportDH::ExportText(const QList<QStringList> &weeks)
{
    if (weeks.isEmpty())
        return QString();
    if (WArraySame(weeks))
        return weeks.first().join(u',');
    QStringList texts;
    for (const QStringList &w : weeks)
        texts.append(w.join(u','));
    return texts.join(u'|');
}

} // namespace pk
