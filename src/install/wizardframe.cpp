/*
 * Hosts the installer's pages one at a time on a dark blue window, which paints a background
 * picture chosen by screen width. Pages are made by name through create and are swapped by
 * showPage. showOver lays a page over the current one, and returnToHidden takes it away again.
 * current_ and hidden_ are QPointers, so a page deleted elsewhere reads as null. start takes the
 * single-instance lock, loads the background and finds the medium before the first page is placed;
 * endInstaller ends the run once and emits programEnded.
 */
#include "wizardframe.h"

#include "cleanupwindow.h"
#include "componentspage.h"
#include "copypage.h"
#include "destinationpage.h"
#include "destinationpath.h"
#include "folderdialog.h"
#include "installpictures.h"
#include "licencepage.h"
#include "shortcutspage.h"
#include "summarypage.h"
#include "userpage.h"
#include "welcomepage.h"

#include "platform/paths.h"
#include "platform/singleinstance.h"
#include "widgets/dialogs.h"
#include "widgets/steps.h"
#include "widgets/twips.h"
#include "widgets/unreadablesettings.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <utility>

namespace install {

WizardFrame::WizardFrame(QString installerFolder, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_main"));
    module_.installerFolder = std::move(installerFolder);
    InstallPictures::registerAll();
    QPalette blue = palette();
    blue.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    setPalette(blue);
    setAutoFillBackground(true);
    // The pages read the constants as they are built, the welcome page first of all.
    module_.initialise();
    // Only the welcome page is made here; start places it.
    current_ = create(QStringLiteral("frm_welcome"));
}

WizardFrame::~WizardFrame() = default;

int WizardFrame::screenWidthTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, the width handed to backgroundPath is 0.
    return screen ? widgets::twips::fromPixels(screen->geometry().width()) : 0;
}

bool WizardFrame::start() {
    instance_ = std::make_unique<platform::SingleInstance>(QStringLiteral("install"));
    // A second installer shows nothing. It marks itself ended, so later showPage calls do nothing,
    // and it reports the end at once.
    if (!instance_->acquire()) {
        ended_ = true;
        emit programEnded();
        return false;
    }
    backgroundPath_ = WizardState::backgroundPath(module_.installerFolder, screenWidthTwips());
    // A picture that cannot be loaded leaves background_ null, and paintEvent then draws only the
    // blue.
    widgets::tryStep([&] { background_ = QPixmap(platform::hostPath(backgroundPath_)); });
    module_.mediumFolder = WizardState::findMedium(module_.installerFolder);
    module_.initialise();
    widgets::Dialogs::setDefaultTitle(module_.productName);
    // Before the destination page offers drives a skipped line would have added.
    widgets::reportUnreadableSettings(true);
    setWindowTitle(module_.productName + QStringLiteral("安装程序"));
    // Without a window manager "maximised" means nothing: cover the screen ourselves.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    if (current_)
        place(current_);
    return true;
}

void WizardFrame::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (background_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
}

Page* WizardFrame::create(const QString& name) {
    if (name == QLatin1String("frm_welcome"))
        return new WelcomePage(this);
    if (name == QLatin1String("Frm_licence"))
        return new LicencePage(this);
    if (name == QLatin1String("frm_yhxx"))
        return new UserPage(this);
    if (name == QLatin1String("FRM_select"))
        return new ComponentsPage(this);
    if (name == QLatin1String("frm_pathwhere"))
        return new DestinationPage(this);
    if (name == QLatin1String("frm_setpath"))
        return new FolderDialog(this);
    if (name == QLatin1String("FRM_KJFS"))
        return new ShortcutsPage(this);
    if (name == QLatin1String("frm_ready"))
        return new SummaryPage(this);
    if (name == QLatin1String("frm_starts"))
        return new CopyPage(this);
    if (name == QLatin1String("frm_delfile"))
        return new CleanupWindow(this);
    // An unknown name gives null, and the show methods then return null with the pages left as
    // they were.
    return nullptr;
}

void WizardFrame::place(Page* page) {
    page->centre();
    page->show();
    page->activateWindow();
    page->activate();
}

void WizardFrame::unload(Page* page) {
    if (!page)
        return;
    page->closeGuard = 0;
    page->hide();
    // Out of the frame at once, so that only live pages are found by name.
    page->setParent(nullptr);
    page->deleteLater();
}

Page* WizardFrame::showPage(const QString& name) {
    if (ended_)
        return nullptr;
    Page* page = create(name);
    if (!page)
        return nullptr;
    Page* old = current_;
    // The new page becomes current before the old one goes, so currentPage never names a page that
    // is being unloaded.
    current_ = page;
    unload(old);
    // A page hidden under an overlay is unloaded too, so a plain page change leaves no hidden page
    // behind.
    if (hidden_ && hidden_ != page) {
        unload(hidden_);
        hidden_ = nullptr;
    }
    place(page);
    return page;
}

Page* WizardFrame::showOver(const QString& name) {
    Page* page = create(name);
    if (!page)
        return nullptr;
    hidden_ = current_;
    current_ = page;
    place(page);
    // The old page is only hidden, after the new one is placed, so its widgets and their contents
    // survive until returnToHidden.
    if (hidden_)
        hidden_->hide();
    return page;
}

Page* WizardFrame::returnToHidden() {
    Page* back = hidden_;
    if (!back)
        return nullptr;
    hidden_ = nullptr;
    Page* old = current_;
    current_ = back;
    unload(old);
    // The page returned to is shown again without the centring and activate call that place would
    // give it.
    back->show();
    back->activateWindow();
    return back;
}

void WizardFrame::endInstaller() {
    if (ended_)
        return;
    ended_ = true;
    // Folders the destination page made that are still empty are removed; a failure here does not
    // stop the end.
    widgets::tryStep([&] { DestinationPath::removeIfEmpty(module_.createdFolders); });
    // Both pages are hidden here, not deleted.
    for (Page* page : {current_.data(), hidden_.data()}) {
        if (page) {
            page->closeGuard = 0;
            page->hide();
        }
    }
    hide();
    emit programEnded();
}

} // namespace install
