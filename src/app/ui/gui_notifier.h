#pragma once

#include "core/notifier.h"

namespace pk {

// Messages as modal message boxes over the active window, with the icon of
// their kind.
class TMessageBoxNotifier final : public Notifier {
public:
    void error(const QString &caption, const QString &text) override;
    void information(const QString &caption, const QString &text) override;
    void warning(const QString &caption, const QString &text) override;
    bool question(const QString &caption, const QString &text) override;
    bool questionDefaultNo(const QString &caption, const QString &text) override;
    Answer questionYesNoCancel(const QString &caption, const QString &text) override;
};

} // namespace pk
