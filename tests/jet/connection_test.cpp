/*
 * Exercises a Jet-style database layer whose files are SQLite databases guarded by a `jet_gate`
 * row holding a PBKDF2-HMAC-SHA256 salt and hash. Databases are made with
 * `Connection::createDatabase`, opened with text built by `connectionString`, changed through
 * `execute` and read through `Recordset`. Other tables are reached by the bracketed reference that
 * `externalTable` builds. The tests check that every open failure yields one message without the
 * password. `gate::derivations()` is a process-wide counter, so tests compare it before and after
 * a step to see whether key derivation ran. Password settings, `quote`, `redact` and
 * `settingValue` are covered at the end.
 */
#include "jet/connection.h"
#include "jet/error.h"
#include "jet/gate.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"

#include "printers.h"
#include <QElapsedTimer>
#include <QFile>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <gtest/gtest.h>
#include <support/tempdir.h>

using namespace jet;

namespace {

// Turns a thrown `jet::Error` into its UTF-8 text, or into the "(no error)" marker when the action
// returns normally, so tests can compare exact messages. Any other exception type passes through
// and fails the test.
QString errorText(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(Connection, ConnectionStringHasTheBlankAfterDataSource) {
    // The expected text keeps a blank after "Data Source=" and puts the password last.
    // `externalTable` wraps path and password in brackets before the table name.
    EXPECT_EQ(connectionString(QStringLiteral("E:\\orvane\\9800990069\\ovjs.mdb"), QStringLiteral("pw")),
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source= E:\\orvane\\9800990069\\ovjs.mdb;Persist "
                             "Security Info=false;Jet OLEDB:Database Password=pw"));
    EXPECT_EQ(externalTable(QStringLiteral("E:\\a.mdb"), QStringLiteral("pw"), QStringLiteral("jszx")),
              QStringLiteral("[;database=E:\\a.mdb;pwd=pw].jszx"));
}

TEST(Connection, CreateOpenExecuteAndReopen) {
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("a.mdb"));
    // `createDatabase` is static and writes the gate row with the given password, so every later
    // open must present the same one.
    Connection::createDatabase(path, QStringLiteral("secret"));
    Connection c;
    EXPECT_FALSE(c.isOpen());
    c.open(connectionString(path, QStringLiteral("secret")));
    EXPECT_TRUE(c.isOpen());
    c.execute(QStringLiteral("create table t (xxbh text(50), name text(255), n integer)"));
    // `execute` returns the number of affected rows. A double-quoted literal is read as a string,
    // so its apostrophe needs no doubling.
    EXPECT_EQ(c.execute(QStringLiteral("insert into t (xxbh, name, n) values ('1012', \"it's\", 3)")), 1);
    c.close();
    EXPECT_FALSE(c.isOpen());

    // Reopening after `close` shows the row was stored in the file, not only held by the
    // connection.
    c.open(connectionString(path, QStringLiteral("secret")));
    Recordset rs;
    rs.open(QStringLiteral("select * from t"), c);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(QStringLiteral("name")), QStringLiteral("it's"));
    // Field lookup ignores case, so "NAME" finds the column created as "name".
    EXPECT_EQ(rs.field(QStringLiteral("NAME")), QStringLiteral("it's"));
    // `value` yields a variant for typed reads, while `field` gives text.
    EXPECT_EQ(rs.value(QStringLiteral("n")).toInt(), 3);
}

TEST(Connection, CreatingAnExistingFileFails) {
    testsupport::TempDir dir;
    const QString path = dir.write(QStringLiteral("a.mdb"), "x");
    // The target already holds one byte, "x"; creation must throw and leave it byte for byte as it
    // was.
    EXPECT_THROW(Connection::createDatabase(path, QStringLiteral("pw")), Error);
    EXPECT_EQ(testsupport::readFile(path), QByteArray("x"));
}

