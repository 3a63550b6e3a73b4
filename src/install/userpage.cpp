/*
 * Builds the user-information page of the installer wizard, placing its labels and two edit boxes
 * in twips. It moves on to the components page only when the user box holds more than blanks; the
 * company box is never checked.
 */
#include "userpage.h"

#include "wizardstate.h"

#include "widgets/dialogs.h"
#include "widgets/pictures.h"
#include "widgets/steps.h"
#include "widgets/twipsgeometry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace install {

UserPage::UserPage(WizardFrame* frame) : Page(frame, QStringLiteral("frm_yhxx")) {
    addPicture(QStringLiteral("mid.jpg"), 0, 0, pageWidth, 900);
    addLabel(QStringLiteral("Label1"), QStringLiteral("用户信息："), 240, 120, 3000, 360, 12, true);
    addLabel(QStringLiteral("Label2"), QStringLiteral("请输入您的用户信息，并单击“下一步”继续"), 480, 500, 6000, 300);
    addLabel(QStringLiteral("Label3"), QStringLiteral("用户："), 960, 1560, 900, 330, 10.5);
    addLabel(QStringLiteral("Label4"), QStringLiteral("公司："), 960, 2280, 900, 330, 10.5);
    userBox = new QLineEdit(this);
    userBox->setObjectName(QStringLiteral("Text1"));
    userBox->setFont(widgets::Pictures::chineseFont(10.5));
    widgets::TwipsGeometry::set(userBox, 1920, 1500, 4200, 405);
    companyBox = new QLineEdit(this);
    companyBox->setObjectName(QStringLiteral("Text2"));
    companyBox->setFont(widgets::Pictures::chineseFont(10.5));
    widgets::TwipsGeometry::set(companyBox, 1920, 2220, 4200, 405);
    addBottomLine();
    addNavigation(QStringLiteral("上一步(&B)>"), QStringLiteral("下一步(&N)>"), QStringLiteral("退出(&C)>"));
    // Return walks the fields in order: from the user box to the company box, then to the next
    // button.
    connect(userBox, &QLineEdit::returnPressed, this, [this]() noexcept { companyBox->setFocus(); });
    connect(companyBox, &QLineEdit::returnPressed, this, [this]() noexcept { nextButton->setFocus(); });
    connect(backButton, &QPushButton::clicked, this, widgets::guarded([this] { go(QStringLiteral("Frm_licence")); }));
    connect(nextButton, &QPushButton::clicked, this, widgets::guarded([this] { next(); }));
    // This page centres itself again before it asks.
    disconnect(quitButton, nullptr, this, nullptr);
    connect(quitButton, &QPushButton::clicked, this, widgets::guarded([this] {
                centre();
                askQuit();
            }));
}

void UserPage::next() {
    // The text is trimmed, so a name of only spaces counts as blank. The message keeps the user on
    // this page and puts focus back in the user box.
    if (userBox->text().trimmed().isEmpty()) {
        widgets::Dialogs::message(QStringLiteral("请输入用户信息！！！"), module().productName,
                                  widgets::Dialogs::Buttons::Ok, this);
        userBox->setFocus();
        return;
    }
    go(QStringLiteral("FRM_select"));
}

} // namespace install
