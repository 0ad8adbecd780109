#pragma once

#include "core/notifier.h"

class QWidget;

namespace pk {

// The notifier of the windowed program: modal message boxes over the active
// window. Texts are shown as plain text: they carry names from workbooks and
// replies from the service, which must not be read as markup.
class MessageBoxNotifier : public Notifier {
public:
    void error(const QString &caption, const QString &text) override;
    void information(const QString &caption, const QString &text) override;
    bool question(const QString &caption, const QString &text) override;
};

} // namespace pk