TEST(Connection, WrongPasswordMissingFileAndNotADatabaseFailAlike) {
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("a.mdb"));
    Connection::createDatabase(path, QStringLiteral("right"));
    // 4096 bytes of 'j', long enough to hold a file header but not a valid one.
    const QString junk = dir.write(QStringLiteral("junk.mdb"), QByteArray(4096, 'j'));
    const QString plain = dir.file(QStringLiteral("plain.mdb"));
    {
        // A SQLite file without the gate: not one of ours.
        QFile::copy(path, plain);
        Connection c;
        c.open(connectionString(plain, QStringLiteral("right")));
        c.execute(QStringLiteral("drop table jet_gate"));
    }
    Connection c;
    auto message = [&](const QString& file, const QString& password) {
        return errorText([&] { c.open(connectionString(file, password)); });
    };
    // Four distinct causes follow (wrong password, missing file, junk bytes, no gate table). All
    // must give this same text naming only the path.
    const QString wrong = message(path, QStringLiteral("wrong"));
    EXPECT_EQ(wrong, QStringLiteral("Could not open the database %1").arg(path));
    EXPECT_FALSE(c.isOpen());

    // The same text for a missing file under the same name.
    const QString moved = dir.file(QStringLiteral("moved.mdb"));
    // Moving the file away and back shows the message cannot tell a missing file from a refused
    // password, and that the real file still opens afterwards.
    QFile::rename(path, moved);
    EXPECT_EQ(message(path, QStringLiteral("right")), wrong);
    QFile::rename(moved, path);
    EXPECT_EQ(message(path, QStringLiteral("right")), QStringLiteral("(no error)"));

    EXPECT_EQ(message(junk, QStringLiteral("right")), QStringLiteral("Could not open the database %1").arg(junk));
    EXPECT_EQ(message(plain, QStringLiteral("right")), QStringLiteral("Could not open the database %1").arg(plain));
    // "folder" was never created; the later exists check proves a failed open leaves nothing
    // behind.
    EXPECT_EQ(message(dir.file(QStringLiteral("folder")), QStringLiteral("x")),
              QStringLiteral("Could not open the database %1").arg(dir.file(QStringLiteral("folder"))));
    // Opening a missing file does not create it.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("folder"))));
    // The message never carries the password.
    EXPECT_FALSE(wrong.contains(QLatin1String("wrong")));
}

TEST(Connection, FileStoresNoPassword) {
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("a.mdb"));
    Connection::createDatabase(path, QStringLiteral("tesvaltesval38215546"));
    const QByteArray bytes = testsupport::readFile(path);
    // The file is a plain SQLite database; neither the password bytes nor their hex form may
    // appear in it.
    EXPECT_TRUE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("tesvaltesval38215546"));
    EXPECT_FALSE(bytes.contains(QStringLiteral("tesvaltesval38215546").toUtf8().toHex()));
}

TEST(Connection, VerifiedPairIsRemembered) {
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("a.mdb"));
    Connection::createDatabase(path, QStringLiteral("pw"));
    // A copy has the same salt and hash; a fresh process would derive once. Here the pair is known.
    Connection c;
    // The writer in this process already knows this path's password and gate row, so fifty
    // open/close rounds must add no derivation.
    const int before = gate::derivations();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 50; ++i) {
        c.open(connectionString(path, QStringLiteral("pw")));
        c.close();
    }
    EXPECT_EQ(gate::derivations(), before);
    // A wrong password is not remembered: each try derives again.
    EXPECT_THROW(c.open(connectionString(path, QStringLiteral("px"))), Error);
    EXPECT_THROW(c.open(connectionString(path, QStringLiteral("px"))), Error);
    EXPECT_EQ(gate::derivations(), before + 2);
}

