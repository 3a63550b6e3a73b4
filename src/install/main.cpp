/*
 * Entry point of both the installer wizard and the uninstaller. When "--uninstall" follows the
 * program name, it runs the uninstaller for a folder. Otherwise it starts the wizard from its own
 * folder and runs the event loop until the frame emits programEnded.
 */
#include "uninstaller.h"
#include "wizardframe.h"

#include "platform/paths.h"
#include "platform/singleinstance.h"
#include "widgets/dialogs.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("install"));
    widgets::Dialogs::useChineseQtTexts();
    // The event loop ends only through the frame's programEnded, so a page window closing between
    // steps does not end the program.
    app.setQuitOnLastWindowClosed(false);
    // "--uninstall [folder]": the uninstaller of the installation in that folder, by default the
    // folder this program lies in (as dexview-uninstall.exe it lies in the installation).
    const QStringList arguments = app.arguments();
    const qsizetype uninstall = arguments.indexOf(QStringLiteral("--uninstall"));
    // Index 0 is the program itself, so only a later argument counts. For example, "install
    // --uninstall /opt/dexview" gives index 1 and takes the folder from arguments[2].
    if (uninstall > 0) {
        platform::SingleInstance instance(QStringLiteral("uninstall"));
        // When another uninstaller already holds the lock, this one exits quietly with 0.
        if (!instance.acquire())
            return 0;
        widgets::Dialogs::setDefaultTitle(QStringLiteral("dexview"));
        const QString folder = uninstall + 1 < arguments.size() ? platform::programPath(arguments[uninstall + 1])
                                                                : platform::applicationFolder();
        return install::Uninstaller(folder).run();
    }
    install::WizardFrame frame(platform::applicationFolder());
    // With a queued connection, quit is delivered through the event loop after the emitting code
    // has returned, not inside it.
    QObject::connect(&frame, &install::WizardFrame::programEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // A false start ends the program with 0 without entering the event loop.
    if (!frame.start())
        return 0;
    return app.exec();
}
