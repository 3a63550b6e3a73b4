/*
 * Base of every wizard page: a fixed-size dialog window of the WizardFrame, laid out in twips. Its
 * helpers add the banner picture, labels, auto-default buttons, the bottom rule with the product
 * title, and the back/next/quit row. Moving on goes through go(), which clears closeGuard and asks
 * the frame to show another page. Any other close of the window is turned into the quit question
 * unless the frame has already ended. Captions, folders and product names come from the frame's
 * WizardState through module().
 */
#include "page.h"

#include "wizardframe.h"
#include "wizardstate.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "widgets/dialogs.h"
#include "widgets/pictures.h"
#include "widgets/steps.h"
#include "widgets/twipsgeometry.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace install {

Page::Page(WizardFrame* frame, const QString& name, int widthTwips, int heightTwips)
    : QWidget(frame, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      frame_(frame) {
    setObjectName(name);
    // Closing only hides the window, so the page object and its child widgets stay valid after a
    // close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    widgets::TwipsGeometry::resize(this, widthTwips, heightTwips);
    // The size just computed from the twips becomes fixed, so the user cannot resize the page.
    setFixedSize(size());
    setWindowTitle(module().pageCaption());
    setAutoFillBackground(true);
    setFont(widgets::Pictures::chineseFont(9));
}

WizardState& Page::module() const {
    return frame_->module();
}

void Page::centre() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The page is centred in the whole screen geometry, not the available area. For example, a
        // 1920x1080 screen and a 500x360 window give x 710 and y 360. Without a primary screen the
        // window stays where it is.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

QLabel* Page::addPicture(const QString& fileName, int left, int top, int width, int height) {
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    widgets::TwipsGeometry::set(picture, left, top, width, height);
    widgets::tryStep([&] {
        const QString path = WizardState::picturePath(module().installerFolder, fileName);
        QPixmap pixmap(platform::hostPath(path));
        // A null pixmap from a missing or unreadable file leaves the label empty. Otherwise the
        // image is stretched to the label's size, ignoring its aspect ratio.
        if (!pixmap.isNull())
            picture->setPixmap(pixmap.scaled(picture->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    });
    // The picture goes to the bottom of its siblings' stacking order, so labels placed over the
    // banner stay visible.
    picture->lower();
    return picture;
}

QLabel* Page::addLabel(const QString& name, const QString& text, int left, int top, int width, int height,
                       double points, bool bold) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setFont(widgets::Pictures::chineseFont(points, bold));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    widgets::TwipsGeometry::set(label, left, top, width, height);
    return label;
}

QPushButton* Page::addButton(const QString& name, const QString& caption, int left, int top, int width, int height) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    // Enter on a button that has the focus presses it, as Space does.
    button->setAutoDefault(true);
    widgets::TwipsGeometry::set(button, left, top, width, height);
    return button;
}

QLabel* Page::addBottomLine() {
    auto* rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("Line1"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    // With pageHeight 5400 the rule's top is at 4620, and it is inset 120 twips on each side
    // (width 7260).
    widgets::TwipsGeometry::set(rule, 120, pageHeight - 780, pageWidth - 240, 30);
    // The title sits at top 4410, just above the rule. Disabling it draws it greyed.
    QLabel* line = addLabel(QStringLiteral("Label_title"), module().productTitle, 120, pageHeight - 990, 3000, 240);
    line->setEnabled(false);
    return line;
}

void Page::addNavigation(const QString& backCaption, const QString& nextCaption, const QString& quitCaption) {
    // For a 5400-twip page the buttons' top is 4770. An empty back caption leaves backButton null.
    const int top = pageHeight - 630;
    if (!backCaption.isEmpty())
        backButton = addButton(QStringLiteral("backButton"), backCaption, 3420, top);
    // Lefts of 3420, 4680 and 6060 with the default width 1215 leave gaps of 45 and 165 twips
    // between the buttons.
    nextButton = addButton(QStringLiteral("nextButton"), nextCaption, 4680, top);
    quitButton = addButton(QStringLiteral("quitButton"), quitCaption, 6060, top);
    connect(quitButton, &QPushButton::clicked, this, widgets::guarded([this] { askQuit(); }));
}

void Page::askQuit() {
    if (widgets::Dialogs::message(QStringLiteral("确实要退出安装吗？"), module().productName,
                                  widgets::Dialogs::Buttons::YesNo, this) == widgets::Dialogs::Answer::Yes)
        frame_->endInstaller();
}

void Page::closeEvent(QCloseEvent* event) {
    // A closeGuard other than -1 means go() started this close on the way to another page, so no
    // question is asked. After the frame has ended, every close is accepted.
    if (closeGuard != -1 || frame_->hasEnded()) {
        event->accept();
        return;
    }
    // Any other close is refused, and the quit question decides; Yes ends the installer through
    // the frame.
    event->ignore();
    widgets::tryStep([&] { askQuit(); });
}

void Page::go(const QString& pageName) {
    // This is set before showPage, so a close of this window during the switch passes closeEvent
    // without the question.
    closeGuard = 0;
    frame_->showPage(pageName);
}

} // namespace install
