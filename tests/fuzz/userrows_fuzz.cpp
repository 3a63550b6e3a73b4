// Rows of the user's own databases as the reader reads them back: search history rows listed and
// cut to their lines, favourites whose numbers become the queries that open them, notes decoded from
// their column. The input gives each value and how it is stored (text of any bytes, a blob, a number
// or null), since another program, or an older copy of the reader, may have written the row.
#include "jet/connection.h"
#include "jet/error.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "reader/notecoding.h"
#include "reader/search/historylines.h"
#include "reader/usersql.h"

#include <QByteArray>
#include <QList>
#include <QTemporaryDir>
#include <cstdint>
#include <sqlite3.h>

namespace {

const QString password = QStringLiteral("fuzz");

struct Store {
    QTemporaryDir dir;
    QString path;
    sqlite3* raw = nullptr;
    jet::Connection reader;

    Store() {
        path = dir.filePath(QStringLiteral("rows.htm"));
        jet::Connection::createDatabase(path, password);
        reader.open(jet::connectionString(path, password));
        reader.execute(QStringLiteral(
            "create table howsearch (name varchar(255), datehow datetime, timehow datetime, readhow integer)"));
        reader.execute(QStringLiteral("create table cellection (cellname varchar(255), name varchar(255), "
                                      "xxbh varchar(32))"));
        for (const QString& table : reader::usersql::noteTables())
            reader.execute(QStringLiteral("create table ") + table +
                           QStringLiteral(" (xxbh text(50), name text(255), link text(50), bz memo)"));
        sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    }
};

// Binds field i as its kind says: 0 text, 1 blob, 2 a number, 3 null.
void bind(sqlite3_stmt* stmt, int column, const QByteArray& value, int kind) {
    switch (kind) {
    case 0:
        sqlite3_bind_text(stmt, column, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        break;
    case 1:
        sqlite3_bind_blob(stmt, column, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        break;
    case 2:
        sqlite3_bind_int64(stmt, column, value.toLongLong());
        break;
    default:
        sqlite3_bind_null(stmt, column);
    }
}

void run(sqlite3* db, const char* sql, const QList<QByteArray>& values, const QList<int>& kinds) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return;
    for (int i = 0; i < values.size(); ++i)
        bind(stmt, i + 1, values[i], kinds[i]);
    sqlite3_step(stmt);
    sqlite3_finalize(stmt);
}

template <typename F> void guarded(F&& f) {
    try {
        f();
    } catch (const jet::Error&) {
    }
}

} // namespace

// Input: one byte of kinds (two bits a value; the values after the fourth take the bits of the first
// ones again), then the values separated by 0x1e: name, datehow, readhow, filter, cellname, xxbh, bz.
// Missing values are empty text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Store store;
    if (size < 1 || !store.raw)
        return 0;
    const unsigned kindBits = data[0];
    QList<QByteArray> values = QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)).split('\x1e');
    while (values.size() < 7)
        values << QByteArray();
    const auto kind = [&](int i) {
        return i < 4 ? int((kindBits >> (2 * i)) & 3) : int((kindBits >> (2 * (i - 4))) & 3);
    };
    sqlite3_exec(store.raw, "delete from howsearch; delete from cellection;", nullptr, nullptr, nullptr);
    for (const QString& table : reader::usersql::noteTables())
        sqlite3_exec(store.raw, ("delete from " + table.toUtf8()).constData(), nullptr, nullptr, nullptr);
    run(store.raw, "insert into howsearch (name, datehow, timehow, readhow) values (?, ?, '09:00:00', ?)",
        {values[0], values[1], values[2]}, {kind(0), kind(1), kind(2)});
    run(store.raw, "insert into cellection (cellname, name, xxbh) values (?, 'title', ?)", {values[4], values[5]},
        {kind(4), kind(5)});

    const QString filter = QString::fromUtf8(values[3]);
    for (const bool byCount : {true, false}) {
        guarded([&] {
            jet::Recordset rs;
            rs.open(reader::historylines::query(filter, byCount), store.reader);
            for (; !rs.eof(); rs.moveNext())
                reader::historylines::line(rs.field(QStringLiteral("name")), rs.field(QStringLiteral("datehow")),
                                           rs.field(QStringLiteral("readhow")), !byCount);
        });
    }

    QStringList names, codes;
    guarded([&] {
        jet::Recordset rs;
        rs.open(reader::usersql::allFavourites(), store.reader);
        for (; !rs.eof(); rs.moveNext()) {
            names << rs.field(QStringLiteral("cellname"));
            codes << rs.field(QStringLiteral("xxbh"));
        }
    });
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QString& code = codes[i];
        guarded([&] {
            jet::Recordset rs;
            rs.open(reader::usersql::favouriteByName(names[i]), store.reader);
        });
        guarded([&] {
            jet::Recordset rs;
            rs.open(reader::usersql::favouriteByCode(code), store.reader);
        });
        const QString table = reader::usersql::centreTable(code);
        if (table.isEmpty() || !reader::usersql::noteTables().contains(table))
            continue;
        // The record the favourite keeps, with a note of the given bytes; the note read back as the notes
        // panel reads it.
        run(store.raw, ("insert into " + table.toUtf8() + " (xxbh, name, bz) values (?, 'title', ?)").constData(),
            {code.toUtf8(), values[6]}, {0, kind(6)});
        guarded([&] {
            jet::Recordset rs;
            rs.open(reader::usersql::keptRecord(table, code), store.reader);
            for (; !rs.eof(); rs.moveNext())
                reader::notecoding::decode(rs.field(QStringLiteral("bz")), rs.field(QStringLiteral("xxbh")));
        });
        guarded([&] {
            jet::Recordset rs;
            rs.open(reader::usersql::notesOf(table), store.reader);
            for (; !rs.eof(); rs.moveNext())
                reader::notecoding::decode(rs.field(QStringLiteral("bz")), rs.field(QStringLiteral("xxbh")));
        });
    }
    return 0;
}
