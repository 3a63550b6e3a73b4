/*
 * Runs the wizard's full-screen window, which builds pages by name and holds at most two: the page
 * on show (current_) and, while one page is shown over another, the page beneath it (hidden_).
 * start() must follow construction. It ends at once when another copy holds the single-instance
 * lock; otherwise it loads the background, finds the medium and maximises the window. showPage
 * replaces the page on show and drops any hidden one, showOver keeps the current page hidden
 * beneath a new one, and returnToHidden goes back to it.
 */
#include "frmmain.h"

#include "destinationpath.h"
#include "frmdelfile.h"
#include "frmkjfs.h"
#include "frmlicence.h"
#include "frmpathwhere.h"
#include "frmready.h"
#include "frmselect.h"
#include "frmsetpath.h"
#include "frmstarts.h"
#include "frmwelcome.h"
#include "frmyhxx.h"
#include "installpictures.h"

#include "platform/paths.h"
#include "platform/singleinstance.h"
#include "widgets/dialogs.h"
#include "widgets/steps.h"
#include "widgets/twips.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <utility>

namespace install {

FrmMain::FrmMain(QString installerFolder, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_main"));
    module_.installerFolder = std::move(installerFolder);
    InstallPictures::registerAll();
    QPalette blue = palette();
    blue.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    setPalette(blue);
    setAutoFillBackground(true);
    // The pages read the constants as they are built, the welcome page first of all.
    module_.initialise();
    current_ = create(QStringLiteral("frm_welcome"));
}

FrmMain::~FrmMain() = default;

// The primary screen's width in twips, or 0 when there is no screen; start() chooses the
// background picture by it.
int FrmMain::screenWidthTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? widgets::twips::fromPixels(screen->geometry().width()) : 0;
}

bool FrmMain::start() {
    instance_ = std::make_unique<platform::SingleInstance>(QStringLiteral("install"));
    // Another copy holds the lock, so the program ends before any window is shown, and ended_
    // makes later showPage calls return null.
    if (!instance_->acquire()) {
        ended_ = true;
        emit programEnded();
        return false;
    }
    backgroundPath_ = Module1::backgroundPath(module_.installerFolder, screenWidthTwips());
    widgets::tryStep([&] { background_ = QPixmap(platform::hostPath(backgroundPath_)); });
    module_.mediumFolder = Module1::findMedium(module_.installerFolder);
    // Run again now that the medium folder is known; the constructor's run came before it was set.
    module_.initialise();
    widgets::Dialogs::setDefaultTitle(module_.productName);
    setWindowTitle(module_.productName + QStringLiteral("安装程序"));
    // Without a window manager "maximised" means nothing: cover the screen ourselves.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    // The welcome page was built in the constructor but is placed only now, once the window has
    // its geometry.
    if (current_)
        place(current_);
    return true;
}

void FrmMain::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (background_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
}

// Names are compared case-sensitively in their own spelling, so "frm_licence" would not match
// "Frm_licence". An unknown name gives null, which showPage and showOver pass on without changing
// any page.
Page* FrmMain::create(const QString& name) {
    if (name == QLatin1String("frm_welcome"))
        return new FrmWelcome(this);
    if (name == QLatin1String("Frm_licence"))
        return new FrmLicence(this);
    if (name == QLatin1String("frm_yhxx"))
        return new FrmYhxx(this);
    if (name == QLatin1String("FRM_select"))
        return new FrmSelect(this);
    if (name == QLatin1String("frm_pathwhere"))
        return new FrmPathwhere(this);
    if (name == QLatin1String("frm_setpath"))
        return new FrmSetpath(this);
    if (name == QLatin1String("FRM_KJFS"))
        return new FrmKjfs(this);
    if (name == QLatin1String("frm_ready"))
        return new FrmReady(this);
    if (name == QLatin1String("frm_starts"))
        return new FrmStarts(this);
    if (name == QLatin1String("frm_delfile"))
        return new FrmDelfile(this);
    return nullptr;
}

void FrmMain::place(Page* page) {
    page->centre();
    page->show();
    page->activateWindow();
    page->activate();
}

void FrmMain::unload(Page* page) {
    if (!page)
        return;
    page->closeGuard = 0;
    page->hide();
    // Out of the frame at once, so that only live pages are found by name.
    page->setParent(nullptr);
    page->deleteLater();
}

Page* FrmMain::showPage(const QString& name) {
    if (ended_)
        return nullptr;
    Page* page = create(name);
    if (!page)
        return nullptr;
    // current_ names the new page before the old one is unloaded, so it never names a page on its
    // way out.
    Page* old = current_;
    current_ = page;
    unload(old);
    // A page left hidden by showOver is dropped as well, because after a plain page change there
    // is nothing to return to.
    if (hidden_ && hidden_ != page) {
        unload(hidden_);
        hidden_ = nullptr;
    }
    place(page);
    return page;
}

Page* FrmMain::showOver(const QString& name) {
    Page* page = create(name);
    if (!page)
        return nullptr;
    // The page on show is only hidden, not unloaded, so returnToHidden can show it again with its
    // widgets as they were.
    hidden_ = current_;
    current_ = page;
    place(page);
    if (hidden_)
        hidden_->hide();
    return page;
}

// Returns null, changing nothing, when no page is hidden. The page is shown again, but activate()
// is not called a second time.
Page* FrmMain::returnToHidden() {
    Page* back = hidden_;
    if (!back)
        return nullptr;
    hidden_ = nullptr;
    Page* old = current_;
    current_ = back;
    unload(old);
    back->show();
    back->activateWindow();
    return back;
}

void FrmMain::endInstaller() {
    if (ended_)
        return;
    ended_ = true;
    widgets::tryStep([&] { DestinationPath::removeIfEmpty(module_.createdFolders); });
    // Both pages are hidden but not deleted, and ended_ keeps showPage from building new ones
    // afterwards.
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
