#include "platform/gbk.h"

#include "qstringprint.h"
#include <QProcess>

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
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(Dexdoc, TextSourceAndMark) {
    testsupport::TempDir dir;
    const QString path = dir.write(
        QStringLiteral("0000000001.htm"),
        platform::gbk::encode(QStringLiteral("<html><head><meta content=\"text/html; charset=gb2312\" "
                                             "http-equiv=Content-Type></head><body>\r\n<p>SQL 查询 镕</p>\r\n"
                                             "<p class=a2>select *\r\nfrom t</p>\r\n<p>sql 完</p></body></html>")));

    const ToolRun text = dexdoc({QStringLiteral("text"), path});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.out, QStringLiteral("SQL 查询 镕\r\nselect *\r\nfrom t\r\nsql 完\n"));

    const ToolRun source = dexdoc({QStringLiteral("source"), path});
    EXPECT_EQ(source.out, QStringLiteral("\r\n<p class=a2>select *\r\nfrom t</p>\n"));

    const QString out = dir.file(QStringLiteral("marked.htm"));
    const ToolRun mark =
        dexdoc({QStringLiteral("mark"), path, QStringLiteral("sql"), QStringLiteral("镕"), QStringLiteral("-o"), out});
    EXPECT_EQ(mark.exitCode, 0) << mark.err.toStdString();
    EXPECT_EQ(mark.out, QStringLiteral("   共找到 3 个sql或镕\n"));
    const QByteArray written = testsupport::readFile(out);
    EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(written.contains(QStringLiteral("<span style=\"background:blue\">镕</span>").toUtf8()));
    EXPECT_TRUE(written.contains("charset=utf-8"));
}

TEST(Dexdoc, FailuresAndUsage) {
    testsupport::TempDir dir;
    const ToolRun missing = dexdoc({QStringLiteral("text"), dir.file(QStringLiteral("none.htm"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QLatin1String("error 53"))) << missing.err.toStdString();
    EXPECT_EQ(dexdoc({QStringLiteral("mark"), QStringLiteral("x.htm")}).exitCode, 2);
    EXPECT_EQ(dexdoc({QStringLiteral("frobnicate"), QStringLiteral("x.htm")}).exitCode, 2);
}
