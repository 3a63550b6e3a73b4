// Jet SQL from outside (the statements the reader builds around user text): translation, then the
// translated statement run on a small database with the Jet functions registered.
#include "jet/dialect.h"
#include "jet/error.h"
#include "jet/functions.h"

#include <QString>
#include <cstdint>
#include <sqlite3.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    jet::Translation t;
    try {
        t = jet::translate(text);
    } catch (const jet::Error&) {
        return 0;
    }
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        jet::registerFunctions(d);
        sqlite3_exec(d,
                     "create table jszx(xxbh text, name text, link text, mark text, n integer);"
                     "insert into jszx values ('1012010001', 'SQL 查询', '1012', 'select * from t', 3);"
                     "insert into jszx values ('1012010002', 'it''s', null, '', -1);",
                     nullptr, nullptr, nullptr);
        // Only reads: a statement that writes or attaches is refused at prepare time.
        sqlite3_set_authorizer(
            d,
            [](void*, int action, const char*, const char*, const char*, const char*) {
                return action == SQLITE_SELECT || action == SQLITE_READ || action == SQLITE_FUNCTION ? SQLITE_OK
                                                                                                     : SQLITE_DENY;
            },
            nullptr);
        return d;
    }();
    for (const QString& sql : {t.sql, t.keysetSql}) {
        if (sql.isEmpty())
            continue;
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr) == SQLITE_OK && stmt) {
            for (int rows = 0; rows < 100 && sqlite3_step(stmt) == SQLITE_ROW; ++rows) {
            }
        }
        sqlite3_finalize(stmt);
    }
    return 0;
}
