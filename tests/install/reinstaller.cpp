// A child for the kill test of a reinstall: runs the installer's copy page into the folder given,
// over the installation there, with the medium the fixture's environment hands over, answering as a
// user who agrees to everything. "copying" goes to stdout when the copy starts.
#include "install/copypage.h"
#include "install/summarypage.h"
#include "install/wizardframe.h"
#include "widgets/dialogscript.h"

#include <QApplication>
#include <QPushButton>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    app.setQuitOnLastWindowClosed(false);
    install::WizardFrame frame(QStringLiteral("C:\\vozido"));
    if (!frame.start())
        return 3;
    widgets::DialogScript script;
    script.expectMessage(QStringLiteral("文件已经存在，安装程序将删除这些文件，然后继续安装！！"));
    script.expectMessage(QStringLiteral("dexview安装完成!"));
    QObject::connect(&frame, &install::WizardFrame::programEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    frame.module().targetFolder = QString::fromUtf8(argv[1]);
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
