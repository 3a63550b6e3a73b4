/*
 * Tests the Linux side of the platform layer: the one-copy lock kept by name under
 * XDG_RUNTIME_DIR, the local-socket channel that passes a request to the running copy, the
 * drive-letter mapping behind the system folder and special folders, and the launcher that starts
 * programs and folder openers. Each test points the variables it needs at a fresh TempDir through
 * ScopedEnv. Tests that change drive variables call DriveTable::reload once they are set, so the
 * new mapping takes effect. Launched programs are small shell scripts that record their arguments
 * in a file, which waitForFile polls. Channel tests need a QCoreApplication and a turning event
 * loop, so their sends run on a second thread.
 */
#include "platform/drivetable.h"
#include "platform/instancechannel.h"
#include "platform/launcher.h"
#include "platform/singleinstance.h"
#include "platform/systemfolder.h"
#include "support/tempdir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using testsupport::readFile;
using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace {
// Polls every 20 ms, for up to 5 seconds, until the file ends in a newline, which is the last
// thing a script from script() writes. On timeout it returns an empty array, and the caller's
// comparison then fails.
QByteArray waitForFile(const QString& path) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        const QByteArray bytes = readFile(path);
        if (bytes.endsWith('\n'))
            return bytes;
        QThread::msleep(20);
    }
    return {};
}

// Writes a shell script that prints each argument followed by '|', then a newline, into out.tmp,
// and renames it to out only at the end, so a reader never sees half a file. For the arguments "0"
// and "a b" the file holds "0|a b|\n". With no arguments, printf still runs its format once with
// an empty %s, giving "|\n". The out path is placed inside single quotes, so it must not contain
// one.
QString script(const TempDir& dir, const QString& name, const QString& out) {
    const QString path = dir.write(name, ("#!/bin/sh\nprintf '%s|' \"$@\" > '" + out + ".tmp'\necho >> '" + out +
                                          ".tmp'\nmv '" + out + ".tmp' '" + out + "'\n")
                                             .toUtf8());
    // The owner may execute it, because the launcher starts the file directly.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}
} // namespace

// Two objects with the same name in one process exclude each other, while a different name is
// independent. Both holders are destroyed at the end of the inner scope, and that frees the name
// for the next object.
TEST(SingleInstance, SecondCopyIsRefusedUntilTheFirstEnds) {
    TempDir runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // Gives the runtime folder owner-only permissions, as a real one has, before any
    // SingleInstance is created.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        SingleInstance first("reader-test");
        ASSERT_TRUE(first.acquire());
        SingleInstance second("reader-test");
        EXPECT_FALSE(second.acquire());
        SingleInstance other("install-test");
        EXPECT_TRUE(other.acquire());
    }
    SingleInstance again("reader-test");
    EXPECT_TRUE(again.acquire());
}

TEST(SingleInstance, LockOfACrashedCopyDoesNotBlock) {
    TempDir runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Only the path comes from a temporary SingleInstance. The lock itself is taken by a forked
    // child with QLockFile on that same path.
    const QString lockPath = SingleInstance("crash-test").lockPath();
    const pid_t child = fork();
    if (child == 0) {
        QLockFile lock(lockPath);
        lock.tryLock(0);
        _exit(lock.isLocked() ? 0 : 1); // dies holding the lock, as a crash would
    }
    int status = 0;
    // Waiting for the child leaves its lock file behind a process that no longer exists. Exit
    // status 0 confirms that the child really held the lock.
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFile::exists(lockPath));
    // The lock file still exists, yet acquire succeeds, because the process that owned it is gone.
    SingleInstance next("crash-test");
    EXPECT_TRUE(next.acquire());
}

// getSystemDirectory follows a size-query pattern. A null or too small buffer returns the size
// needed, terminator included, and leaves the buffer untouched. A large enough buffer receives the
// string, and the return is its length without the terminator.
TEST(SystemFolder, BufferContract) {
    TempDir sys;
    ScopedEnv env("DEXLORE_SYSTEM_DIR", sys.file("system32").toUtf8());
    // The system folder lies inside the folder mapped to C, so it is reported as C:\system32.
    ScopedEnv drives("DEXLORE_DRIVES", ("C=" + sys.path()).toUtf8());
    DriveTable::reload();
    EXPECT_EQ(systemFolder(), "C:\\system32");
    const unsigned needed = getSystemDirectory(nullptr, 0);
    EXPECT_EQ(needed, 12u); // "C:\system32" and the terminating zero
    char small[5] = "xxxx";
    // A buffer of 5 is below 12, so the call returns 12 and writes nothing; "xxxx" survives.
    EXPECT_EQ(getSystemDirectory(small, sizeof small), needed);
    EXPECT_STREQ(small, "xxxx");
    char buffer[64];
    // Exactly 12 bytes is enough, and the call returns 11, the string's length.
    EXPECT_EQ(getSystemDirectory(buffer, needed), needed - 1);
    EXPECT_STREQ(buffer, "C:\\system32");
    DriveTable::reload();
}

