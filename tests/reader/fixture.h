#pragma once

#include "support/tempdir.h"

#include <QString>
#include <functional>
#include <memory>

namespace reader {
class MainWindow;
class StartupScreen;
} // namespace reader

// A drive C: in a temporary folder holding the demo store in C:\app, compiled once per test
// program, and the working folder on that drive.
class ReaderFixture {
public:
    // The demo store, or the store compiled from another content folder.
    explicit ReaderFixture(const QString& contentFolder = {});
    // The store that makeStore writes into the application folder (host path).
    explicit ReaderFixture(const std::function<void(const QString&)>& makeStore);
    ~ReaderFixture();

    QString root() const { return drive_.path(); }
    QString appHost() const { return drive_.path() + "/app"; }
    QString appFolder() const { return "C:\\app"; }
    // A file below the application folder ("orvane/x"), host path.
    QString file(const QString& relative) const { return appHost() + "/" + relative; }

    // Runs the start-up screen to its end; returns the main window, or null when the program ended.
    reader::MainWindow* start(const QString& applicationFolder = {});
    reader::StartupScreen* screen() const { return screen_.get(); }
    int endCode() const { return endCode_; }
    bool ended() const { return ended_; }
    void closeAll();

private:
    testsupport::TempDir drive_;
    std::unique_ptr<testsupport::ScopedEnv> drives_;
    QString oldCwd_;
    std::unique_ptr<reader::StartupScreen> screen_;
    int endCode_ = -1;
    bool ended_ = false;
};
