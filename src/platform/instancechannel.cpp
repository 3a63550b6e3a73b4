/*
 * Lets a running program receive one-line text requests from later launches over a Unix stream
 * socket in the runtime folder. listen binds and starts a notifier that calls acceptOne for each
 * pending connection; acceptOne checks the peer's user, reads one line, answers "ok" or "no" and
 * emits received. The static send connects to the same address, writes the request with a trailing
 * newline and succeeds only on "ok". Reads and writes on both sides poll against a deadline.
 */
#include "instancechannel.h"

#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

QString socketOf(const QString& programName) {
    return SingleInstance::runtimeFolder() + QStringLiteral("/dexlore-") + programName + QStringLiteral(".requests");
}

// The socket's address: its path, or, where the runtime folder's path is too long for one, a name in
// the abstract namespace made from that path (no file; the peer check still admits the user alone).
// Returns whether the address is a file.
bool addressOf(const QString& path, sockaddr_un& address) {
    const QByteArray name = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (name.size() < qsizetype(sizeof address.sun_path)) {
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        return true;
    }
    const QByteArray abstract = "dexlore-" + QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex();
    // sun_path[0] stays zero from the memset, which puts the name in the abstract namespace; bind
    // and connect both pass the whole structure's size, so the trailing zero bytes are part of the
    // name on both sides.
    std::memcpy(address.sun_path + 1, abstract.constData(), size_t(abstract.size()));
    return false;
}

// Waits for fd to become ready for events, at most until the deadline.
bool waitFor(int fd, short events, const QElapsedTimer& clock, int timeoutMs) {
    for (;;) {
        // The remaining time is recomputed on each pass, so a poll interrupted by a signal resumes
        // with what is left rather than the full timeout.
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, int(left));
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

// Reads one line (without its '\n') of at most limit bytes; false on a longer line, an error or the
// deadline.
bool readLine(int fd, QByteArray& line, qsizetype limit, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    char buffer[1024];
    while (waitFor(fd, POLLIN, clock, timeoutMs)) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        line.append(buffer, qsizetype(n));
        const qsizetype end = line.indexOf('\n');
        if (end >= 0) {
            // Bytes after the newline are dropped; a line that ends within the bytes read still
            // fails when longer than limit.
            line.truncate(end);
            return line.size() <= limit;
        }
        if (line.size() > limit)
            return false;
    }
    return false;
}

bool writeAll(int fd, const QByteArray& bytes, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    qsizetype done = 0;
    while (done < bytes.size()) {
        if (!waitFor(fd, POLLOUT, clock, timeoutMs))
            return false;
        // MSG_NOSIGNAL makes a closed peer an EPIPE error here rather than a signal that would end
        // the process.
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

InstanceChannel::InstanceChannel(const QString& programName, QObject* parent)
    : QObject(parent), path_(socketOf(programName)) {}

InstanceChannel::~InstanceChannel() {
    if (fd_ >= 0) {
        ::close(fd_);
        if (file_)
            ::unlink(QFile::encodeName(path_).constData());
    }
}

bool InstanceChannel::listen() {
    if (fd_ >= 0)
        return true;
    sockaddr_un address;
    file_ = addressOf(path_, address);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A socket file left behind by a killed instance would make bind fail, so it is removed first.
    if (file_)
        ::unlink(address.sun_path);
    // Only the user may connect, whatever the folder allows (the peer is checked again on each request).
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                       (!file_ || ::chmod(address.sun_path, 0600) == 0);
    if (!bound || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    notifier_ = new QSocketNotifier(qintptr(fd_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { acceptOne(); });
    return true;
}

void InstanceChannel::acceptOne() {
    // One connection per notifier activation; with the listening socket non-blocking, an empty
    // queue just returns.
    const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0)
        return;
    ucred peer{};
    socklen_t size = sizeof peer;
    QByteArray line;
    const bool sameUser = ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
    // The event loop waits here, up to 500 ms for the line and 500 ms for the answer; a request
    // from another user is answered "no" without being read.
    const bool taken = sameUser && readLine(client, line, largestRequest, 500);
    writeAll(client, taken ? QByteArrayLiteral("ok\n") : QByteArrayLiteral("no\n"), 500);
    ::close(client);
    if (taken)
        emit received(QString::fromUtf8(line));
}

bool InstanceChannel::send(const QString& programName, const QString& request, int timeoutMs) {
    const QByteArray bytes = request.toUtf8();
    // The newline ends the request on the wire, so a request containing one, or longer than
    // largestRequest, is refused before connecting.
    if (bytes.size() > largestRequest || bytes.contains('\n'))
        return false;
    sockaddr_un address;
    addressOf(socketOf(programName), address);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    QByteArray answer;
    const bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                      writeAll(fd, bytes + '\n', timeoutMs) && readLine(fd, answer, 16, timeoutMs);
    ::close(fd);
    return sent && answer == "ok";
}

} // namespace platform
