/*
 * Checks entity names in a fixed order and reports the first fault. checkNameShape classifies the
 * characters once, then tests for a leading digit and for width. checkNameText turns that fault
 * into the kind's message. refuseUnless lets callers chain checks with &&, so the first failing
 * check sets the keynote and the rest do not run.
 */
#include "model/entities/names.h"

#include "core/errors.h"
#include "core/text_utils.h"

namespace pk {

TNameFault checkNameShape(const QString &name, int maxWidth, bool leadingDigitAllowed)
{
    if (name.isEmpty())
        return TNameFault::Empty;
    int firstClass = -1;
    int width = 0;
    if (!ClassifyNameChars(name, firstClass, width))
        return TNameFault::BadChar;
    if (!leadingDigitAllowed && firstClass == nccDigit)
        return TNameFault::LeadingDigit;
    if (width > maxWidth)
        return TNameFault::TooWide;
    return TNameFault::None;
}

bool checkNameText(const QString &name, int maxWidth, bool leadingDigitAllowed, const TNameMessages &messages,
                   QString &strErr)
{
    strErr.clear();
    switch (checkNameShape(name, maxWidth, leadingDigitAllowed)) {
    case TNameFault::None:
        return true;
    case TNameFault::Empty:
        // An empty name leaves strErr empty; each caller words that case itself.
        break;
    case TNameFault::BadChar:
        strErr = QString::fromUtf8(messages.badChar);
        break;
    case TNameFault::LeadingDigit:
        strErr = QString::fromUtf8(messages.leadingDigit);
        break;
    case TNameFault::TooWide:
        strErr = QString::fromUtf8(messages.tooWide);
        break;
    }
    return false;
}

bool refuseUnless(bool ok, const QString &keynote, TError2 &err)
{
    if (!ok)
        err.SetKeynote(keynote);
    return ok;
}

} // namespace pk