// The gate's own derivation must give what the library's does for any input, or stores written
// before (or by another build) would no longer open.
TEST(Gate, DerivationIsTheLibrarysPbkdf2) {
    auto library = [](const QByteArray& password, const QByteArray& salt, int iterations) {
        // 32 bytes is the SHA-256 output length, so one PBKDF2 block is requested.
        QByteArray out(32, Qt::Uninitialized);
        PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), int(out.size()), reinterpret_cast<unsigned char*>(out.data()));
        return out;
    };
    const QByteArray salt16 = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    struct Case {
        QByteArray password;
        QByteArray salt;
        int iterations;
    };
    // Iterations 1 and 2 check the first block and one chaining step. Empty password and salt
    // check zero-length input. 64 'k' bytes equal the HMAC block size. The UTF-8 text and the 0x80
    // salt bytes check non-ASCII handling. The embedded NULs check that lengths, not C-string
    // ends, are used.
    const Case cases[] = {
        {"tesvaltesval38215546", salt16, 60000},
        {"pw", salt16, 1},
        {"pw", salt16, 2},
        {"", salt16, 10},
        {"", "", 3},
        {QByteArray(64, 'k'), salt16, 5}, // a key of exactly one block
        {QByteArray(65, 'k'), salt16, 5}, // longer keys are hashed first
        {QStringLiteral("密码口令").toUtf8().repeated(9), QByteArray(70, '\x80'), 7},
        {QByteArray("a\0b", 3), QByteArray(1, '\0'), 4},
    };
    // On failure the password is printed as hex, with the iteration count, to identify the case.
    for (const Case& c : cases)
        EXPECT_EQ(gate::pbkdf2Sha256(c.password, c.salt, c.iterations).toHex(),
                  library(c.password, c.salt, c.iterations).toHex())
            << c.password.toHex().constData() << " " << c.iterations;
    // A published vector, so that the two cannot agree on a wrong answer.
    EXPECT_EQ(gate::pbkdf2Sha256("passwd", "salt", 1).toHex(),
              QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"));
}

// A database whose gate row was written with the library's derivation opens with its password
// and refuses any other.
TEST(Gate, AFileProtectedByTheLibraryOpens) {
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("old.mdb"));
    const QByteArray salt = QByteArray::fromHex("a0a1a2a3a4a5a6a7a8a9aaabacadaeaf");
    QByteArray hash(32, Qt::Uninitialized);
    const QByteArray password = "tesvaltesval38215546";
    // `PKCS5_PBKDF2_HMAC` returns 1 on success; the hash is written straight into the buffer.
    ASSERT_EQ(PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                                reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), 60000,
                                EVP_sha256(), 32, reinterpret_cast<unsigned char*>(hash.data())),
              1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // Salt and hash go in as SQLite hex blob literals (x'..'), giving a gate row with the four
    // columns the reader expects, plus one data table.
    const QByteArray sql = "create table jet_gate(kdf text, iterations integer, salt blob, hash blob);"
                           "insert into jet_gate values ('pbkdf2-hmac-sha256', 60000, x'" +
                           salt.toHex() + "', x'" + hash.toHex() +
                           "');create table t(a text);insert into t values ('x');";
    ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    Connection c;
    // This password differs only in its last character; it must be refused and leave the
    // connection closed.
    EXPECT_THROW(c.open(connectionString(path, QStringLiteral("tesvaltesval38215547"))), Error);
    EXPECT_FALSE(c.isOpen());
    c.open(connectionString(path, QString::fromUtf8(password)));
    Recordset r;
    r.open(QStringLiteral("select a from t"), c);
    EXPECT_EQ(r.field(QStringLiteral("a")), QStringLiteral("x"));
}

