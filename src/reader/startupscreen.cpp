/*
 * Shows a frameless start-up window while the program starts. When first shown it queues activate,
 * which refuses a second running copy (handing this start's look-up, or a "show" request, to the
 * running one over the instance channel), sets the path roots, clears stale temporaries and opens
 * the shared connection. A 200 ms timer then drives tick: the first tick builds and loads the main
 * window, and the second shows it maximised, closes this screen and runs any look-up that arrived
 * meanwhile. Later starts reach this copy through requestReceived, and endProgram tells the caller
 * when to end and with what code.
 */
#include "startupscreen.h"

#include "failures.h"
#include "jet/connection.h"
#include "lookuprequest.h"
#include "mainwindow.h"
#include "outsidelookup.h"
#include "platform/instancechannel.h"
#include "platform/singleinstance.h"
#include "program.h"
#include "settingsfiles.h"
#include "startupsteps.h"
#include "widgets/dialogs.h"
#include "widgets/pictures.h"
#include "widgets/twipsgeometry.h"
#include "widgets/unreadablesettings.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

namespace reader {

using G = widgets::TwipsGeometry;

StartupScreen::StartupScreen(const QString& applicationFolder, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool), applicationFolder_(applicationFolder) {
    setObjectName("Form3");
    // Sized before the background label and the centring below, since both take rect() as it
    // stands at that moment.
    G::resize(this, 7785, 4500);
    auto* background = new QLabel(this);
    background->setObjectName("Picture1");
    background->setPixmap(widgets::Pictures::get(widgets::Pictures::StartupBackground));
    background->setGeometry(rect());
    auto* caption = new QLabel("正在导入数据", this);
    caption->setObjectName("Label1");
    caption->setFont(widgets::Pictures::chineseFont(10.5));
    // Colours through the palette: a style sheet is slow to set up for a window shown a moment.
    QPalette captionColours = caption->palette();
    captionColours.setColor(QPalette::WindowText, Qt::white);
    caption->setPalette(captionColours);
    G::set(caption, 4050, 2775, 1290, 255);
    text1_ = new QLineEdit(this);
    text1_->setObjectName("Text1");
    text1_->setReadOnly(true);
    text1_->setFrame(false);
    text1_->setEnabled(false);
    text1_->setFont(widgets::Pictures::chineseFont(15.75, true));
    // Red on the picture, though the field is disabled.
    QPalette dotColours = text1_->palette();
    // All three colour groups are set because a disabled field draws with the Disabled group; the
    // transparent base lets the background picture show through.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dotColours.setColor(group, QPalette::Text, Qt::red);
        dotColours.setColor(group, QPalette::Base, Qt::transparent);
    }
    text1_->setPalette(dotColours);
    G::set(text1_, 5310, 2700, 1575, 270);
    timer_ = new QTimer(this);
    timer_->setObjectName("Timer1");
    connect(timer_, &QTimer::timeout, this, &StartupScreen::tick);
    // Centred on the primary screen's available area; with no screen the window keeps its default
    // position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

StartupScreen::~StartupScreen() = default;

void StartupScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Deferred to the event loop so showEvent returns before the work starts; activated_ keeps a
    // later show from queuing it again.
    if (!activated_)
        QTimer::singleShot(0, this, &StartupScreen::activate);
}