// Arguments reach the program unchanged and as separate words. The space stays inside "a b", and
// the shell syntax in the third argument is never run, as the absence of "hacked" shows.
TEST(Launcher, StartsProgramsWithArgumentsWithoutAShell) {
    TempDir dir;
    const QString out = dir.file("args.txt");
    const QString program = script(dir, "prog.exe", out);
    ASSERT_TRUE(launcher::startProgram(program, {"0", "a b", "$(touch hacked); ;|"}));
    EXPECT_EQ(waitForFile(out), "0|a b|$(touch hacked); ;||\n");
    EXPECT_FALSE(QFile::exists(dir.file("hacked")));
    // A program file that does not exist makes startProgram return false.
    EXPECT_FALSE(launcher::startProgram(dir.file("missing.exe")));
}

TEST(Launcher, OpensFoldersWithTheDesktopOpener) {
    TempDir dir;
    const QString out = dir.file("opened.txt");
    // The opener comes from DEXLORE_OPENER. The folder name contains a space, so the output
    // "folder|" shows that it arrived as one argument.
    ScopedEnv opener("DEXLORE_OPENER", script(dir, "opener", out).toUtf8());
    const QString folder = dir.makeFolder("src code");
    ASSERT_EQ(launcher::openFolder(folder), launcher::FolderOpening::Started);
    EXPECT_EQ(waitForFile(out), (folder + "|\n").toUtf8());
    // A missing folder and a missing opener are told apart.
    EXPECT_EQ(launcher::openFolder(dir.file("nope")), launcher::FolderOpening::Missing);
    // The variable now names a file that does not exist while the folder does exist, so the result
    // is NoOpener rather than Missing.
    ScopedEnv missing("DEXLORE_OPENER", dir.file("no-opener").toUtf8());
    EXPECT_EQ(launcher::openFolder(folder), launcher::FolderOpening::NoOpener);
}

TEST(Launcher, WatchedProgramsTellMissingFromUnstartable) {
    TempDir dir;
    const QString out = dir.file("ran.txt");
    EXPECT_EQ(launcher::startWatched(script(dir, "lesson.exe", out)), launcher::Start::Started);
    // Started with no arguments, the script writes only "|\n".
    EXPECT_EQ(waitForFile(out), "|\n");
    EXPECT_EQ(launcher::startWatched(dir.file("missing.exe")), launcher::Start::Missing);
    const QString plain = dir.write("plain.exe", "not a program");
    // The file exists but holds text rather than a program, so it is reported as CannotStart, not
    // Missing.
    EXPECT_EQ(launcher::startWatched(plain), launcher::Start::CannotStart);
}

// With C mapped to the temporary home and XDG_DATA_HOME inside it, "programs" becomes the
// applications folder under the data home, written as a C: path with backslashes. That folder is
// created as a side effect, which the next check confirms.
TEST(Launcher, SpecialFolders) {
    TempDir home;
    ScopedEnv drives("DEXLORE_DRIVES", ("C=" + home.path()).toUtf8());
    ScopedEnv data("XDG_DATA_HOME", home.file(".local/share").toUtf8());
    DriveTable::reload();
    EXPECT_EQ(launcher::specialFolder("programs"), "C:\\.local\\share\\applications");
    EXPECT_TRUE(QFileInfo(home.file(".local/share/applications")).isDir());
    EXPECT_FALSE(launcher::specialFolder("Desktop").isEmpty());
    // An unknown name gives an empty string.
    EXPECT_TRUE(launcher::specialFolder("Startup-nothing").isEmpty());
    DriveTable::reload();
}

