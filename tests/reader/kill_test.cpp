// A kill in the middle of a rewrite leaves the old content or the new one, never a part: one file
// of each kind the programs rewrite, each rewritten in a loop by a child process that is killed.
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>
#include <support/tempdir.h>

namespace {

// Whether the file holds one whole round: n copies of one number, n = 3 for even rounds, 203 for odd.
QString checkRound(const QString& hostPath) {
    QFile file(hostPath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing");
    QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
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
        const char* file; // below the drive's folder
    };
    // The search options and start module at the drive root, the option flag, the bookmark, the search
    // history and the installer's hand-off (setup writes it through the same call).
    const Kind kinds[] = {
        {"lines", "rcontrolmt.ini"},
        {"lines", "orvane/1997258251/779809876576.htm"},
        {"lines", "orvane/5617890123/890187871251.ini"},
        {"history", "orvane/coolsys.ini"},
        {"lines", "vozido/installpath.ini"},
    };
    testsupport::TempDir dir;
    QRandomGenerator rng(18);
    for (const Kind& k : kinds) {
        const QString path = dir.path() + "/" + QString::fromUtf8(k.file);
        QDir().mkpath(QFileInfo(path).absolutePath());
        for (int kill = 0; kill < 20; ++kill) {
            QProcess child;
            child.start(QStringLiteral(KILLWRITER_PATH), {QString::fromUtf8(k.kind), path});
            ASSERT_TRUE(child.waitForReadyRead(10000)) << k.file;
            QThread::usleep(rng.bounded(20000));
            child.kill();
            child.waitForFinished(10000);
            const QString fault = checkRound(path);
            ASSERT_TRUE(fault.isEmpty()) << k.file << ": " << fault.toStdString() << " after kill " << kill;
        }
    }
}
