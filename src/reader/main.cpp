#include "builtpictures.h"
#include "lookuprequest.h"
#include "platform/files.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "startupscreen.h"
#include "store/layout.h"
#include "widgets/dialogs.h"
#include "widgets/pictures.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("dexview");
    widgets::Dialogs::useChineseQtTexts();
    // The pictures drawn when the reader was built; a reader built without them draws its own.
    widgets::Pictures::usePack(reader::builtPictures());
    app.setQuitOnLastWindowClosed(false);
    // The installation's uninstaller lies beside the reader; it removes the reader too, so it runs
    // on its own.
    if (app.arguments().contains(QStringLiteral("--uninstall"))) {
        const QString uninstaller = platform::applicationFolder() + QStringLiteral("\\dexview-uninstall.exe");
        if (platform::launcher::startProgram(uninstaller, {QStringLiteral("--uninstall")}))
            return 0;
        widgets::Dialogs::message(QStringLiteral("找不到卸载程序 ") + uninstaller +
                                      QStringLiteral("，dexview 不是由安装程序安装的。"),
                                  QStringLiteral("dexview"));
        return 1;
    }
    // A reinstall killed between the renames of its swap (a file system without a one-step
    // exchange) left the content under another name: it gets its own back before anything reads it.
    try {
        platform::files::recoverExchange(
            store::layout::programPath(platform::applicationFolder(), store::layout::contentFolder));
    } catch (...) {
    }
    // A look-up asked on the command line ("--search TEXT", "dexview://search/TEXT"); a bad one is
    // refused before anything starts.
    const reader::LookupRequest lookup = reader::LookupRequest::fromArguments(app.arguments().mid(1));
    if (lookup.kind == reader::LookupRequest::Kind::Refused) {
        widgets::Dialogs::message(lookup.reason, QStringLiteral("dexview"));
        return 1;
    }
    reader::StartupScreen form3(platform::applicationFolder());
    if (lookup.kind == reader::LookupRequest::Kind::Search)
        form3.lookUpWhenShown(lookup.text);
    int code = 0;
    QObject::connect(&form3, &reader::StartupScreen::endProgram, &app, [&](int c) {
        code = c;
        QApplication::exit(c);
    });
    form3.show();
    const int result = app.exec();
    return code ? code : result;
}
