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
    // "下一步" on a drive that is not there or cannot be written, and on a file standing where a
    // folder of the path should be.
    static QString deviceMessage();
    static QString fileInTheWayMessage(const QString& file);

    explicit DestinationPage(WizardFrame* frame);

    void activate() override;

    QLineEdit* pathBox = nullptr;
    QPushButton* changeButton = nullptr;
    QLabel* requiredLabel = nullptr;
    QLabel* availableLabel = nullptr;
    QLabel* hostFolderLabel = nullptr; // the folder the typed drive path stands for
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
    // Enter (leaving false) or leaving the box: the label and bars, and a warning when too little is free.
    void checkTyped(const QString& tooLittle, bool leaving);
    void message(const QString& text);
};

} // namespace install
