#include "model/entities/names.h"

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

} // namespace pk
