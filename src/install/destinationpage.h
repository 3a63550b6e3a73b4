#pragma once

#include "page.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace install {

// The destination page: proposes a folder on a drive with room, shows the space figures and bars,
// and refuses a root, a folder that cannot be, or a drive without room.
class DestinationPage : public Page {
    Q_OBJECT
public:
    explicit DestinationPage(WizardFrame* frame);

    void activate() override;

    QLineEdit* pathBox = nullptr;
    QPushButton* changeButton = nullptr;
    QLabel* requiredLabel = nullptr;
    QLabel* availableLabel = nullptr;
    QLineEdit* requiredBar = nullptr;
    QLineEdit* availableBar = nullptr;
    QListWidget* Dir1 = nullptr; // hidden

    void next();
    // Enter in the path box, and the path box losing the focus.
    void pathEntered();
    void pathLeft();
    void change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void checkTyped(const QString& tooLittle);
    void message(const QString& text);
};

} // namespace install
