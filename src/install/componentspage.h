#pragma once

#include "page.h"

#include <QList>

class QCheckBox;

namespace install {

// The component choice. Whatever is chosen, every content folder is copied.
class ComponentsPage : public Page {
    Q_OBJECT
public:
    explicit ComponentsPage(WizardFrame* frame);

    void activate() override;

    QCheckBox* allBox = nullptr;
    QCheckBox* partialBox = nullptr;
    QList<QCheckBox*> Check1; // boxes 1 to 6 at indices 0 to 5

    // "全部安装" clicked: "部分安装" takes the opposite value and runs its own rule.
    void allClicked();
    void setPartial(bool checked);
};

} // namespace install
