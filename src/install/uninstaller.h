#pragma once

#include "installationrecord.h"
#include "wizardstate.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace install {

// Removes an installation: what its record names and nothing else, and of that only what lies in
// the installation folder or points into it. It asks first, asks whether the user's favourites,
// notes, history and settings stay (in the keep folder, where the next installation into the
// folder finds them), and waits while the reader of that folder runs. The record goes last, so a
// run that was stopped or could not remove everything is finished by the next one.
class Uninstaller {
public:
    // folder: the installation folder (a program path).
    explicit Uninstaller(QString folder);

    // The whole uninstall with its questions; 0 when it was removed, 1 when the user stopped it or
    // there was nothing to remove, 2 when something could not be removed.
    int run();

    // The removal itself, after the questions. Returns what could not be removed (host paths); the
    // record stays then. Throws when the user's records could not be kept: nothing is removed.
    // progress hears of each step: what goes, the steps done and all steps.
    using Progress = std::function<void(const QString& hostPath, int done, int total)>;
    QStringList remove(bool keepUserData, const Progress& progress = {});

    static QString confirmText(const QString& productName);
    static QString keepText();
    static QString runningText(const QString& productName);
    static QString leftText(const QString& productName, const QStringList& left);

    // For tests: called after each removal with its count from 1, as a kill point.
    static void setAfterRemoval(std::function<void(int)> observer);

private:
    QString folder_;
    QString folderHost_;
    WizardState constants_;
    InstallationRecord record_;
};

} // namespace install