void StartupScreen::activate() {
    // A direct call and the queued one can both arrive here, so the second returns at once.
    if (activated_)
        return;
    activated_ = true;
    instance_ = std::make_unique<platform::SingleInstance>("dexview");
    // A failed acquire means another copy holds the name: this start only forwards its request and
    // ends with code 0.
    if (!instance_->acquire()) {
        hide();
        // The running copy comes to the front, with this start's look-up if it was asked one.
        LookupRequest handed;
        handed.text = pendingLookup_;
        // With no pending look-up the running copy gets only "show"; with a search text it gets
        // that text as a LookupRequest URL, which its requestReceived decodes with fromUrl.
        platform::InstanceChannel::send(QStringLiteral("dexview"),
                                        pendingLookup_.isEmpty() ? QStringLiteral("show") : handed.toUrl());
        emit endProgram(0);
        return;
    }
    channel_ = new platform::InstanceChannel(QStringLiteral("dexview"), this);
    channel_->listen();
    connect(channel_, &platform::InstanceChannel::received, this, &StartupScreen::requestReceived);
    Program& p = Program::instance();
    // The roots are set before removeStaleTemporaries, because the file paths it cleans are built
    // from them.
    p.setRoots(applicationFolder_);
    SettingsFiles::removeStaleTemporaries();
    // Said before the database opens: a password line it could not read is the likely cause of a
    // failure there.
    widgets::reportUnreadableSettings(true);
    // The ticks are counted from here: no tick can run while the connection opens, and the
    // opening (with its key check) no longer delays the main window.
    timer_->start(200);
    // A failure while closing or opening ends the program with code 1 after the message; the timer
    // is stopped first so no tick builds the main window afterwards.
    try {
        if (p.connection().isOpen())
            p.connection().close();
        p.connection().open(p.mainConnectionString());
    } catch (...) {
        logCaught();
        timer_->stop();
        hide();
        widgets::Dialogs::message("数据库连接错误！！！", {}, widgets::Dialogs::Buttons::Ok);
        emit endProgram(1);
        return;
    }
}

void StartupScreen::tick() {
    ++tickCount_;
    // Starting from empty the text runs "..", "....", "......", "........"; the next append makes
    // 10 characters, over 8, so it is cleared and the cycle starts again.
    QString dots = text1_->text() + "..";
    if (dots.size() > 8)
        dots.clear();
    text1_->setText(dots);
    if (tickCount_ == 1) {
        // WA_DeleteOnClose deletes the window when it closes, and main_ is a QPointer, so it
        // becomes null then.
        main_ = new MainWindow;
        main_->setAttribute(Qt::WA_DeleteOnClose);
        connect(main_, &MainWindow::endProgram, this, [this] { emit endProgram(0); });
        main_->initializeForm();
        main_->loadForm();
    } else if (tickCount_ == 2 && main_) {
        timer_->stop();
        // Without a window manager a maximised window keeps its size: give it the screen first.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            main_->setGeometry(screen->availableGeometry());
        // The timer is already stopped and the screen closes before runPendingLookup, which waits
        // for a visible window and an inactive timer.
        main_->showMaximized();
        main_->startup().activate();
        main_->activateWindow();
        close();
        runPendingLookup();
    }
}

void StartupScreen::lookUpWhenShown(const QString& text) {
    // Stored first so a look-up asked before the window is shown waits for it; a newer request
    // replaces one not yet run.
    pendingLookup_ = text;
    runPendingLookup();
}

void StartupScreen::requestReceived(const QString& request) {
    if (request == QLatin1String("show")) {
        if (main_ && main_->isVisible()) {
            // Only the minimised bit is cleared, so a maximised window comes back maximised.
            main_->setWindowState(main_->windowState() & ~Qt::WindowMinimized);
            main_->raise();
            main_->activateWindow();
        }
        return;
    }
    // Any other text is taken as a look-up URL; a kind other than Search shows its reason in a
    // message over the main window.
    const LookupRequest lookup = LookupRequest::fromUrl(request);
    if (lookup.kind == LookupRequest::Kind::Search)
        lookUpWhenShown(lookup.text);
    else
        widgets::Dialogs::message(lookup.reason, {}, widgets::Dialogs::Buttons::Ok, main_);
}

void StartupScreen::runPendingLookup() {
    if (pendingLookup_.isEmpty() || !main_ || !main_->isVisible() || timer_->isActive())
        return;
    // Emptied before the look-up runs, so a look-up that throws is logged and not tried again.
    const QString text = std::exchange(pendingLookup_, QString());
    try {
        OutsideLookup(*main_).lookUp(text);
    } catch (...) {
        logCaught();
    }
}

} // namespace reader
