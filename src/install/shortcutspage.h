#pragma once

#include "page.h"

#include <QList>

class QCheckBox;

namespace install {

// The shortcut choice; its result is the six "y"/"n" of shortcutChoices.
class ShortcutsPage : public Page {
    Q_OBJECT
public:
    explicit ShortcutsPage(WizardFrame* frame);

    QList<QCheckBox*> Check1; // positions 1 to 6 at indices 0 to 5

    // "y" for a checked box, "n" otherwise, in position order.
    QString choices() const;
    void next();
};

} // namespace install
