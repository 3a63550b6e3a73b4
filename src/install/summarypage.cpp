/*
 * Summary shown before the copy: a read-only box lists the target path and the chosen shortcuts
 * from WizardState. The text is taken once, when the page is constructed. Back goes to
 * "frm_pathwhere". Next clears installAborted and goes to "frm_starts".
 */
#include "summarypage.h"

#include "wizardstate.h"

#include "widgets/pictures.h"
#include "widgets/steps.h"
#include "widgets/twipsgeometry.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace install {

SummaryPage::SummaryPage(WizardFrame* frame) : Page(frame, QStringLiteral("frm_ready")) {
    addPicture(QStringLiteral("mid.jpg"), 0, 0, pageWidth, 900);
    addLabel(QStringLiteral("Label1"), QStringLiteral("准备安装"), 240, 120, 3000, 330, 12, true);
    addLabel(QStringLiteral("Label2"), QStringLiteral("正准备安装 ") + module().productName, 480, 500, 5000, 300, 9,
             true);
    addLabel(QStringLiteral("Label3"),
             QStringLiteral("现在安装程序将按下列配置信息把 ") + module().productName + "安装到您的计算机中。", 240,
             1000, pageWidth - 480, 300);
    addLabel(QStringLiteral("Label4"), QStringLiteral("单击“下一步”继续安装"), 240, 1320, 5000, 300);
    Text1 = new QPlainTextEdit(summary(module()), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFont(widgets::Pictures::chineseFont(10.5));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    widgets::TwipsGeometry::set(Text1, 240, 1680, pageWidth - 480, 2600);
    addBottomLine();
    addNavigation(QStringLiteral("上一步(&B)>"), QStringLiteral("下一步(&N)>"), QStringLiteral("退出(&C)>"));
    connect(backButton, &QPushButton::clicked, this, widgets::guarded([this] { go(QStringLiteral("frm_pathwhere")); }));
    connect(nextButton, &QPushButton::clicked, this, widgets::guarded([this] { next(); }));
}

QString SummaryPage::summary(const WizardState& module) {
    const QString crlf = QStringLiteral("\r\n");
    const QString& choices = module.shortcutChoices;
    auto chosen = [&](int position) {
        // Positions are 1-based, and a string that is too short counts as not chosen. With "yn",
        // chosen(3) is false instead of reading past the end; empty choices list only the path.
        return choices.size() >= position && choices.at(position - 1) == QLatin1Char('y');
    };
    QString text = QStringLiteral("程序安装路径：") + WizardState::shownPath(module.targetFolder) + crlf;
    if (chosen(1))
        text += crlf + QStringLiteral("桌面快捷方式：") + module.productName + crlf;
    if (chosen(2))
        text += crlf + QStringLiteral("程序组快捷方式：") + module.productName;
    if (chosen(3))
        text += crlf + QStringLiteral("    程序快捷方式：") + module.productName;
    // The floating window and the tray program are not part of this product: never promised.
    if (chosen(6))
        text += crlf + QStringLiteral("    程序快捷方式：") + module.uninstallName;
    return text;
}

void SummaryPage::next() {
    // installAborted is reset before the copy page, so a copy started from here begins as not
    // aborted.
    module().installAborted = 0;
    go(QStringLiteral("frm_starts"));
}

} // namespace install
