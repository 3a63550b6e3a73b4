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
#include <sqlite3.h>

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
    for (const Setting& setting : readSettings(connectionString)) {
        if (setting.key == QLatin1String("data source")) {
            parsed.path = setting.quoted ? setting.value : setting.value.trimmed();
            parsed.hasPath = true;
        } else if (setting.key == QLatin1String("jet oledb:database password") ||
                   setting.key == QLatin1String("password") || setting.key == QLatin1String("pwd")) {
            parsed.password = setting.value;
        }
    }
    return parsed;
}

} // namespace

Connection::Connection() = default;

Connection::~Connection() {
    close();
}

void Connection::open(const QString& connectionString) {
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

    sqlite3* db = nullptr;
    const QByteArray file = host.toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        Session::cannotOpen(parsed.path);
    }
    if (!gate::verify(db, QStringLiteral("main"), parsed.password)) {
        sqlite3_close_v2(db);
        Session::cannotOpen(parsed.path);
    }
    registerFunctions(db);
    pinyin::registerCollation(db);
    sqlite3_busy_timeout(db, 2000);
    // Searches scan whole centre tables: reading them through a memory map instead of a copy per
    // page halves the time of a scan. Databases attached later take the same limit.
    sqlite3_exec(db, "pragma mmap_size=2147418112", nullptr, nullptr, nullptr);
    session_ = std::make_shared<Session>(db, parsed.path, host, info.canonicalFilePath());
    connectionString_ = connectionString;
}

void Connection::close() {
    if (session_) {
        session_->close();
        session_.reset();
    }
    connectionString_.clear();
}

bool Connection::isOpen() const {
    return session_ && session_->isOpen();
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
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3* db = session_->db();
    if (rc != SQLITE_DONE) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        throw Error(message, redact(jetSql));
    }
    sqlite3_finalize(stmt);
    return sqlite3_changes(db);
}

namespace {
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
        gate::protect(db, password);
    } catch (const Error& e) {
        sqlite3_close_v2(db);
        QFile::remove(host);
        throw Error(QStringLiteral("Could not create the database %1: %2").arg(path, e.message()));
    }
    sqlite3_close_v2(db);
}

} // namespace jet