// The databases of one store are written in one run: one password, one gate row, so that the
// reader derives each password's key once for the store rather than once a database.
TEST(Gate, OneWriterGivesEachPasswordOneRow) {
    testsupport::TempDir dir;
    // Reads the first gate row as hex salt, a colon and hex hash, opening the file directly
    // through SQLite. It returns an empty string if the table has no row.
    auto row = [&](const QString& name) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(dir.file(name).toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "select hex(salt) || ':' || hex(hash) from jet_gate", -1, &stmt, nullptr);
        QString out;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return out;
    };
    // "a.htm" shows the file name's extension plays no part; three files share one password and
    // "other.mdb" gets its own.
    const char* names[] = {"ovjs.mdb", "a.htm", "b.mdb", "other.mdb"};
    for (const char* name : names)
        Connection::createDatabase(dir.file(QString::fromLatin1(name)), QString::fromLatin1(name) == "other.mdb"
                                                                            ? QStringLiteral("other")
                                                                            : QStringLiteral("tesvaltesval38215546"));
    const QString first = row(QStringLiteral("ovjs.mdb"));
    // A 16-byte salt gives 32 hex digits and a 32-byte hash gives 64, so 32 + 1 + 64 = 97
    // characters.
    EXPECT_EQ(first.size(), 2 * 16 + 1 + 2 * 32);
    EXPECT_EQ(row(QStringLiteral("a.htm")), first);
    EXPECT_EQ(row(QStringLiteral("b.mdb")), first);
    const QString other = row(QStringLiteral("other.mdb"));
    // `left(32)` is the salt and `mid(33)` the hash. A different password gets both a new salt and
    // a new hash, while the three same-password files share `first` exactly.
    EXPECT_NE(other.left(32), first.left(32));
    EXPECT_NE(other.mid(33), first.mid(33));
    // Each file still opens only with its own password.
    Connection c;
    EXPECT_THROW(c.open(connectionString(dir.file(QStringLiteral("b.mdb")), QStringLiteral("other"))), Error);
    EXPECT_THROW(
        c.open(connectionString(dir.file(QStringLiteral("other.mdb")), QStringLiteral("tesvaltesval38215546"))), Error);
    c.open(connectionString(dir.file(QStringLiteral("other.mdb")), QStringLiteral("other")));
    EXPECT_TRUE(c.isOpen());
}

// The gate row is outside input: a file that asks for two billion rounds must fail at once, as a
// wrong password does, without running the key derivation.
TEST(Connection, AForgedGateRowFailsWithoutADerivation) {
    testsupport::TempDir dir;
    const QString original = dir.file(QStringLiteral("a.mdb"));
    Connection::createDatabase(original, QStringLiteral("pw"));
    // The seven rows cover: a count of two billion, one beyond a 32-bit int, zero, negative, one
    // more than a written count, a text salt instead of a 16-byte blob, and an unknown kdf name.
    // Each must be refused.
    const char* forgeries[] = {
        "update jet_gate set iterations = 2000000000",
        "update jet_gate set iterations = 8000000000",
        "update jet_gate set iterations = 0",
        "update jet_gate set iterations = -1",
        "update jet_gate set iterations = 60001",
        "update jet_gate set salt = 'x'",
        "update jet_gate set kdf = 'none'",
    };
    int n = 0;
    for (const char* forgery : forgeries) {
        const QString path = dir.file(QStringLiteral("forged%1.mdb").arg(++n));
        // Each forgery gets its own copy so earlier edits cannot affect later cases.
        ASSERT_TRUE(QFile::copy(original, path));
        {
            Connection c;
            // The copy keeps the original salt and hash, so "pw" opens it before the row is
            // altered.
            c.open(connectionString(path, QStringLiteral("pw")));
            c.execute(QString::fromUtf8(forgery));
        }
        Connection c;
        const int before = gate::derivations();
        EXPECT_EQ(errorText([&] { c.open(connectionString(path, QStringLiteral("pw"))); }),
                  QStringLiteral("Could not open the database %1").arg(path))
            << forgery;
        // An unchanged counter proves the refusal came before any derivation, even for kdf 'none',
        // whose salt and hash still match the original.
        EXPECT_EQ(gate::derivations(), before) << forgery;
        EXPECT_FALSE(c.isOpen());
    }
}

