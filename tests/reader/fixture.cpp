/*
 * Builds a temporary drive C: for reader tests by pointing DEXLORE_DRIVES at a temporary folder,
 * making that folder's app subfolder the working folder, and filling it with a store. start shows
 * the start-up screen and waits until it either ends the program or shows a main window. closeAll
 * deletes that window and screen, and the destructor restores the working folder and drive table.
 */
#include "fixture.h"

#include "contentc/compiler.h"
#include "platform/drivetable.h"
#include "reader/mainwindow.h"
#include "reader/startupscreen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

ReaderFixture::ReaderFixture(const QString& contentFolder)
    : ReaderFixture([&](const QString& app) {
          content::Compiler::compileFolder(
              contentFolder.isEmpty() ? qEnvironmentVariable("DEX_SOURCE_DIR") + "/content" : contentFolder, app);
      }) {}

ReaderFixture::ReaderFixture(const std::function<void(const QString&)>& makeStore) {
    drives_ = std::make_unique<testsupport::ScopedEnv>("DEXLORE_DRIVES", ("C=" + drive_.path()).toUtf8());
    // The drive table is reloaded so it reads the variable just set.
    platform::DriveTable::reload();
    oldCwd_ = QDir::currentPath();
    QDir().mkpath(appHost());
    QDir::setCurrent(appHost());
    makeStore(appHost());
}

ReaderFixture::~ReaderFixture() {
    closeAll();
    QDir::setCurrent(oldCwd_);
    // The variable is restored before the reload, so the table returns to the previous drives.
    drives_.reset();
    platform::DriveTable::reload();
}

reader::MainWindow* ReaderFixture::start(const QString& applicationFolder) {
    closeAll();
    ended_ = false;
    endCode_ = -1;
    screen_ = std::make_unique<reader::StartupScreen>(applicationFolder.isEmpty() ? appFolder() : applicationFolder);
    QObject::connect(screen_.get(), &reader::StartupScreen::endProgram, [this](int code) {
        ended_ = true;
        endCode_ = code;
    });
    screen_->show();
    QElapsedTimer timer;
    timer.start();
    // Polls every 20 ms for at most 10 s; on timeout the window returned may be null or hidden.
    while (timer.elapsed() < 10000 && !ended_ && !(screen_->mainWindow() && screen_->mainWindow()->isVisible()))
        QTest::qWait(20);
    return ended_ ? nullptr : screen_->mainWindow();
}

void ReaderFixture::closeAll() {
    if (screen_) {
        if (reader::MainWindow* w = screen_->mainWindow())
            delete w;
        screen_.reset();
    }
}
