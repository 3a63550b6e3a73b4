#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace platform {

// Requests from a second start to the running copy of a program ("look this word up"): a local socket
// beside the program's lock, in the user's runtime folder. Only a process of the same user is heard,
// and a request is a bounded line of text; the running copy decides what it means.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(const QString& programName, QObject* parent = nullptr);
    ~InstanceChannel() override;

    // Listens for requests; for the copy that holds the program's lock, so a socket left by a copy
    // that crashed is replaced. False when no socket can be made (the copy then runs deaf).
    bool listen();
    bool listening() const { return fd_ >= 0; }
    QString socketPath() const { return path_; }

    // Hands a request to the running copy and waits for it to take it; false when no copy listens,
    // the request is too long or holds a line break, or no answer comes in time.
    static bool send(const QString& programName, const QString& request, int timeoutMs = 3000);

    static constexpr int largestRequest = 4096; // bytes of UTF-8

signals:
    void received(const QString& request);

private:
    void acceptOne();

    QString path_;
    bool file_ = true; // the socket is a file at path_ (else a name in the abstract namespace)
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace platform
