/*
 * Creates the application and the setup splash, ties the splash's programEnded signal to quitting,
 * and runs the event loop only when start succeeds.
 */
#include "frmsetup.h"

#include "platform/paths.h"

#include "widgets/dialogs.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("setup"));
    widgets::Dialogs::useChineseQtTexts();
    setup::FrmSetup window(platform::applicationFolder());
    // The connection is queued, so quit is delivered from the event loop after the emitting call
    // has returned.
    QObject::connect(&window, &setup::FrmSetup::programEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!window.start())
        return 0;
    return app.exec();
}
