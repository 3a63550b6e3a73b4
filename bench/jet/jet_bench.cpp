// The data layer against raw SQLite on the reader's heaviest queries, the index suggestions and the
// reopening of a verified connection.
#include "jet/connection.h"
#include "jet/cursor.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <sqlite3.h>
#include <support/benchtable.h>

namespace {

const QString password = QStringLiteral("tesvaltesval38215546");
const QString centreColumns = QStringLiteral(
    " (xxbh text(50), name text(255), link text(50), mark memo, eee text(10), jbnr memo, jbmc text(255), bz memo, "
    "bb text(50), nycd text(50), cc text(10))");

const char* const hanzi = "数据库连接控件页面服务器客户端事件处理程序配置文件安全验证缓存会话状态视图模板绑定列表网格"
                          "分页排序筛选查询更新删除插入存储过程事务异常日志部署发布调试性能优化线程异步请求响应";

// The stores are made in a temporary folder, or kept in DEX_BENCH_JET_DIR between runs.
struct Fixture {
    QTemporaryDir dir;
    QString centre; // 100,000 rows with 2 KB marks
    QString index;  // 50,000 index terms starting with "s"

    Fixture() {
        const QString kept = qEnvironmentVariable("DEX_BENCH_JET_DIR");
        const QString folder = kept.isEmpty() ? dir.path() : kept;
        QDir().mkpath(folder);
        centre = folder + QStringLiteral("/ovjs.mdb");
        index = folder + QStringLiteral("/S.mdb");
        if (!QFileInfo::exists(centre))
            makeCentre();
        if (!QFileInfo::exists(index))
            makeIndex();
    }

    static sqlite3* raw(const QString& path) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        return db;
    }

    void makeCentre() {
        jet::Connection::createDatabase(centre, password);
        {
            jet::Connection c;
            c.open(jet::connectionString(centre, password));
            c.execute(QStringLiteral("create table jszx") + centreColumns);
        }
        const QString chars = QString::fromUtf8(hanzi);
        std::mt19937 random(42);
        sqlite3* db = raw(centre);
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "insert into jszx (xxbh, name, link, mark, eee, bz) values (?, ?, ?, ?, ?, ?)", -1,
                           &insert, nullptr);
        const QStringList words{QStringLiteral("web"), QStringLiteral("window"), QStringLiteral("sql"),
                                QStringLiteral("asp"), QStringLiteral("net"),    QStringLiteral("grid")};
        for (int i = 0; i < 100000; ++i) {
            const QByteArray xxbh = QStringLiteral("101210%1").arg(i, 10, 10, QLatin1Char('0')).toUtf8();
            QString name;
            for (int k = 0; k < 8; ++k)
                name += chars.at(int(random() % chars.size()));
            // About one title in eight and one mark in three hold a "w".
            name += QLatin1Char(' ') + words.at(int(random() % words.size()));
            QString mark;
            while (mark.size() < 670)
                mark += chars.at(int(random() % chars.size()));
            if (random() % 3 == 0)
                mark += QStringLiteral(" web");
            const QByteArray nameUtf8 = name.toUtf8(), markUtf8 = mark.toUtf8();
            sqlite3_bind_text(insert, 1, xxbh.constData(), int(xxbh.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, nameUtf8.constData(), int(nameUtf8.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, "1000000001", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 4, markUtf8.constData(), int(markUtf8.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 5, "1", -1, SQLITE_STATIC);
            sqlite3_bind_null(insert, 6);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        jet::Connection c;
        c.open(jet::connectionString(centre, password));
        c.execute(QStringLiteral("create index xxbh on jszx (xxbh)"));
        c.execute(QStringLiteral("create index name on jszx (name)"));
    }

    void makeIndex() {
        jet::Connection::createDatabase(index, password);
        jet::Connection c;
        c.open(jet::connectionString(index, password));
        c.execute(QStringLiteral("create table suoyin (sy text(255))"));
        std::mt19937 random(7);
        c.beginTrans();
        for (int i = 0; i < 50000; ++i) {
            QString term = QStringLiteral("s");
            const int length = 3 + int(random() % 8);
            for (int k = 0; k < length; ++k)
                term += QLatin1Char(char('a' + random() % 26));
            c.execute(QStringLiteral("insert into suoyin (sy) values ('") + term + QStringLiteral("')"));
        }
        c.commitTrans();
        c.execute(QStringLiteral("create index sy on suoyin (sy)"));
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The reader's title search and key-data extraction texts.
const QString titleSql = QStringLiteral("select  name  ,xxbh,link  from jszx where  name like '%w%' order by xxbh ");
const QString markSql = QStringLiteral("select distinct * from jszx  where  mark like '%w%' order by xxbh");
// The same queries as SQLite takes them.
const char* const rawTitleSql = "select  name  ,xxbh,link  from jszx where  name like '%w%' order by xxbh ";
const char* const rawMarkSql = "select distinct * from jszx  where  mark like '%w%' order by xxbh";

// Opens, counts and reads name and xxbh of every row, as the reader fills its lists.
void jetQuery(benchmark::State& state, const QString& sql) {
    jet::Connection c;
    c.open(jet::connectionString(fixture().centre, password));
    int rows = 0;
    for (auto _ : state) {
        jet::Recordset rs;
        rs.open(sql, c);
        rows = rs.recordCount();
        for (; !rs.eof(); rs.moveNext()) {
            benchmark::DoNotOptimize(rs.field(QStringLiteral("name")));
            benchmark::DoNotOptimize(rs.field(QStringLiteral("xxbh")));
        }
    }
    state.counters["rows"] = rows;
}

// The same through a forward-only cursor, as the result list reads a search.
void cursorQuery(benchmark::State& state, const QString& sql) {
    jet::Connection c;
    c.open(jet::connectionString(fixture().centre, password));
    int rows = 0;
    for (auto _ : state) {
        jet::Cursor cursor;
        cursor.open(sql, c);
        const int name = cursor.fieldIndex(QStringLiteral("name"));
        const int xxbh = cursor.fieldIndex(QStringLiteral("xxbh"));
        rows = 0;
        while (cursor.next()) {
            benchmark::DoNotOptimize(cursor.field(name));
            benchmark::DoNotOptimize(cursor.field(xxbh));
            ++rows;
        }
    }
    state.counters["rows"] = rows;
}

void rawQuery(benchmark::State& state, const char* sql, bool mmap = false) {
    sqlite3* db = Fixture::raw(fixture().centre);
    if (mmap)
        sqlite3_exec(db, "pragma mmap_size=2147418112", nullptr, nullptr, nullptr);
    int rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        const int count = sqlite3_column_count(stmt);
        int name = 0, xxbh = 0;
        for (int i = 0; i < count; ++i) {
            if (qstrcmp(sqlite3_column_name(stmt, i), "name") == 0)
                name = i;
            if (qstrcmp(sqlite3_column_name(stmt, i), "xxbh") == 0)
                xxbh = i;
        }
        rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, name))));
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, xxbh))));
            ++rows;
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    state.counters["rows"] = rows;
}

