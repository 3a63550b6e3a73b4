#pragma once

#include "page.h"

class QPlainTextEdit;
class QRadioButton;

namespace install {

// The licence agreement: "下一步" opens only while the agree option is selected.
class LicencePage : public Page {
    Q_OBJECT
public:
    explicit LicencePage(WizardFrame* frame);

    QPlainTextEdit* Text1 = nullptr;
    QRadioButton* agreeOption = nullptr;
    QRadioButton* disagreeOption = nullptr;
};

} // namespace install
