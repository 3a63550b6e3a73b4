/*
 * Runs the dexdoc tool as a separate process at DEXDOC_PATH and checks its exit code and outputs.
 * ToolRun holds the exit code and the standard output and error, both decoded as UTF-8. The tests
 * cover the text, source and mark commands on a GBK document, the exit codes for a missing file
 * and for bad usage, and paths that are not regular files.
 */
#include "platform/gbk.h"

#include "qstringprint.h"
#include <QFile>
#include <QProcess>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <support/tempdir.h>

namespace {

struct ToolRun {
    int exitCode;
    QString out;
    QString err;
};

ToolRun dexdoc(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(DEXDOC_PATH), args);
    // A hung tool is waited on for at most 30 seconds, so the test cannot block forever.
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(Dexdoc, TextSourceAndMark) {
    testsupport::TempDir dir;
    // The file is GBK bytes under a gb2312 label, while 镕 lies outside GB2312, so the tool must
    // decode beyond the label.
    const QString path = dir.write(
        QStringLiteral("0000000001.htm"),
        platform::gbk::encode(QStringLiteral("<html><head><meta content=\"text/html; charset=gb2312\" "
                                             "http-equiv=Content-Type></head><body>\r\n<p>SQL 查询 镕</p>\r\n"
                                             "<p class=a2>select *\r\nfrom t</p>\r\n<p>sql 完</p></body></html>")));

    const ToolRun text = dexdoc({QStringLiteral("text"), path});
    EXPECT_EQ(text.exitCode, 0);
    // Paragraphs are joined by \r\n, the a2 paragraph keeps its inner line break, and the tool
    // ends its output with \n.
    EXPECT_EQ(text.out, QStringLiteral("SQL 查询 镕\r\nselect *\r\nfrom t\r\nsql 完\n"));

    const ToolRun source = dexdoc({QStringLiteral("source"), path});
    // Only the class a2 paragraph is printed, as markup with its line break kept.
    EXPECT_EQ(source.out, QStringLiteral("\r\n<p class=a2>select *\r\nfrom t</p>\n"));

    const QString out = dir.file(QStringLiteral("marked.htm"));
    const ToolRun mark =
        dexdoc({QStringLiteral("mark"), path, QStringLiteral("sql"), QStringLiteral("镕"), QStringLiteral("-o"), out});
    EXPECT_EQ(mark.exitCode, 0) << mark.err.toStdString();
    // Three hits: "SQL" and "sql" both match the word sql regardless of case, and 镕 matches once;
    // "select" holds no "sql".
    EXPECT_EQ(mark.out, QStringLiteral("   共找到 3 个sql或镕\n"));
    const QByteArray written = testsupport::readFile(out);
    // The marked file is written as UTF-8 with a BOM, and its charset label is rewritten to match.
    EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(written.contains(QStringLiteral("<span style=\"background:blue\">镕</span>").toUtf8()));
    EXPECT_TRUE(written.contains("charset=utf-8"));
}

TEST(Dexdoc, FailuresAndUsage) {
    testsupport::TempDir dir;
    const ToolRun missing = dexdoc({QStringLiteral("text"), dir.file(QStringLiteral("none.htm"))});
    EXPECT_EQ(missing.exitCode, 1);
    // A missing document gives exit code 1 and error number 53 on standard error.
    EXPECT_TRUE(missing.err.contains(QLatin1String("error 53"))) << missing.err.toStdString();
    // Both mark without a word and an unknown command count as usage errors, with exit code 2.
    EXPECT_EQ(dexdoc({QStringLiteral("mark"), QStringLiteral("x.htm")}).exitCode, 2);
    EXPECT_EQ(dexdoc({QStringLiteral("frobnicate"), QStringLiteral("x.htm")}).exitCode, 2);
}

// Something in a document's place that is not a file: dexdoc says it cannot read it, at once, in every
// command (a FIFO once held it until killed, /dev/zero until memory ran out).
TEST(Dexdoc, SpecialFilesInADocumentsPlace) {
    testsupport::TempDir dir;
    const QString fifo = dir.file(QStringLiteral("fifo.htm"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString zero = dir.file(QStringLiteral("zero.htm"));
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(zero).constData()), 0);
    const QString random = dir.file(QStringLiteral("random.htm"));
    ASSERT_EQ(::symlink("/dev/urandom", QFile::encodeName(random).constData()), 0);
    const QString loop = dir.file(QStringLiteral("loop.htm"));
    // A symlink that points at itself, so opening it can never reach a file.
    ASSERT_EQ(::symlink(QFile::encodeName(loop).constData(), QFile::encodeName(loop).constData()), 0);
    const QString folder = dir.makeFolder(QStringLiteral("folder.htm"));
    // Five paths across three commands make 15 runs, and each must fail with exit 1 and "cannot
    // read".
    for (const QString& path : {fifo, zero, random, loop, folder}) {
        for (const QStringList& args :
             {QStringList{QStringLiteral("text"), path}, QStringList{QStringLiteral("source"), path},
              QStringList{QStringLiteral("mark"), path, QStringLiteral("sql")}}) {
            const ToolRun run = dexdoc(args);
            EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString();
            EXPECT_TRUE(run.err.contains(QLatin1String("cannot read"))) << run.err.toStdString();
        }
    }
}