void BM_raw_title_like(benchmark::State& state) {
    rawQuery(state, rawTitleSql);
}
// The title search as the reader runs it: its result list reads through a cursor.
void BM_jet_title_like(benchmark::State& state) {
    cursorQuery(state, titleSql);
}
// The same through a record set, which keeps every row (the lists that need their count first).
void BM_jet_recordset_title_like(benchmark::State& state) {
    jetQuery(state, titleSql);
}
// Raw SQLite with a memory map: what the map would buy. jet:: reads without one, since a store file
// truncated under a running reader turns every mapped page past its end into a bus error.
void BM_raw_mmap_title_like(benchmark::State& state) {
    rawQuery(state, rawTitleSql, true);
}
void BM_raw_mmap_mark_like(benchmark::State& state) {
    rawQuery(state, rawMarkSql, true);
}
void BM_raw_mark_like(benchmark::State& state) {
    rawQuery(state, rawMarkSql);
}
void BM_jet_mark_like(benchmark::State& state) {
    jetQuery(state, markSql);
}

// The "检索" list and every "order by name": 100,000 titles in pinyin order, against SQLite's own
// order of the same column (its NOCASE index, no sort at all).
const QString sortedSql = QStringLiteral("select name,xxbh from jszx order by name");
void BM_raw_order_by_name_100k(benchmark::State& state) {
    rawQuery(state, "select name,xxbh from jszx order by name");
}
void BM_jet_order_by_name_100k_pinyin(benchmark::State& state) {
    jetQuery(state, sortedSql);
}

// One keystroke of the index suggestions: the top 500 terms with the typed prefix.
void BM_jet_top500_prefix(benchmark::State& state) {
    jet::Connection c;
    c.open(jet::connectionString(fixture().index, password));
    const QString sql = QStringLiteral("select top 500 * from suoyin where sy like \"s%\"");
    int rows = 0;
    for (auto _ : state) {
        jet::Recordset rs;
        rs.open(sql, c);
        rows = rs.recordCount();
        for (; !rs.eof(); rs.moveNext())
            benchmark::DoNotOptimize(rs.field(QStringLiteral("sy")));
    }
    state.counters["rows"] = rows;
}

// The router reopens the shared connection on every routing.
void BM_jet_reopen_verified(benchmark::State& state) {
    const QString text = jet::connectionString(fixture().centre, password);
    jet::Connection c;
    c.open(text);
    for (auto _ : state) {
        c.close();
        c.open(text);
    }
}

// The first opening of a pair in a process runs the key derivation.
void BM_jet_first_open_kdf(benchmark::State& state) {
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = dir.filePath(QStringLiteral("db%1.mdb").arg(n++));
        jet::Connection::createDatabase(path, QStringLiteral("x"));
        // A new password: the derivation runs again.
        jet::Connection c;
        state.ResumeTiming();
        try {
            c.open(jet::connectionString(path, QStringLiteral("y")));
        } catch (...) {
        }
    }
}

struct Goals {
    Goals() {
        // The anchor is the same scan in raw SQLite, read the way jet:: reads (without a memory map).
        benchsupport::anchor("BM_jet_title_like", "BM_raw_title_like", 1.2);
        benchsupport::anchor("BM_jet_mark_like", "BM_raw_mark_like", 1.2);
        benchsupport::goal("BM_jet_top500_prefix", 2.0);
        benchsupport::goal("BM_jet_reopen_verified", 1.0);
    }
} goals;

} // namespace

BENCHMARK(BM_raw_title_like)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_jet_title_like)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_jet_recordset_title_like)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_raw_mark_like)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_jet_mark_like)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_raw_mmap_title_like)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_raw_mmap_mark_like)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_raw_order_by_name_100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_jet_order_by_name_100k_pinyin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_jet_top500_prefix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_jet_reopen_verified)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_jet_first_open_kdf)->Unit(benchmark::kMillisecond)->Iterations(5);

DEX_BENCH_MAIN()
