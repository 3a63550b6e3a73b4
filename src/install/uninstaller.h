#pragma once

#include "installationrecord.h"
#include "wizardstate.h"

#include <QString>

namespace install {

// Removes an installation: what its record names and nothing else. It asks first, asks whether the
// user's favourites, notes, history and settings stay (in the keep folder, where the next
// installation into the folder finds them), and waits while the reader of that folder runs.
class Uninstaller {
public:
    // folder: the installation folder (a program path).
    explicit Uninstaller(QString folder);

    // The whole uninstall with its questions; 0 when it was removed, 1 when the user stopped it or
    // there was nothing to remove.
    int run();

    // The removal itself, after the questions.
    void remove(bool keepUserData);

    static QString confirmText(const QString& productName);
    static QString keepText();
    static QString runningText(const QString& productName);

private:
    QString folder_;
    WizardState constants_;
    InstallationRecord record_;
};

} // namespace install
