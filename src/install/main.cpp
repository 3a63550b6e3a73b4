#include "frmmain.h"

#include "platform/paths.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("install"));
    app.setQuitOnLastWindowClosed(false);
    install::FrmMain frame(platform::applicationFolder());
    QObject::connect(&frame, &install::FrmMain::programEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!frame.start())
        return 0;
    return app.exec();
}