TEST(Connection, RecreatedFileWithAnotherPasswordIsNotTakenFromTheCache) {
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("a.mdb"));
    Connection::createDatabase(path, QStringLiteral("one"));
    Connection c;
    c.open(connectionString(path, QStringLiteral("one")));
    c.close();
    // The same path is recreated with a new salt and hash. A pair remembered from "one" must not
    // let "one" open the new file.
    QFile::remove(path);
    Connection::createDatabase(path, QStringLiteral("two"));
    EXPECT_THROW(c.open(connectionString(path, QStringLiteral("one"))), Error);
    c.open(connectionString(path, QStringLiteral("two")));
    EXPECT_TRUE(c.isOpen());
}

TEST(Connection, ClosingTheConnectionClosesItsRecordsets) {
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("a.mdb"));
    Connection::createDatabase(path, QStringLiteral("pw"));
    Connection c;
    c.open(connectionString(path, QStringLiteral("pw")));
    c.execute(QStringLiteral("create table t (a text)"));
    Recordset rs;
    rs.open(QStringLiteral("select * from t"), c);
    EXPECT_TRUE(rs.isOpen());
    // Closing the connection also closes recordsets opened on it; the later `rs.close()` on the
    // already-closed recordset must not throw.
    c.close();
    EXPECT_FALSE(rs.isOpen());
    rs.close();
}

