#pragma once

#include "page.h"

class QPlainTextEdit;

namespace install {

class WizardState;

// The summary before the copy.
class SummaryPage : public Page {
    Q_OBJECT
public:
    explicit SummaryPage(WizardFrame* frame);

    QPlainTextEdit* Text1 = nullptr;

    // The configuration as the summary lists it: the path and every shortcut the user chose.
    static QString summary(const WizardState& module);
    void next();
};

} // namespace install
