/*
 * Opens, creates and drives one SQLite database file behind an ADO-style interface. open parses
 * the connection string and maps the program path to a host path. It opens the file with the busy
 * timeout set before gate::verify checks the password, registers the custom functions and the
 * pinyin collation, and hands the handle to a Session that cursors share. execute translates Jet
 * SQL through that Session, and the transaction calls run fixed statements on it. A write-ahead
 * database that cannot be written to is opened again, read-only, through an immutable URI.
 */
#include "connection.h"

#include "error.h"
#include "functions.h"
#include "gate.h"
#include "pinyin.h"
#include "session.h"
#include "sqltext.h"

#include "platform/fileerror.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>
#include <unistd.h>

namespace jet {

namespace {

struct Parsed {
    QString path;
    QString password;
    bool hasPath = false;
};

// "Provider=…;Data Source= PATH;Persist Security Info=false;Jet OLEDB:Database Password=PW",
// a value in double quotes when it holds ";" (see settingValue).
Parsed parse(const QString& connectionString) {
    Parsed parsed;
    // Later settings overwrite earlier ones, so with two data sources the last one wins; any of
    // the three password keys sets the same field.
    for (const Setting& setting : readSettings(connectionString)) {
        if (setting.key == QLatin1String("data source")) {
            // A quoted value keeps its spaces; an unquoted one is trimmed.
            parsed.path = setting.quoted ? setting.value : setting.value.trimmed();
            parsed.hasPath = true;
        } else if (setting.key == QLatin1String("jet oledb:database password") ||
                   setting.key == QLatin1String("password") || setting.key == QLatin1String("pwd")) {
            parsed.password = setting.value;
        }
    }
    return parsed;
}

// Opens the file and checks its password; null when either fails. The wait for a lock is set first,
// so that another program's brief write does not fail the key check.
sqlite3* openChecked(const QByteArray& file, int flags, int busyTimeout, const QString& password) {
    sqlite3* db = nullptr;
    // SQLITE_OPEN_URI lets the "file:" URI from immutableUri pass here. sqlite3_open_v2 can leave
    // a handle even when it fails, so that handle is closed before null is returned.
    if (sqlite3_open_v2(file.constData(), &db, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, busyTimeout);
    if (!gate::verify(db, QStringLiteral("main"), password)) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

} // namespace

// True only when the header marks write-ahead mode and either the file or its folder is not
// writable by this process, so the -shm file cannot be made; a short or non-SQLite file gives
// false.
bool readOnlyWal(const QString& host) {
    QFile f(host);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = f.read(20);
    // Bytes 18 and 19 are the read and write versions: 2 for a database in write-ahead mode.
    if (header.size() < 20 || !header.startsWith("SQLite format 3") || header.at(18) != 2)
        return false;
    const QByteArray folder = QFile::encodeName(QFileInfo(host).absolutePath());
    return ::access(folder.constData(), W_OK) != 0 || ::access(QFile::encodeName(host).constData(), W_OK) != 0;
}

QByteArray immutableUri(const QString& host) {
    // Everything but "/" is percent-encoded, so "/a b/x.db" becomes
    // "file:/a%20b/x.db?immutable=1". "immutable" tells SQLite the file cannot change, so it takes
    // no locks and needs no -shm file.
    return "file:" + QUrl::toPercentEncoding(host, "/") + "?immutable=1";
}

Connection::Connection() = default;

Connection::~Connection() {
    close();
}

void Connection::open(const QString& connectionString) {
    // Because the connection closes first, a failed open leaves it closed rather than still on the
    // previous database.
    close();
    const Parsed parsed = parse(connectionString);
    if (!parsed.hasPath || parsed.path.isEmpty())
        throw Error(QStringLiteral("The connection string names no database"));
    QString host;
    try {
        host = platform::hostPath(parsed.path);
    } catch (const platform::FileError&) {
        Session::cannotOpen(parsed.path);
    }
    const QFileInfo info(host);
    if (!info.isFile())
        Session::cannotOpen(parsed.path);

    sqlite3* db = openChecked(host.toUtf8(), SQLITE_OPEN_READWRITE, busyTimeout_, parsed.password);
    // Nobody can make the -shm file a database in write-ahead mode needs beside it: read it as it is.
    if (!db && readOnlyWal(host))
        db = openChecked(immutableUri(host), SQLITE_OPEN_READONLY, busyTimeout_, parsed.password);
    if (!db)
        Session::cannotOpen(parsed.path);
    registerFunctions(db);
    pinyin::registerCollation(db);
    session_ = std::make_shared<Session>(db, parsed.path, host, info.canonicalFilePath());
    // Set only after every check has passed, so connectionString() stays empty after a failed
    // open.
    connectionString_ = connectionString;
}

void Connection::close() {
    // Session::close is called explicitly because cursors may still hold shared pointers to the
    // same Session; dropping this pointer alone would not end it.
    if (session_) {
        session_->close();
        session_.reset();
    }
    connectionString_.clear();
}

bool Connection::isOpen() const {
    return session_ && session_->isOpen();
}

void Connection::setBusyTimeout(int milliseconds) {
    // Stored first so the next open uses it, and applied at once to a handle that is already open.
    busyTimeout_ = milliseconds;
    if (isOpen())
        sqlite3_busy_timeout(session_->db(), milliseconds);
}

bool Connection::readOnly() const {
    // sqlite3_db_readonly gives 1 for read-only, 0 for writable and -1 for an unknown schema; only
    // 1 counts.
    return isOpen() && sqlite3_db_readonly(session_->db(), "main") == 1;
}

QString Connection::connectionString() const {
    return connectionString_;
}

QString Connection::hostPath() const {
    return session_ ? session_->hostPath() : QString();
}

int Connection::execute(const QString& jetSql) {
    if (!isOpen())
        throw Error(QStringLiteral("The connection is closed"), redact(jetSql));
    const Translation translation = session_->translate(jetSql);
    sqlite3_stmt* stmt = session_->prepare(translation.sql, jetSql);
    int rc;
    // Any rows the statement returns are stepped past unread; the loop ends at SQLITE_DONE or at
    // an error code.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3* db = session_->db();
    if (rc != SQLITE_DONE) {
        // The message is copied before finalize, which may change the handle's error state.
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        throw Error(message, redact(jetSql));
    }
    sqlite3_finalize(stmt);
    return sqlite3_changes(db);
}

namespace {
// Shared by the three transaction calls; their statement text is fixed, so the error shows it
// unredacted.
void run(Connection& connection, const std::shared_ptr<Session>& session, const char* sql) {
    if (!connection.isOpen())
        throw Error(QStringLiteral("The connection is closed"), QString::fromLatin1(sql));
    char* message = nullptr;
    if (sqlite3_exec(session->db(), sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message);
        sqlite3_free(message);
        throw Error(text, QString::fromLatin1(sql));
    }
}
} // namespace

void Connection::beginTrans() {
    run(*this, session_, "begin");
}
void Connection::commitTrans() {
    run(*this, session_, "commit");
}
void Connection::rollbackTrans() {
    run(*this, session_, "rollback");
}

void Connection::createDatabase(const QString& path, const QString& password) {
    QString host;
    try {
        host = platform::hostPath(path);
    } catch (const platform::FileError&) {
        throw Error(QStringLiteral("Could not create the database %1").arg(path));
    }
    if (QFileInfo::exists(host))
        throw Error(QStringLiteral("The database %1 already exists").arg(path));
    sqlite3* db = nullptr;
    const QByteArray file = host.toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        throw Error(QStringLiteral("Could not create the database %1").arg(path));
    }
    try {
        // Without a memory map every page is one read from the file: larger pages make a scan of a
        // centre table a quarter of the reads. Set before the first table, so the file takes it.
        sqlite3_exec(db, "pragma page_size=16384", nullptr, nullptr, nullptr);
        // Only gate::protect's failure is caught; the half-made file is closed and removed, so a
        // retry does not find it as an existing database.
        gate::protect(db, password);
    } catch (const Error& e) {
        sqlite3_close_v2(db);
        QFile::remove(host);
        throw Error(QStringLiteral("Could not create the database %1: %2").arg(path, e.message()));
    }
    sqlite3_close_v2(db);
}

} // namespace jet
