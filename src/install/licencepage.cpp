/*
 * Builds the licence-agreement page: a banner picture, two labels, a read-only box with the
 * licence text for the product name, and two radio buttons that start on "disagree". The next
 * button is enabled only while the agree option is selected, and its handler checks the option
 * again before going to "frm_yhxx". The back button returns to "frm_welcome".
 */
#include "licencepage.h"

#include "licencetext.h"
#include "wizardstate.h"

#include "widgets/pictures.h"
#include "widgets/steps.h"
#include "widgets/twipsgeometry.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace install {

LicencePage::LicencePage(WizardFrame* frame) : Page(frame, QStringLiteral("Frm_licence")) {
    addPicture(QStringLiteral("mid.jpg"), 0, 0, pageWidth, 900);
    addLabel(QStringLiteral("Label1"), QStringLiteral("许可证协议："), 240, 150, 3000, 300, 9, true);
    addLabel(QStringLiteral("Label2"), QStringLiteral("请仔细阅读以下协议"), 480, 480, 4000, 300);
    Text1 = new QPlainTextEdit(LicenceText::text(module().productName), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    widgets::TwipsGeometry::set(Text1, 240, 1020, pageWidth - 480, 2400);
    // Clicking an option's text selects it: the text is the radio button's own caption.
    agreeOption = new QRadioButton(QStringLiteral("我同意该许可协议的条款："), this);
    agreeOption->setObjectName(QStringLiteral("Option1"));
    widgets::TwipsGeometry::set(agreeOption, 240, 3500, 5000, 300);
    disagreeOption = new QRadioButton(QStringLiteral("我不同意该许可协议的条款："), this);
    disagreeOption->setObjectName(QStringLiteral("Option2"));
    widgets::TwipsGeometry::set(disagreeOption, 240, 3820, 5000, 300);
    // Starting on disagree keeps next disabled until the user picks agree. The two buttons share a
    // parent, so they are auto-exclusive: choosing disagree again toggles agree off, and that
    // disables next once more.
    disagreeOption->setChecked(true);
    addBottomLine();
    addNavigation(QStringLiteral("上一步(&B)"), QStringLiteral("下一步(&N)>"), QStringLiteral("退出(&C)"));
    nextButton->setEnabled(false);
    connect(agreeOption, &QRadioButton::toggled, this, [this](bool on) noexcept { nextButton->setEnabled(on); });
    connect(backButton, &QPushButton::clicked, this, widgets::guarded([this] { go(QStringLiteral("frm_welcome")); }));
    connect(nextButton, &QPushButton::clicked, this, widgets::guarded([this] {
                // This repeats the rule of the toggled handler, so a click that reaches the button
                // while disagree is selected changes nothing.
                if (agreeOption->isChecked())
                    go(QStringLiteral("frm_yhxx"));
            }));
}

} // namespace install