TEST(Connection, StatementErrorsNameTheStatementWithoutPasswords) {
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("a.mdb"));
    Connection::createDatabase(path, QStringLiteral("pw"));
    Connection c;
    c.open(connectionString(path, QStringLiteral("pw")));
    // The message carries SQLite's own reason and the statement text, so a failing statement can
    // be found.
    const QString text = errorText([&] { c.execute(QStringLiteral("select * from nowhere")); });
    EXPECT_TRUE(text.contains(QLatin1String("no such table: nowhere"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("select * from nowhere"))) << text.toStdString();

    const QString ext = externalTable(path, QStringLiteral("pw"), QStringLiteral("nowhere"));
    Recordset rs;
    // The referenced table is missing, so the error names it. Its statement text is redacted to
    // "pwd=]" rather than dropped.
    const QString refused = errorText([&] { rs.open(QStringLiteral("select * from ") + ext, c); });
    EXPECT_TRUE(refused.contains(QLatin1String("nowhere"))) << refused.toStdString();
    EXPECT_FALSE(refused.contains(QLatin1String("pwd=pw"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QLatin1String("pwd=]"))) << refused.toStdString();

    const QString wrongExt = externalTable(path, QStringLiteral("secretword"), QStringLiteral("t"));
    // A wrong password inside an external reference fails as the gate fails for a direct open: it
    // starts with the standard message for that path and leaves out the password.
    const QString gate = errorText([&] { rs.open(QStringLiteral("select * from ") + wrongExt, c); });
    EXPECT_TRUE(gate.startsWith(QStringLiteral("Could not open the database %1").arg(path))) << gate.toStdString();
    EXPECT_FALSE(gate.contains(QLatin1String("secretword"))) << gate.toStdString();
}

TEST(Passwords, DefaultsAndSettingsFile) {
    const Passwords d = Passwords::defaults();
    EXPECT_EQ(d.main, QStringLiteral("tesvaltesval38215546"));
    EXPECT_EQ(d.index, QStringLiteral("tesvalnork6638474"));
    EXPECT_EQ(d.personal, QStringLiteral("tesvalnork.pex474"));
    // A '#' line is skipped, and the unrecognised key "other" changes nothing. Keys not given keep
    // their defaults, so only `index` differs.
    const Passwords p = Passwords::parse(QStringLiteral("# comment\r\nindex=abc\r\nother=1\n"));
    EXPECT_EQ(p.main, d.main);
    EXPECT_EQ(p.index, QStringLiteral("abc"));
    EXPECT_EQ(p.personal, d.personal);

    // As typed by hand: blanks around key and value, a value in quotes kept whole. A line that cannot be
    // read is listed by its number, never with its text (it may hold a password).
    QList<platform::UnreadableLine> unreadable;
    const Passwords typed = Passwords::parse(QStringLiteral("main = abc \r\n\r\n; note\r\nIndex=\" x y \"\r\n"
                                                            "personal secret\r\nmian=q\r\n"),
                                             d, &unreadable, QStringLiteral("passwords.conf"));
    EXPECT_EQ(typed.main, QStringLiteral("abc"));
    EXPECT_EQ(typed.index, QStringLiteral(" x y "));
    EXPECT_EQ(typed.personal, d.personal);
    ASSERT_EQ(unreadable.size(), 2);
    EXPECT_EQ(unreadable[0].line, 5);
    EXPECT_EQ(unreadable[1].line, 6);
    for (const platform::UnreadableLine& l : unreadable) {
        EXPECT_EQ(l.file, QStringLiteral("passwords.conf"));
        EXPECT_TRUE(l.text.isEmpty());
    }

    testsupport::TempDir dir;
    // `XDG_CONFIG_HOME` points at the temp folder while `config` lives. `reload` must run before
    // `instance` reflects the new file, and `index`, absent there, falls back to its default.
    testsupport::ScopedEnv config("XDG_CONFIG_HOME", dir.path().toUtf8());
    dir.write(QStringLiteral("dexlore/passwords.conf"), "main=m1\npersonal=p1\n");
    Passwords::reload();
    EXPECT_EQ(Passwords::settingsPath(), dir.file(QStringLiteral("dexlore/passwords.conf")));
    EXPECT_EQ(Passwords::instance().main, QStringLiteral("m1"));
    EXPECT_EQ(Passwords::instance().index, d.index);
    EXPECT_EQ(Passwords::instance().personal, QStringLiteral("p1"));
}

TEST(Quote, DoublesTheDelimiter) {
    // Only the delimiter is doubled: a single quote by default, or the one passed. The '%'
    // wildcard is left as it is.
    EXPECT_EQ(quote(QStringLiteral("it's")), QStringLiteral("it''s"));
    EXPECT_EQ(quote(QStringLiteral("' or 1=1 --")), QStringLiteral("'' or 1=1 --"));
    EXPECT_EQ(quote(QStringLiteral("say \"hi\""), QLatin1Char('"')), QStringLiteral("say \"\"hi\"\""));
    EXPECT_EQ(quote(QStringLiteral("100%")), QStringLiteral("100%"));
}

TEST(Redact, BlanksPasswords) {
    // The `pwd` key matches in either case, and each value is emptied up to its ']'.
    EXPECT_EQ(redact(QStringLiteral("select * from [;database=C:\\a.mdb;pwd=xyz].t, [;database=b;PWD=q].u")),
              QStringLiteral("select * from [;database=C:\\a.mdb;pwd=].t, [;database=b;PWD=].u"));
    // Redacting a connection string gives the same text as building it with an empty password.
    EXPECT_EQ(redact(connectionString(QStringLiteral("C:\\a"), QStringLiteral("xyz"))),
              connectionString(QStringLiteral("C:\\a"), QString()));
}

// A NUL in user text must neither cut the statement short nor match stored text.
TEST(Connection, ANulInALiteralMatchesNothing) {
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("a.mdb"));
    Connection::createDatabase(path, QStringLiteral("pw"));
    Connection c;
    c.open(connectionString(path, QStringLiteral("pw")));
    c.execute(QStringLiteral("create table t (name text(50))"));
    c.execute(QStringLiteral("insert into t (name) values ('ab')"));
    c.execute(QStringLiteral("insert into t (name) values ('a')"));
    const QString nul(QChar(0));
    struct Case {
        QString where;
        int rows;
    };
    // The table holds "ab" and "a". Cutting at the NUL would turn the first two patterns into '%a'
    // and 'a%' and match 2 rows; they must match 0. "a\0" is unequal to both rows, so `<>` gives
    // 2. `len` counts the NUL as a character, so 3 holds for both rows.
    const Case cases[] = {
        {QStringLiteral("name like '%a") + nul + QStringLiteral("b%'"), 0},
        {QStringLiteral("name like '") + quote(QStringLiteral("a") + nul) + QStringLiteral("%'"), 0},
        {QStringLiteral("name = \"a") + nul + QStringLiteral("\""), 0},
        {QStringLiteral("name <> 'a") + nul + QStringLiteral("'"), 2},
        {QStringLiteral("len('a") + nul + QStringLiteral("b') = 3"), 2},
    };
    for (const Case& k : cases) {
        Recordset rs;
        EXPECT_EQ(errorText([&] { rs.open(QStringLiteral("select * from t where ") + k.where, c); }),
                  QStringLiteral("(no error)"));
        EXPECT_EQ(rs.recordCount(), k.rows);
    }
}

