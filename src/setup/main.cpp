#include "frmsetup.h"

#include "platform/paths.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("setup"));
    setup::FrmSetup window(platform::applicationFolder());
    QObject::connect(&window, &setup::FrmSetup::programEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!window.start())
        return 0;
    return app.exec();
}
