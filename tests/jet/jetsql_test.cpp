/*
 * Drives the jetsql command in two ways: in-process, through jetsql::run writing into two
 * QTextStreams, and as the built executable started with QProcess. The tests create a database,
 * run statements with --exec, and query with a database, password and query argument list. They
 * then check the status, the tab-separated output and the standard error text. A failure is
 * expected to return status 1, with its message on standard error and nothing on standard output.
 */
#include "jetsql/jetsql.h"

#include "printers.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <support/tempdir.h>

namespace {

// The exit status plus the standard output and standard error text captured from one run.
struct Result {
    int status;
    QString out;
    QString err;
};

// Runs jetsql in-process. The streams are flushed before the strings are returned, since
// QTextStream buffers its writes and the QStrings could otherwise be incomplete.
Result jetsqlRun(const QStringList& arguments) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = jetsql::run(arguments, o, e);
    o.flush();
    e.flush();
    return {status, out, err};
}

} // namespace

TEST(Jetsql, CreateExecAndQuery) {
    testsupport::TempDir dir;
    const QString db = dir.file(QStringLiteral("t.mdb"));
    EXPECT_EQ(jetsqlRun({"--create", db, "pw"}).status, 0);
    EXPECT_EQ(
        jetsqlRun({"--exec", db, "pw", "create table jszx (xxbh text(50), name text(255), link text(50))"}).status, 0);
    // A null column later prints as an empty field, and the next insert shows a double-quoted
    // literal may hold a single quote.
    EXPECT_EQ(jetsqlRun({"--exec", db, "pw", "insert into jszx values ('10121011', '入门', null)"}).status, 0);
    EXPECT_EQ(
        jetsqlRun({"--exec", db, "pw", "insert into jszx values ('101210111001', \"It's\", '1000000001')"}).status, 0);
    const Result r =
        jetsqlRun({db, "pw", "select  name  ,xxbh,link  from jszx where xxbh like '1012%' order by xxbh "});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The output is a header line of column names, then one line per row, with fields joined by
    // tabs.
    EXPECT_EQ(r.out, QStringLiteral("name\txxbh\tlink\n入门\t10121011\t\nIt's\t101210111001\t1000000001\n"));
    EXPECT_TRUE(r.err.isEmpty());
}

TEST(Jetsql, FailuresGoToStandardErrorWithStatusOne) {
    testsupport::TempDir dir;
    const QString db = dir.file(QStringLiteral("t.mdb"));
    ASSERT_EQ(jetsqlRun({"--create", db, "pw"}).status, 0);

    // A wrong password and a missing file both give the same open message.
    Result r = jetsqlRun({db, "sesame", "select * from x"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err, QStringLiteral("jetsql: Could not open the database %1\n").arg(db));

    r = jetsqlRun({dir.file(QStringLiteral("missing.mdb")), "pw", "select * from x"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              QStringLiteral("jetsql: Could not open the database %1\n").arg(dir.file(QStringLiteral("missing.mdb"))));

    r = jetsqlRun({db, "pw", "select * from nowhere"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("no such table: nowhere"))) << r.err.toStdString();

    // The password inside a bracketed external reference must not be echoed in the error text.
    r = jetsqlRun({db, "pw", "select * from [;database=" + db + ";pwd=topsecret].nowhere"});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.contains(QLatin1String("topsecret"))) << r.err.toStdString();

    r = jetsqlRun({"--create", db, "pw"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("already exists")));

    r = jetsqlRun({"--frobnicate"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith(QLatin1String("usage:")));
}

// A database created under the @index role accepts a literal password for --exec and @index for a
// query, but refuses @main.
TEST(Jetsql, PasswordRolesComeFromTheSettings) {
    testsupport::TempDir dir;
    const QString db = dir.file(QStringLiteral("t.mdb"));
    ASSERT_EQ(jetsqlRun({"--create", db, "@index"}).status, 0);
    EXPECT_EQ(jetsqlRun({"--exec", db, "tesvalnork6638474", "create table suoyin (sy text(255))"}).status, 0);
    EXPECT_EQ(jetsqlRun({db, "@index", "select * from suoyin"}).out, QStringLiteral("sy\n"));
    EXPECT_EQ(jetsqlRun({db, "@main", "select * from suoyin"}).status, 1);
}

TEST(Jetsql, TheProgram) {
    // The test is skipped unless DEX_BUILD_DIR points at a build holding the executable, as it
    // does under ctest.
    const QString program = qEnvironmentVariable("DEX_BUILD_DIR") + QStringLiteral("/tools/jetsql/jetsql");
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "run through ctest (DEX_BUILD_DIR) to test the built program";
    testsupport::TempDir dir;
    const QString db = dir.file(QStringLiteral("p.mdb"));
    auto runProgram = [&](const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        // Waits up to 30 seconds. The output is decoded as UTF-8 so the Chinese text compares
        // equal.
        EXPECT_TRUE(process.waitForFinished(30000));
        return Result{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                      QString::fromUtf8(process.readAllStandardError())};
    };
    EXPECT_EQ(runProgram({"--create", db, "pw"}).status, 0);
    EXPECT_EQ(runProgram({"--exec", db, "pw", "create table t (a text(10), b integer)"}).status, 0);
    EXPECT_EQ(runProgram({"--exec", db, "pw", "insert into t (a, b) values ('数据', 3)"}).status, 0);
    const Result ok = runProgram({db, "pw", "select top 1 * from t where a like '数%'"});
    EXPECT_EQ(ok.status, 0) << ok.err.toStdString();
    EXPECT_EQ(ok.out, QStringLiteral("a\tb\n数据\t3\n"));
    const Result bad = runProgram({db, "wrong", "select * from t"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, QStringLiteral("jetsql: Could not open the database %1\n").arg(db));
    EXPECT_TRUE(bad.out.isEmpty());
}
