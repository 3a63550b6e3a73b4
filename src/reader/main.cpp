#include "platform/paths.h"
#include "startupscreen.h"

#include "widgets/dialogs.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("dexview");
    widgets::Dialogs::useChineseQtTexts();
    app.setQuitOnLastWindowClosed(false);
    reader::StartupScreen form3(platform::applicationFolder());
    int code = 0;
    QObject::connect(&form3, &reader::StartupScreen::endProgram, &app, [&](int c) {
        code = c;
        QApplication::exit(c);
    });
    form3.show();
    const int result = app.exec();
    return code ? code : result;
}
