#pragma once

#include "page.h"

class QLineEdit;

namespace install {

// The user's name and company; only a blank name stops the way forward.
class UserPage : public Page {
    Q_OBJECT
public:
    explicit UserPage(WizardFrame* frame);

    QLineEdit* userBox = nullptr;
    QLineEdit* companyBox = nullptr;

    void next();
};

} // namespace install
