/*
 * Runs folder copies on a worker thread that the engine owns, with a pause, resume and stop gate
 * checked before each file or folder. copyFolder queues a job on the worker object; the job runs
 * copyNow and queues the result back to the engine's own thread, where busy_ is cleared and
 * folderCopied is emitted. state_ and failedPath_ are shared between the threads under mutex_, and
 * changed_ wakes a copy held in mayGoOn. resume only leaves Paused, so after stop each later copy
 * returns stopped at its first entry.
 */
#include "copyengine.h"

#include "platform/fileerror.h"
#include "platform/paths.h"

#include <QThread>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace install {

CopyEngine::CopyEngine() : thread_(new QThread), worker_(new QObject) {
    worker_->moveToThread(thread_);
    thread_->start();
}

// Stopping first wakes a copy held in mayGoOn, so the running job ends and the wait on the thread
// can return.
CopyEngine::~CopyEngine() {
    stop();
    thread_->quit();
    thread_->wait();
    delete worker_;
    delete thread_;
}

void CopyEngine::copyFolder(const QString& source, const QString& targetParent) {
    busy_ = true;
    QMetaObject::invokeMethod(worker_, [this, source, targetParent] {
        const int result = copyNow(source, targetParent);
        // Back on the thread that owns the engine.
        QMetaObject::invokeMethod(
            this,
            [this, result, source] {
                busy_ = false;
                emit folderCopied(result, source);
            },
            Qt::QueuedConnection);
    });
}

bool CopyEngine::mayGoOn() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return state_ != State::Paused; });
    return state_ == State::Running;
}

// Path conversion errors arrive as a FileError and return its number; errors met during the copy
// go through failed, which stores the path under the lock for failedPath and maps the errno.
int CopyEngine::copyNow(const QString& source, const QString& targetParent) {
    auto failed = [this](const std::error_code& error, const fs::path& at) {
        std::lock_guard lock(mutex_);
        failedPath_ = QString::fromStdString(at.native());
        return platform::FileError::numberForErrno(error.value());
    };
    fs::path from;
    fs::path parent;
    try {
        from = fs::path(platform::hostPath(source.trimmed()).toStdString());
        parent = fs::path(platform::hostPath(targetParent).toStdString());
    } catch (const platform::FileError& e) {
        return e.number();
    }
    std::error_code ec;
    if (!fs::is_directory(from, ec)) {
        failed(std::make_error_code(std::errc::no_such_file_or_directory), from);
        return platform::PathNotFound;
    }
    if (!fs::is_directory(parent, ec))
        return platform::PathNotFound;
    // A source given with a trailing separator has an empty file name, so the name is taken from
    // its parent instead.
    fs::path name = from.filename();
    if (name.empty())
        name = from.parent_path().filename();
    const fs::path to = parent / name;
    constexpr auto userAccess = fs::perms::owner_read | fs::perms::owner_write;

    fs::create_directories(to, ec);
    if (ec)
        return failed(ec, to);
    fs::permissions(to, userAccess | fs::perms::owner_exec, fs::perm_options::add, ec);
    // Targets are named by cutting the source folder off each path: asking the file system for a
    // relative path would look up every level of every file again.
    const std::string& base = from.native();
    // Example: base /m/src gives cut 7, so /m/src/a/b.txt becomes a/b.txt under to; /m/src/ gives
    // the same cut.
    const size_t cut = base.size() + (base.ends_with('/') ? 0 : 1);
    // An iteration error ends the loop with ec set, and the final return reports it against the
    // source folder; the ec left by the permissions call above is overwritten by the iterator's
    // constructor.
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        if (!mayGoOn())
            return stopped;
        const fs::path target = to / it->path().native().substr(cut);
        if (it->is_directory(ec)) {
            fs::create_directories(target, ec);
            if (!ec)
                fs::permissions(target, userAccess | fs::perms::owner_exec, fs::perm_options::add, ec);
        } else {
            fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
            // Only a file the user could not change gets its rights widened: one look, no change otherwise.
            if (!ec && (it->status(ec).permissions() & userAccess) != userAccess && !ec)
                fs::permissions(target, userAccess, fs::perm_options::add, ec);
        }
        if (ec)
            return failed(ec, it->path());
    }
    return ec ? failed(ec, from) : 0;
}

QString CopyEngine::failedPath() const {
    std::lock_guard lock(mutex_);
    return failedPath_;
}

void CopyEngine::pause() {
    std::lock_guard lock(mutex_);
    if (state_ == State::Running)
        state_ = State::Paused;
}

void CopyEngine::resume() {
    {
        std::lock_guard lock(mutex_);
        if (state_ == State::Paused)
            state_ = State::Running;
    }
    changed_.notify_all();
}

void CopyEngine::stop() {
    {
        std::lock_guard lock(mutex_);
        state_ = State::Stopped;
    }
    changed_.notify_all();
}

void CopyEngine::wait() {
    // A queued job may still be on its way: run one empty job behind it and wait for that.
    QMetaObject::invokeMethod(
        worker_, [] {}, Qt::BlockingQueuedConnection);
}

} // namespace install
