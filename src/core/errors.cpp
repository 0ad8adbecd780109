/*
 * Renders error reports as text and shows them through the installed notifier as errors, with CR
 * LF between lines.
 */
#include "core/errors.h"

#include "core/notifier.h"

namespace pk {

QString TError2::Text() const
{
    // Without details the keynote stands alone, with no trailing colon.
    if (Details.isEmpty())
        return Keynote;
    QString t = Keynote + u':';
    for (const QString &d : Details)
        t += QStringLiteral("\r\n") + d;
    return t;
}

void TError2::Dialog(const QString &caption) const { notifier().error(caption, Text()); }

QString TErrors::ToText() const
{
    QString t;
    for (std::ptrdiff_t i = 0; i < Items.GetLen(); ++i) {
        if (i > 0)
            t += QStringLiteral("\r\n");
        t += Items[i].Value;
    }
    return t;
}

void TErrors::Dialog(const QString &caption) const { notifier().error(caption, ToText()); }

} // namespace pk
