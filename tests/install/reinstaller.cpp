// A child for the kill tests. "reinstaller TARGET [rename[:N]]" runs the installer's copy page into
// the folder given, over the installation there, with the medium the fixture's environment hands
// over, answering as a user who agrees to everything; with "rename" its swaps go through renames as
// on a file system without a one-step exchange, and with N it kills itself after the N-th of those
// renames. "reinstaller --uninstall TARGET N" removes the installation there (the user's records not
// kept) and kills itself after the N-th removal. "copying" goes to stdout when the work starts.
#include "install/copypage.h"
#include "install/summarypage.h"
#include "install/uninstaller.h"
#include "install/wizardframe.h"
#include "platform/files.h"
#include "widgets/dialogscript.h"

#include <QApplication>
#include <QPushButton>
#include <csignal>
#include <cstdio>

namespace {

std::function<void(int)> killAt(int n) {
    return [n](int step) {
        if (step == n)
            std::raise(SIGKILL);
    };
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    app.setQuitOnLastWindowClosed(false);
    const QString first = QString::fromUtf8(argv[1]);
    const QString mode = argc > 2 ? QString::fromUtf8(argv[2]) : QString();
    if (first == QLatin1String("--uninstall")) {
        if (argc < 4)
            return 2;
        install::Uninstaller::setAfterRemoval(killAt(QString::fromUtf8(argv[3]).toInt()));
        std::puts("copying");
        std::fflush(stdout);
        install::Uninstaller(mode).remove(false);
        return 0;
    }
    // Counted for the whole run: the rename hook outlives this block.
    int total = 0;
    if (mode.startsWith(QLatin1String("rename"))) {
        const auto kill = killAt(mode.section(QLatin1Char(':'), 1).toInt());
        platform::files::useRenameExchange(true, [&total, kill](int) { kill(++total); });
    }
    install::WizardFrame frame(QStringLiteral("C:\\vozido"));
    if (!frame.start())
        return 3;
    widgets::DialogScript script;
    script.expectMessage(install::CopyPage::reinstallText());
    script.expectMessage(QStringLiteral("dexview安装完成!"));
    QObject::connect(&frame, &install::WizardFrame::programEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    frame.module().targetFolder = first;
    frame.module().shortcutChoices = QStringLiteral("yyyyny");
    auto* ready = qobject_cast<install::SummaryPage*>(frame.showPage(QStringLiteral("frm_ready")));
    ready->nextButton->click();
    std::puts("copying");
    std::fflush(stdout);
    app.exec();
    if (!script.ok()) {
        std::fputs(qPrintable(script.failures().join(QStringLiteral("; "))), stderr);
        return 1;
    }
    return 0;
}
