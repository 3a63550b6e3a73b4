/*
 * A page showing a full-size picture: activate starts a one-second timer, and its fourth tick runs
 * deletefold, which removes the paths WizardState recorded for this run, logs each failure by
 * number and ends the installer.
 */
#include "cleanupwindow.h"

#include "destinationpath.h"
#include "errorlog.h"
#include "installpictures.h"
#include "wizardframe.h"
#include "wizardstate.h"

#include "platform/fileerror.h"
#include "platform/files.h"
#include "widgets/pictures.h"
#include "widgets/steps.h"
#include "widgets/twipsgeometry.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

namespace install {

CleanupWindow::CleanupWindow(WizardFrame* frame) : Page(frame, QStringLiteral("frm_delfile"), width, height) {
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    widgets::TwipsGeometry::set(picture, 0, 0, width, height);
    picture->setPixmap(widgets::Pictures::get(InstallPictures::CleanUp));
    picture->setScaledContents(true);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, widgets::guarded([this] { Timer1_Timer(); }));
}

void CleanupWindow::activate() {
    tickCount = 0;
    setWindowTitle(module().pageCaption());
    Timer1->start();
}

void CleanupWindow::Timer1_Timer() {
    ++tickCount;
    // tickCount is reset in activate, so the deletion runs on the fourth tick, about four seconds
    // after the page is shown.
    if (tickCount > 3) {
        Timer1->stop();
        deletefold();
    }
}

void CleanupWindow::deletefold() {
    // installedPaths is walked from its last entry back to its first.
    WizardState& m = module();
    auto remove = [&](const QString& path) {
        // A failure on one path is logged by its error number and the loop goes on with the next.
        try {
            if (platform::files::folderExists(path))
                platform::files::deleteFolder(path);
            else if (platform::files::exists(path))
                platform::files::deleteFile(path);
        } catch (const platform::FileError& e) {
            ErrorLog::append(m.errorLogPath(), e.number());
        }
    };
    // Only what this run made: a folder the user chose keeps everything that was in it before.
    for (auto it = m.installedPaths.crbegin(); it != m.installedPaths.crend(); ++it)
        remove(*it);
    if (m.createdFolders.contains(m.targetFolder))
        remove(m.targetFolder);
    // Afterwards any folders from createdFolders that are now empty are removed.
    widgets::tryStep([&] { DestinationPath::removeIfEmpty(m.createdFolders); });
    frame()->endInstaller();
}

// Close requests are refused until the frame reports it has ended, so the deletion cannot be cut
// short.
void CleanupWindow::closeEvent(QCloseEvent* event) {
    // The page ends the installer by itself within seconds.
    if (frame()->hasEnded())
        event->accept();
    else
        event->ignore();
}

} // namespace install
