/*
 * Shortcut-choice page: six check boxes, one per shortcut position, each with a label naming what
 * it creates. Positions 4 and 5 are hidden, and the sixth box is drawn in the row the fourth would
 * use. Only the program-group box (index 1) can be clicked, and it checks or clears the visible
 * boxes below it. next() turns the boxes into the six-letter shortcutChoices of WizardState and
 * goes to "frm_ready".
 */
#include "shortcutspage.h"

#include "wizardstate.h"

#include "widgets/dialogs.h"
#include "widgets/steps.h"
#include "widgets/twipsgeometry.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace install {

ShortcutsPage::ShortcutsPage(WizardFrame* frame) : Page(frame, QStringLiteral("FRM_KJFS")) {
    addPicture(QStringLiteral("mid.jpg"), 0, 0, pageWidth, 900);
    addLabel(QStringLiteral("Label1"), QStringLiteral("快捷方式"), 240, 120, 3000, 375, 14.25, true);
    addLabel(QStringLiteral("Label2"), QStringLiteral("请选择安装桌面快捷方式、程序组快捷方式。"), 480, 540, 6000, 300);
    const QStringList captions = {QStringLiteral("桌面快捷方式"),   QStringLiteral("程序组快捷方式"),
                                  QStringLiteral("主程序快捷方式"), QStringLiteral("浮动程序快捷方式"),
                                  QStringLiteral("托盘服务程序"),   QStringLiteral("程序卸载快捷方式")};
    const QStringList names = {module().productName,     module().productName,     module().productName,
                               module().floatWindowName, module().trayProgramName, module().uninstallName};
    // The floating window and the tray program (4 and 5) are not part of this product: their rows
    // are never shown and never chosen, and the uninstaller's row takes their place.
    const QList<bool> checked = {true, true, true, false, false, true};
    for (int i = 0; i < captions.size(); ++i) {
        const bool made = i != 3 && i != 4;
        const int indent = i >= 2 ? 360 : 0;
        // Example rows: index 0 at top 1050, index 1 at 1470, index 2 at 1890 indented 360, and
        // index 5 at row 3, top 2310, where hidden index 3 would be. Labels sit 30 twips lower.
        const int row = i == 5 ? 3 : i;
        auto* box = new QCheckBox(captions[i], this);
        box->setObjectName(QStringLiteral("Check1(%1)").arg(i + 1));
        widgets::TwipsGeometry::set(box, 480 + indent, 1050 + row * 420, 2400, 330);
        box->setChecked(checked[i]);
        // Only the program-group box takes clicks. The desktop box keeps its initial check, and
        // the rest follow the group box.
        box->setEnabled(i == 1);
        box->setVisible(made);
        Check1 << box;
        addLabel(QStringLiteral("Label3(%1)").arg(i + 1), names[i], 3300, 1080 + row * 420, 3900, 300)
            ->setVisible(made);
    }
    addBottomLine();
    addNavigation(QStringLiteral("上一步(&B)"), QStringLiteral("下一步(&N)>"), QStringLiteral("退出(&C)"));
    connect(Check1[1], &QCheckBox::clicked, this, widgets::guarded([this] {
                for (int i = 2; i < Check1.size(); ++i)
                    Check1[i]->setChecked(Check1[1]->isChecked() && Check1[i]->isVisibleTo(this));
            }));
    for (int i : {2, 3}) {
        // Toggled fires only on a change. Index 3 starts unchecked and is only ever set unchecked,
        // so in practice the message comes when the group box clears index 2. The message does not
        // undo the change.
        connect(Check1[i], &QCheckBox::toggled, this, [this](bool on) noexcept {
            if (!on)
                widgets::tryStep([&] {
                    widgets::Dialogs::message(QStringLiteral("本快捷方式不能更改！！"), module().productName,
                                              widgets::Dialogs::Buttons::Ok, this);
                });
        });
    }
    connect(backButton, &QPushButton::clicked, this, widgets::guarded([this] { go(QStringLiteral("frm_pathwhere")); }));
    connect(nextButton, &QPushButton::clicked, this, widgets::guarded([this] { next(); }));
}

QString ShortcutsPage::choices() const {
    QString result;
    for (const QCheckBox* box : Check1)
        result += box->isChecked() ? QLatin1Char('y') : QLatin1Char('n');
    return result;
}

void ShortcutsPage::next() {
    module().shortcutChoices = choices();
    go(QStringLiteral("frm_ready"));
}

} // namespace install