// Any folder name, the database password too: the connection text and the external reference
// carry them whole, and a failure names neither password nor part of it.
TEST(Connection, AnyFolderNameInConnectionTextsAndExternalReferences) {
    // The folder names include ';', ']', '[', double quotes, end blanks and an apostrophe, all of
    // which delimit parts of connection text or bracketed references. The passwords below also
    // hold ';', ']' and '"'.
    const QStringList folders = {QStringLiteral("plain"),
                                 QStringLiteral("a;b"),
                                 QStringLiteral("x]y"),
                                 QStringLiteral("[;database=z]"),
                                 QStringLiteral("say \"hi\"; ok]"),
                                 QStringLiteral(" blank ends "),
                                 QStringLiteral("it's")};
    for (const QString& name : folders) {
        SCOPED_TRACE(name.toStdString());
        testsupport::TempDir dir;
        const QString folder = dir.makeFolder(name);
        const QString main = folder + QStringLiteral("/main.mdb");
        const QString other = folder + QStringLiteral("/other.mdb");
        const QString mainPassword = QStringLiteral("p;w]\"1");
        Connection::createDatabase(main, mainPassword);
        Connection::createDatabase(other, QStringLiteral("two;]"));
        {
            // Opened and closed in its own scope so the table exists before `main`'s connection
            // reads it through the external reference.
            Connection c;
            c.open(connectionString(other, QStringLiteral("two;]")));
            c.execute(QStringLiteral("create table t (xxbh text(50), name text(255))"));
            c.execute(QStringLiteral("insert into t (xxbh, name) values ('1', 'one')"));
        }
        Connection c;
        ASSERT_NO_THROW(c.open(connectionString(main, mainPassword)));
        // `hostPath` gives back the exact path the connection text was built from, special
        // characters included.
        EXPECT_EQ(c.hostPath(), main);
        Recordset rs;
        ASSERT_NO_THROW(rs.open(QStringLiteral("select name from ") +
                                    externalTable(other, QStringLiteral("two;]"), QStringLiteral("t")) +
                                    QStringLiteral(" where xxbh='1'"),
                                c));
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.field(QStringLiteral("name")), QStringLiteral("one"));
        rs.close();

        const QString failure = errorText([&] {
            rs.open(QStringLiteral("select * from ") +
                        externalTable(other, QStringLiteral("wrong;]pw"), QStringLiteral("t")),
                    c);
        });
        EXPECT_NE(failure, QStringLiteral("(no error)"));
        // Neither the leading part of the wrong password nor its part after ';' may leak, however
        // the reference text was split.
        EXPECT_FALSE(failure.contains(QStringLiteral("wrong"))) << failure.toStdString();
        EXPECT_FALSE(failure.contains(QStringLiteral("]pw"))) << failure.toStdString();
    }
    // Plain values stay exactly as they are written.
    EXPECT_EQ(settingValue(QStringLiteral("E:\\orvane\\ovjs.mdb")), QStringLiteral("E:\\orvane\\ovjs.mdb"));
    // A value holding ';' or '"' is wrapped in double quotes with inner quotes doubled: a;"b"
    // becomes "a;""b""".
    EXPECT_EQ(settingValue(QStringLiteral("a;\"b\"")), QStringLiteral("\"a;\"\"b\"\"\""));
}
