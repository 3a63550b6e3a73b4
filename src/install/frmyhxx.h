#pragma once

#include "page.h"

class QLineEdit;

namespace install {

// The user's name and company; only a blank name stops the way forward.
class FrmYhxx : public Page {
    Q_OBJECT
public:
    explicit FrmYhxx(FrmMain* frame);

    QLineEdit* userBox = nullptr;
    QLineEdit* companyBox = nullptr;

    void next();
};

} // namespace install
