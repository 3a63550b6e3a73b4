#pragma once

#include <QString>

namespace install {

// The product's licence agreement, shown on the agreement page.
class LicenceText {
public:
    static QString text(const QString& productName);
};

} // namespace install
