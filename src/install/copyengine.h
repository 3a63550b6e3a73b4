#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>

class QThread;

namespace install {

// Copies folders off the interface thread, file by file, so that the window stays responsive and a
// question can hold the copy at the next file. Every copied file is readable and writable by the
// user, whatever it was on the medium.
class CopyEngine : public QObject {
    Q_OBJECT
public:
    CopyEngine();
    ~CopyEngine() override;

    // Starts copying source into targetParent, where it arrives under its own name (program paths).
    // folderCopied follows on the caller's thread. One folder at a time.
    void copyFolder(const QString& source, const QString& targetParent);

    // Copies a whole folder on the calling thread; used by the copy step itself and by tools.
    // Returns 0, an error number, or stopped.
    int copyNow(const QString& source, const QString& targetParent);

    // Holds the copy before its next file, lets it go on, or makes it end there.
    void pause();
    void resume();
    void stop();
    bool busy() const { return busy_; }
    // Waits until the current folder has ended.
    void wait();

    static constexpr int stopped = -1;
    // The file or folder (host path) the last copy failed on; read it once folderCopied came.
    QString failedPath() const;

signals:
    // errorNumber: 0 when the folder arrived whole, stopped when it was stopped, else the file error.
    void folderCopied(int errorNumber, const QString& source);

private:
    // False when the copy was stopped while it waited.
    bool mayGoOn();

    enum class State { Running, Paused, Stopped };
    QThread* thread_;
    QObject* worker_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    State state_ = State::Running;
    std::atomic<bool> busy_{false};
    QString failedPath_;
};

} // namespace install
