/*
 * Drives the setup splash from creation to exit. The constructor builds a disabled, fixed-size
 * window with a text label, a hidden list widget that only holds file names, and a timer. start
 * centres and shows the window, takes the single-instance hold, then runs the start-up
 * synchronously: register components, prepare folders, stage the installer. Staging ends by
 * starting the timer. Each tick adds a dot to the label, and the tick after ticksBeforeInstaller
 * starts the installer and ends the program through programEnded. The system folder read at
 * start-up gates every step that writes below it.
 */
#include "frmsetup.h"

#include "componenttable.h"
#include "setuppictures.h"

#include "platform/files.h"
#include "platform/singleinstance.h"
#include "widgets/pictures.h"
#include "widgets/steps.h"
#include "widgets/twipsgeometry.h"
#include "widgets/unreadablesettings.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <utility>

namespace setup {

FrmSetup::FrmSetup(QString mediumFolder, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), mediumFolder_(std::move(mediumFolder)) {
    setObjectName(QStringLiteral("frmsetup"));
    setWindowTitle(QStringLiteral("dexview安装程序"));
    // The splash only reports progress; it takes no input.
    setEnabled(false);

    // The pictures must be defined before Pictures::get is asked for the splash background a few
    // lines down.
    SetupPictures::registerAll();
    widgets::TwipsGeometry::resize(this, SetupPictures::splashWidth, SetupPictures::splashHeight);
    setFixedSize(size());
    QPalette background = palette();
    background.setBrush(QPalette::Window, widgets::Pictures::get(SetupPictures::SplashBackground));
    setPalette(background);
    setAutoFillBackground(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(widgets::Pictures::chineseFont(10.5, true));
    QPalette white = Label1->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    // The window is disabled, so the label paints with its disabled palette; setting the disabled
    // text colour as well keeps the text white.
    white.setColor(QPalette::Disabled, QPalette::WindowText, Qt::white);
    Label1->setPalette(white);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    widgets::TwipsGeometry::set(Label1, 1920, 2640, 3600, 360);

    // File1 is never shown: setFileListFolder fills it, and listedFiles reads it back as the list
    // of names to copy.
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // With 300 ms ticks and ten waiting ticks, the installer starts about 3.3 seconds after
    // staging.
    Timer1->setInterval(tickInterval);
    connect(Timer1, &QTimer::timeout, this, widgets::guarded([this] { Timer1_Timer(); }));
}

FrmSetup::~FrmSetup() = default;

bool FrmSetup::start() {
    // Centres the window on the primary screen's available area; without a screen, the window
    // keeps its position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    // A second copy of setup fails to acquire the instance and ends before any start-up work.
    if (!load()) {
        end();
        return false;
    }
    // The medium and the staging folder are found through the drive table.
    widgets::reportUnreadableSettings(false);
    // Let the splash paint before the copying holds the event loop.
    QCoreApplication::processEvents();
    // runStartup runs to completion before start returns; only the timer ticks happen later, in
    // the event loop.
    runStartup();
    return true;
}

bool FrmSetup::load() {
    // Kept in a member so the instance object lives as long as the window.
    instance_ = std::make_unique<platform::SingleInstance>(QStringLiteral("setup"));
    return instance_->acquire();
}

void FrmSetup::runStartup() {
    widgets::tryStep([&] { componentFolderName_ = QStringLiteral("dxlr"); });
    // The Bootstrap below is built from systemFolder_, so the folder must be read first. If the
    // read fails, the folder stays empty and the guarded steps later skip their writes.
    widgets::tryStep([&] { systemFolder_ = Bootstrap::readSystemFolder(); });
    const Bootstrap bootstrap(mediumFolder_, systemFolder_);
    widgets::tryStep([&] { ComponentTable::registerAll(mediumFolder_, componentFolderName_, systemFolder_); });
    // Points File1 at the medium's res folder; stageInstaller later copies exactly these names.
    widgets::tryStep([&] { setFileListFolder(bootstrap.mediumResFolder()); });
    // The label starts with two dots, and each timer tick adds one.
    widgets::tryStep([&] { Label1->setText(QStringLiteral("..")); });
    // Without a system folder the working folder would land in the current drive's root.
    if (!systemFolder_.isEmpty()) {
        widgets::tryStep([&] { bootstrap.clearWorkingFolder(); });
        widgets::tryStep([&] { bootstrap.createWorkingFolder(); });
    }
    stageInstaller(bootstrap);
}

void FrmSetup::stageInstaller(const Bootstrap& bootstrap) {
    const bool haveSystemFolder = !systemFolder_.isEmpty();
    if (haveSystemFolder) {
        widgets::tryStep([&] { bootstrap.copyInstaller(); });
        // Copies the names File1 listed in runStartup, so this step relies on that earlier
        // setFileListFolder call.
        widgets::tryStep([&] { bootstrap.copyFiles(QStringLiteral("res"), listedFiles(), QStringLiteral("res")); });
        widgets::tryStep([&] {
            // File1 is repointed before the bmp copy, so the res list is gone after this step.
            setFileListFolder(bootstrap.mediumBmpFolder());
            bootstrap.copyFiles(QStringLiteral("bmp"), listedFiles(), QStringLiteral("bmp"));
        });
        widgets::tryStep([&] { bootstrap.writeHandOff(); });
    }
    // The countdown starts even without a system folder, so the program still ends after the
    // ticks.
    tickCount_ = 0;
    Timer1->start();
}

void FrmSetup::setFileListFolder(const QString& folder) {
    // Clears the list first so names from the previous folder do not carry over.
    File1->clear();
    File1->addItems(platform::files::listFiles(folder));
}

QStringList FrmSetup::listedFiles() const {
    QStringList names;
    for (int i = 0; i < File1->count(); ++i)
        names << File1->item(i)->text();
    return names;
}

void FrmSetup::Timer1_Timer() {
    // A tick delivered after end, or a direct call from a test, does nothing.
    if (ended_)
        return;
    ++tickCount_;
    Label1->setText(Label1->text() + QLatin1Char('.'));
    // Ticks 1 to 10 only add dots. Tick 11 goes on to the installer, leaving the label with 13
    // dots.
    if (tickCount_ <= ticksBeforeInstaller)
        return;
    // The installer is started only when a system folder was found; end follows either way.
    if (!systemFolder_.isEmpty())
        Bootstrap(mediumFolder_, systemFolder_).startInstaller();
    end();
}

void FrmSetup::end() {
    // ended_ is set before the signal is emitted, so any tick handled afterwards is ignored.
    ended_ = true;
    Timer1->stop();
    hide();
    emit programEnded();
}

} // namespace setup
