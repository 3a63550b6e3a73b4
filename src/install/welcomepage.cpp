/*
 * Builds the first wizard page, which offers no back text. Its next button and Ctrl+N both lead to
 * the licence page.
 */
#include "welcomepage.h"

#include "wizardframe.h"
#include "wizardstate.h"

#include "widgets/pictures.h"
#include "widgets/steps.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace install {

WelcomePage::WelcomePage(WizardFrame* frame) : Page(frame, QStringLiteral("frm_welcome")) {
    addPicture(QStringLiteral("left.jpg"), 0, 0, 2475, pageHeight - 780);
    Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("欢迎使用 ") + module().productName, 2760, 360, 4500,
                      480, 10.5, true);
    Label2 = addLabel(QStringLiteral("Label2"), QStringLiteral("强烈建议您安装之前，退出其他正在运行的程序。"), 2760,
                      1200, 4500, 480);
    Label3 = addLabel(QStringLiteral("Label3"),
                      QStringLiteral("如果您有程序正在运行，请单击“退出”按钮，关闭\r\n\r\n"
                                     "正在运行的程序，然后再运行本程序。\r\n\r\n否则，请单击“下一步”继续。"),
                      2760, 1920, 4500, 1800);
    addNavigation({}, QStringLiteral("下一步(&N)>"), QStringLiteral("退出(&C)"));
    connect(nextButton, &QPushButton::clicked, this, widgets::guarded([this] { next(); }));

    // The hidden menu whose item gives Ctrl+N; the page carries the action so that it fires.
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    QMenu* menu = menuBar->addMenu(QStringLiteral("下一步"));
    menu->setObjectName(QStringLiteral("nextMenu"));
    nextItem = menu->addAction(QStringLiteral("下一步子项"));
    nextItem->setObjectName(QStringLiteral("nextItem"));
    nextItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    // WindowShortcut lets Ctrl+N fire anywhere in the page's window while that window is active,
    // not only when the menu has focus.
    nextItem->setShortcutContext(Qt::WindowShortcut);
    addAction(nextItem);
    menuBar->hide();
    connect(nextItem, &QAction::triggered, this, widgets::guarded([this] { next(); }));
}

// The next button and Ctrl+N share this method, so both lead to the licence page with no check on
// this page.
void WelcomePage::next() {
    go(QStringLiteral("Frm_licence"));
}

} // namespace install
