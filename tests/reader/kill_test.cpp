// A kill in the middle of a rewrite leaves the old content or the new one, never a part: one file
// of each kind the programs rewrite, each rewritten in a loop by a child process that is killed.
#include "platform/shelllink.h"
#include "store/layout.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>
#include <support/tempdir.h>

namespace {

// The round's lines as the file of that kind holds them; an empty list when it is no such file.
QStringList payload(const QString& kind, const QByteArray& bytes) {
    if (kind == QLatin1String("link")) {
        const auto link = platform::ShellLink::fromBytes(bytes);
        return link ? link->arguments.split(QLatin1Char(' ')) : QStringList();
    }
    if (kind == QLatin1String("launcher")) {
        const QString text = QString::fromUtf8(bytes);
        const qsizetype at = text.indexOf(QLatin1String("\nComment="));
        if (at < 0 || !text.endsWith(QLatin1String("\nTerminal=false\n")))
            return {};
        const qsizetype from = at + 9;
        return text.mid(from, text.indexOf(QLatin1Char('\n'), from) - from).split(QLatin1Char(' '));
    }
    return QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Whether the file holds one whole round: n copies of one number, n = 3 for even rounds, 203 for odd.
QString checkRound(const QString& kind, const QString& hostPath) {
    QFile file(hostPath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing");
    const QStringList lines = payload(kind, file.readAll());
    if (lines.isEmpty())
        return QStringLiteral("empty");
    bool ok = false;
    const long round = lines.first().toLong(&ok);
    if (!ok || lines.count(lines.first()) != lines.size())
        return QStringLiteral("mixed lines");
    if (lines.size() != (round % 2 == 0 ? 3 : 203))
        return QStringLiteral("round %1 has %2 lines").arg(round).arg(lines.size());
    return {};
}

} // namespace

TEST(Kill, EveryRewrittenFileSurvivesAKill) {
    struct Kind {
        const char* kind;
        QString file; // below the drive's folder
    };
    // The search options and start module at the drive root, the option flag, the bookmark, the search
    // history, the installer's hand-off (setup writes it through the same call) and a file the
    // installer copies over an installed one.
    const Kind kinds[] = {
        {"lines", "rcontrolmt.ini"},
        {"lines", store::layout::optionFlagFile},
        {"lines", store::layout::bookmarkFile},
        {"history", store::layout::searchBoxHistoryFile},
        {"lines", "vozido/installpath.ini"},
        {"link", "Desktop/dexview.lnk"},
        {"launcher", ".local/share/applications/dexview.desktop"},
        {"copy", "Prog/dexview.exe"},
    };
    testsupport::TempDir dir;
    QRandomGenerator rng(18);
    for (const Kind& k : kinds) {
        const QString path = dir.path() + "/" + k.file;
        QDir().mkpath(QFileInfo(path).absolutePath());
        for (int kill = 0; kill < 20; ++kill) {
            QProcess child;
            child.start(QStringLiteral(KILLWRITER_PATH), {QString::fromUtf8(k.kind), path});
            ASSERT_TRUE(child.waitForReadyRead(10000)) << qPrintable(k.file);
            QThread::usleep(rng.bounded(20000));
            child.kill();
            child.waitForFinished(10000);
            const QString fault = checkRound(QString::fromUtf8(k.kind), path);
            ASSERT_TRUE(fault.isEmpty()) << qPrintable(k.file) << ": " << fault.toStdString() << " after kill " << kill;
        }
    }
}

// The installer's log grows by one line a round; a kill never takes lines away or leaves a part of one.
TEST(Kill, TheInstallersLogKeepsEveryWholeLine) {
    testsupport::TempDir dir;
    const QString path = dir.file("vozido/setuplogin.ini");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QRandomGenerator rng(18);
    qsizetype before = 0;
    for (int kill = 0; kill < 20; ++kill) {
        QProcess child;
        child.start(QStringLiteral(KILLWRITER_PATH), {QStringLiteral("log"), path});
        ASSERT_TRUE(child.waitForReadyRead(10000));
        QThread::usleep(rng.bounded(20000));
        child.kill();
        child.waitForFinished(10000);
        const QByteArray bytes = testsupport::readFile(path);
        ASSERT_TRUE(bytes.endsWith("\r\n")) << "after kill " << kill;
        const QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            bool ok = false;
            line.toLong(&ok);
            ASSERT_TRUE(ok) << "line \"" << line.toStdString() << "\" after kill " << kill;
        }
        ASSERT_GT(lines.size(), before) << "after kill " << kill;
        before = lines.size();
    }
}
