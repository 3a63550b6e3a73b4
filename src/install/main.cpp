#include "wizardframe.h"

#include "platform/paths.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("install"));
    app.setQuitOnLastWindowClosed(false);
    install::WizardFrame frame(platform::applicationFolder());
    QObject::connect(&frame, &install::WizardFrame::programEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!frame.start())
        return 0;
    return app.exec();
}