namespace {
// The channel's socket notifier needs an event loop in this thread.
void ensureApplication() {
    // These are static, so the single QCoreApplication is built on the first call and lives until
    // the process ends. QCoreApplication keeps argc and argv, so they must outlive it.
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// Runs send on another thread while this one turns the event loop for the listener.
bool sendWhileListening(const QString& program, const QString& request) {
    // send blocks until it gets an answer, so it runs on another thread. Meanwhile this thread
    // processes events every 5 ms so that the listener can accept and reply. One more
    // processEvents after send returns gives the listener a last turn before the result is read.
    auto sent = std::async(std::launch::async, [&] { return InstanceChannel::send(program, request); });
    while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return sent.get();
}
} // namespace

TEST(InstanceChannel, RequestsReachTheRunningCopyAsSent) {
    ensureApplication();
    TempDir runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // Nobody listens yet, and a socket left by a crashed copy answers no one.
    EXPECT_FALSE(InstanceChannel::send("reader-test", "GridView"));
    InstanceChannel channel("reader-test");
    // A plain file sits at the socket's path, as a crashed copy would leave one. send must fail on
    // it rather than treat it as a listener.
    runtime.write(QFileInfo(channel.socketPath()).fileName(), "left by a crash");
    EXPECT_FALSE(InstanceChannel::send("reader-test", "GridView"));
    // listen succeeds even though that stale file is in the way.
    ASSERT_TRUE(channel.listen());
    // Others may neither read nor write the socket file, and the group may not read it.
    EXPECT_EQ(QFileInfo(channel.socketPath()).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
              QFile::Permissions());
    QStringList got;
    QObject::connect(&channel, &InstanceChannel::received, [&](const QString& r) { got << r; });
    // A request of exactly largestRequest characters is accepted; one character more is refused
    // further down.
    const QString longest(InstanceChannel::largestRequest, QLatin1Char('x'));
    // The second request mixes percent escapes with non-ASCII text, to show that both arrive
    // unchanged.
    for (const QString& request :
         {QStringLiteral("--search GridView"), QStringLiteral("dexview://search/%E7%B1%BB 表"), longest})
        EXPECT_TRUE(sendWhileListening("reader-test", request));
    EXPECT_EQ(got, (QStringList{"--search GridView", "dexview://search/%E7%B1%BB 表", longest}));
    // Too long or more than one line: refused before anything is sent.
    EXPECT_FALSE(InstanceChannel::send("reader-test", longest + "x"));
    EXPECT_FALSE(InstanceChannel::send("reader-test", "a\nb"));
    // Another program's channel is its own.
    EXPECT_FALSE(InstanceChannel::send("install-test", "GridView"));
    // Only the three accepted requests ever arrived.
    EXPECT_EQ(got.size(), 3);
}

// A raw client sends twice largestRequest bytes with no newline. The channel answers "no\n", emits
// nothing and keeps listening.
TEST(InstanceChannel, AnEndlessRequestIsRefused) {
    ensureApplication();
    TempDir runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    InstanceChannel channel("reader-test");
    ASSERT_TRUE(channel.listen());
    int received = 0;
    QObject::connect(&channel, &InstanceChannel::received, [&] { ++received; });
    auto answer = std::async(std::launch::async, [&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(channel.socketPath());
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        QByteArray reply;
        // If connect fails, reply stays empty and the comparison below fails.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const QByteArray flood(InstanceChannel::largestRequest * 2, 'y');
            (void)::send(fd, flood.constData(), size_t(flood.size()), MSG_NOSIGNAL);
            char buffer[8];
            // Reads at most 8 bytes, which is ample for the 3-byte "no\n".
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n > 0)
                reply = QByteArray(buffer, n);
        }
        ::close(fd);
        return reply;
    });
    // The listener lives on this thread, so events must keep turning until the client thread
    // finishes.
    while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    EXPECT_EQ(answer.get(), "no\n");
    EXPECT_EQ(received, 0);
    // The channel still hears the next request.
    EXPECT_TRUE(sendWhileListening("reader-test", "DataTable"));
    EXPECT_EQ(received, 1);
}

// A runtime folder whose path is too long for a socket's: the channel still works, without a file.
TEST(InstanceChannel, ALongRuntimePathStillWorks) {
    ensureApplication();
    TempDir base;
    // Two 60-character levels make the socket path longer than the 108 bytes of sun_path on Linux.
    const QString runtime = base.makeFolder(QString(60, QLatin1Char('r')) + "/" + QString(60, QLatin1Char('s')));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.toUtf8());
    InstanceChannel channel("reader-test");
    ASSERT_GT(QFile::encodeName(channel.socketPath()).size(), 108);
    ASSERT_TRUE(channel.listen());
    // After listen nothing exists at that path, yet the send below still reaches the channel.
    EXPECT_FALSE(QFileInfo::exists(channel.socketPath()));
    QStringList got;
    QObject::connect(&channel, &InstanceChannel::received, [&](const QString& r) { got << r; });
    EXPECT_TRUE(sendWhileListening("reader-test", "GridView"));
    EXPECT_EQ(got, QStringList{"GridView"});
    // Another runtime folder is another channel.
    const QString otherRuntime = base.makeFolder(QString(60, QLatin1Char('r')) + "/" + QString(61, QLatin1Char('s')));
    QFile::setPermissions(otherRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ScopedEnv other("XDG_RUNTIME_DIR", otherRuntime.toUtf8());
    EXPECT_FALSE(InstanceChannel::send("reader-test", "GridView"));
}
