// Every SQL text the reader sends, built with the same concatenations and the same spacing, run on a
// small content store through jet:: with the rows each must return.
#include "jet/connection.h"
#include "jet/dialect.h"
#include "jet/error.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "platform/drivetable.h"
#include "platform/paths.h"

#include "printers.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <support/tempdir.h>

using namespace jet;

namespace {

// Every database path below is D plus a path, and the drive table set up by Store maps that drive
// to a temporary directory.
const QString D = QStringLiteral("C:"); // the data root: the store lies in the root of drive C:
// Used by indexQuery as the delimiter of the prefix literal, so the prefix goes inside double
// quotes, not apostrophes.
const QString Q = QStringLiteral("\"");

const QString mainDb = QStringLiteral("\\orvane\\9800990069\\ovjs.mdb");
const QString searchDb = QStringLiteral("\\orvane\\5678909090\\109089090981.htm");
const QString favouritesDb = QStringLiteral("\\orvane\\5678909090\\109089090991.htm");
const QString indexS = QStringLiteral("\\orvane\\5656666666\\S.mdb");
const QString indexT = QStringLiteral("\\orvane\\5656666666\\t.mdb");
const QString indexA = QStringLiteral("\\orvane\\5656666666\\A.mdb");
const QString indexOther = QStringLiteral("\\orvane\\1999989987\\23567891235.htm");
const QString historyDb = QStringLiteral("\\orvane\\6809854763\\slinkmore.htm");
const QString categoriesDb = QStringLiteral("\\orvane\\7573241925\\ovjs.mdb");
const QString personalDb = QStringLiteral("\\个人资源管理\\per.mdb");

// One row of a centre table. A null pointer is written as SQL null, while "" is written as an
// empty string, and the is null filters tell the two apart.
struct Row {
    const char* xxbh;
    const char* name;
    const char* link;
    const char* mark;
    const char* eee;
    const char* bz;
};

// Wraps the result of quote() in apostrophes, or gives the keyword null for a null pointer.
QString literal(const char* value) {
    return value ? QLatin1Char('\'') + quote(QString::fromUtf8(value)) + QLatin1Char('\'') : QStringLiteral("null");
}

// Builds every database the tests read, once for the whole suite. The main file has ten tables
// sharing one column list. The other files are a copy of jszx, the favourites, four term files, a
// search history, a category list and a personal code table. Each connection made here is a
// unique_ptr that goes out of scope when the constructor ends.
class Store {
public:
    // drives_ reads dir_.path(), so dir_ is declared before it and is built first.
    Store() : drives_("DEXLORE_DRIVES", ("C=" + dir_.path()).toUtf8()) {
        // Reloaded after the variable is set, so drive C resolves to the temporary directory.
        platform::DriveTable::reload();
        const Passwords p = Passwords::defaults();
        const QString centre = QStringLiteral(
            " (xxbh text(50), name text(255), link text(50), mark memo, eee text(10), jbnr memo, jbmc text(255), "
            "bz memo, bb text(50), nycd text(50), cc text(10))");

        auto c = make(mainDb, p.main);
        // Ten tables, and each of the ten is filled below.
        for (const char* table : {"jszx", "slzx", "xmzx", "fazx", "spzx", "jmzx", "study", "works", "ymzx", "gjzx"})
            c->execute(QStringLiteral("create table ") + QLatin1String(table) + centre);
        // The 8-digit codes have null link and eee. Each 12-digit code starts with the 8-digit
        // code of the row before it.
        fill(*c, "jszx", jszx());
        fill(*c, "slzx",
             {{"10122111", "实例一", nullptr, "", nullptr, nullptr},
              {"101221111001", "SQL 实例", "2000000001", "实例 sql", "1", nullptr}});
        fill(*c, "xmzx",
             {{"10123111", "项目一", nullptr, "", nullptr, nullptr},
              {"101231111001", "sql project", "3000000001", "project", "1", nullptr}});
        fill(*c, "fazx",
             {{"10125111", "方案一", nullptr, "", nullptr, nullptr},
              {"101251111001", "Sq方案", "4000000001", "方案", "1", nullptr}});
        fill(*c, "spzx",
             {{"10121611", "视频一", nullptr, "", nullptr, nullptr},
              {"101216111001", "sql 视频", "5000000001", "video", "1", "视频心得10121611100112"}});
        fill(*c, "jmzx",
             {{"22012111", "界面一", nullptr, "", nullptr, nullptr},
              {"220121111001", "sql 界面", "6000000001", "ui", "1", "界面心得22012111100112"}});
        fill(*c, "study",
             {{"20510111", "编程课堂", nullptr, "", nullptr, nullptr},
              {"205101111001", "第一课", "7000000001", "", "1", nullptr},
              {"20510115", "编程驿站", nullptr, "", nullptr, nullptr},
              {"205101151001", "驿站一课", "7000000002", "", "1", nullptr}});
        fill(*c, "works",
             {{"20610111", "实践训练", nullptr, "", nullptr, nullptr},
              {"206101111001", "练习", "8000000001", "", "1", "练习心得20610111100112"}});
        fill(*c, "ymzx", {{"30000001", "源码一", "9000000001", "", "1", nullptr}});
        fill(*c, "gjzx", {{"30000002", "工具一", nullptr, "", "1", nullptr}});

        auto search = make(searchDb, p.main);
        search->execute(QStringLiteral("create table jszx") + centre);
        fill(*search, "jszx", jszx());

        auto favourites = make(favouritesDb, p.main);
        favourites->execute(
            QStringLiteral("create table cellection (cellname text(255), name text(255), xxbh text(50))"));
        favourites->execute(
            QStringLiteral("insert into cellection values ('收藏一', 'SQL Group 用法', '101210111001')"));

        // Mixed case, and a leading double quote, for the prefix and delimiter checks in
        // QuickIndexSuggestions.
        terms(indexS, {"sql", "SQL Server", "select", "sqldatasource", "Sybase", "\"quoted"});
        QStringList many;
        // 600 terms, t000..t599: more than the top 500 limit in indexQuery.
        for (int i = 0; i < 600; ++i)
            many << QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0'));
        terms(indexT, many);
        // Terms holding apostrophes. terms() passes each through quote() so that they are stored
        // as written.
        terms(indexA, {"ab''x", "ab'x", "abc"});
        terms(indexOther, {"数据库", "1abc"});

        auto history = make(historyDb, p.index);
        history->execute(QStringLiteral(
            "create table howsearch (name text(255), datehow datetime, timehow datetime, readhow integer)"));
        // The dates are given in two forms, #5/1/2024# and ISO text, and SearchHistory reads both
        // back as yyyy-mm-dd.
        history->execute(QStringLiteral("insert into howsearch values ('sql', #5/1/2024#, '10:00:00', 5)"));
        history->execute(QStringLiteral("insert into howsearch values ('sql server', '2024-05-03', '09:00:00', 2)"));
        history->execute(QStringLiteral("insert into howsearch values ('sql group', '2024-05-03', '11:00:00', 9)"));
        history->execute(QStringLiteral("insert into howsearch values ('控件', '2024-04-01', '08:00:00', 1)"));

        auto categories = make(categoriesDb, p.personal);
        categories->execute(QStringLiteral("create table fzcd (numall text(10), type text(255))"));
        categories->execute(QStringLiteral("insert into fzcd values ('100001', '控件代码')"));
        categories->execute(QStringLiteral("insert into fzcd values ('10', '代码')"));
        categories->execute(QStringLiteral("insert into fzcd values ('20', '文档')"));

        auto personal = make(personalDb, p.personal);
        personal->execute(QStringLiteral(
            "create table percode (name text(255), xxbh text(50), mark memo, jblb text(10), bz text(255))"));
        personal->execute(
            QStringLiteral("insert into percode values ('my sql code', '10000101', 'code', '01', 'a.htm')"));
        // The mark 'uses sql ' ends with a blank and the next row's mark does not;
        // QuickIndexPersonalCodeFilter relies on that difference.
        personal->execute(
            QStringLiteral("insert into percode values ('other', '10000102', 'uses sql ', '00', 'b.zip')"));
        personal->execute(
            QStringLiteral("insert into percode values ('third', '10000103', 'uses sql', '01', 'c.htm')"));
        personal->execute(QStringLiteral("insert into percode values ('Alpha', '10000201', 'x', '1', 'd.htm')"));
    }

    // Shared by the main file and the search file. Row 003 holds an apostrophe, a percent sign and
    // double quotes, for the escaping checks.
    static std::vector<Row> jszx() {
        return {{"10121011", "ASP.NET 入门", nullptr, "入门 概述", nullptr, nullptr},
                {"101210111001", "SQL Group 用法", "1000000001", "sql group by 分组", "1", nullptr},
                {"101210111002", "数据库连接", "1000000001", "连接 sql server", "1", "我的心得10121011100212"},
                {"101210111003", "It's a test", "1000000002", "apostrophe 'quoted' 100% \"dq\"", "1", nullptr},
                {"10121012", "控件", nullptr, "控件", nullptr, nullptr},
                {"101210121001", "sqlDataSource 控件", "1000000003", "数据源", "1", nullptr}};
    }

private:
    // Turns the data path into a host path and creates its folder first, so createDatabase finds
    // the folder in place.
    std::unique_ptr<Connection> make(const QString& file, const QString& password) {
        const QString path = D + file;
        QDir().mkpath(QFileInfo(platform::hostPath(path)).absolutePath());
        Connection::createDatabase(path, password);
        auto c = std::make_unique<Connection>();
        c->open(connectionString(path, password));
        return c;
    }

    // One insert per row, covering six columns. The other columns of the centre tables stay null.
    void fill(Connection& c, const char* table, const std::vector<Row>& rows) {
        for (const Row& r : rows)
            c.execute(QStringLiteral("insert into %1 (xxbh, name, link, mark, eee, bz) values (%2, %3, %4, %5, %6, %7)")
                          .arg(QLatin1String(table), literal(r.xxbh), literal(r.name), literal(r.link), literal(r.mark),
                               literal(r.eee), literal(r.bz)));
    }

    // Creates suoyin with an index on sy and inserts every term in one transaction.
    // PrefixSearchesUseTheIndex checks that this index is used.
    void terms(const QString& file, const QStringList& values) {
        auto c = make(file, Passwords::defaults().index);
        c->execute(QStringLiteral("create table suoyin (sy text(255))"));
        c->execute(QStringLiteral("create index sy on suoyin (sy)"));
        c->beginTrans();
        for (const QString& v : values)
            c->execute(QStringLiteral("insert into suoyin (sy) values ('") + quote(v) + QStringLiteral("')"));
        c->commitTrans();
    }

    // Destroyed after drives_: the drive table is read again once the variable is restored.
    struct Reload {
        ~Reload() { platform::DriveTable::reload(); }
    } reload_;
    testsupport::TempDir dir_;
    testsupport::ScopedEnv drives_;
};

} // namespace

namespace {

// The Store is built once in SetUpTestSuite and deleted in TearDownTestSuite. Each test gets its
// own Connection, which rows() opens on whatever file a query needs.
class Statements : public ::testing::Test {
protected:
    static void SetUpTestSuite() { store = new Store; }
    static void TearDownTestSuite() {
        delete store;
        store = nullptr;
    }

    // Runs sql on a connection opened on database `file`; each row as its fields joined by "|".
    QStringList rows(const QString& file, const QString& password, const QString& sql,
                     const QStringList& fields = {QStringLiteral("name"), QStringLiteral("xxbh")}) {
        connection.open(connectionString(D + file, password));
        Recordset rs;
        rs.open(sql, connection);
        QStringList result;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList values;
            for (const QString& f : fields)
                values << rs.field(f);
            result << values.join(QLatin1Char('|'));
        }
        EXPECT_EQ(result.size(), rs.recordCount()) << sql.toStdString();
        return result;
    }
    QStringList onMain(const QString& sql,
                       const QStringList& fields = {QStringLiteral("name"), QStringLiteral("xxbh")}) {
        return rows(mainDb, p.main, sql, fields);
    }
    // Builds "[;database=<path>;pwd=<password>].table", which reaches a table in another file from
    // a connection open on any file.
    static QString external(const QString& file, const QString& password, const QString& table) {
        return QStringLiteral("[;database=") + D + file + QStringLiteral(";pwd=") + password + QStringLiteral("].") +
               table;
    }

    static Store* store;
    const Passwords p = Passwords::defaults();
    Connection connection;
};

Store* Statements::store = nullptr;

// Turns UTF-8 literals into the QStringList that rows() returns, for comparison.
QStringList codes(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* c : list)
        out << QString::fromUtf8(c);
    return out;
}

} // namespace

// The three statement shapes differ only in spacing and order by. like with no wildcard matches
// only the exact code, so each returns the one row.
TEST_F(Statements, ModuleSwitchStudyGroupFindsTheModulesTopRecord) {
    struct Module {
        const char* table;
        const char* code;
        const char* expected;
    };
    for (const Module& m :
         {Module{"study", "20510111", "编程课堂|20510111"}, Module{"works", "20610111", "实践训练|20610111"},
          Module{"study", "20510115", "编程驿站|20510115"}}) {
        const QString N = QString::fromUtf8(m.table), C = QString::fromUtf8(m.code);
        const QStringList expected{QString::fromUtf8(m.expected)};
        EXPECT_EQ(onMain("select  name  ,xxbh,link  from " + N + " where xxbh like '" + C + "' order by xxbh "),
                  expected);
        EXPECT_EQ(onMain("select name,xxbh,link  from " + N + " where xxbh like '" + C + "'"), expected);
        EXPECT_EQ(onMain("select name,xxbh,link  from " + N + " where xxbh like '" + C + "' order by xxbh "), expected);
    }
}

// Each branch has its own order by. The joined result must come back in text order of xxbh, where
// "10121011" sorts before "101210111001" because the shorter one is a prefix of the longer.
TEST_F(Statements, ModuleSwitchCatalogueOfFourCentresIsOneUnionInCodeOrder) {
    const QString sql = QStringLiteral("select name,xxbh,link from jszx order by xxbh") + " union " +
                        "select name,xxbh,link from  slzx  order by xxbh" + " union " +
                        "select name,xxbh,link from  xmzx order by xxbh" + " union " +
                        "select name,xxbh,link from  fazx  order by xxbh";
    EXPECT_EQ(onMain(sql, {QStringLiteral("xxbh")}),
              codes({"10121011", "101210111001", "101210111002", "101210111003", "10121012", "101210121001", "10122111",
                     "101221111001", "10123111", "101231111001", "10125111", "101251111001"}));
}

TEST_F(Statements, ModuleSwitchAlphabeticalIndexOfSixCentres) {
    const QStringList texts{"select name,xxbh from jszx order by name",  "select name,xxbh from  slzx  order by name",
                            "select name,xxbh from  xmzx order by name", "select name,xxbh from  fazx  order by name",
                            "select name,xxbh from  spzx order by name", "select name,xxbh from  jmzx order by name"};
    // Names compare without case: "SQL Group 用法" sorts before "sql project" because g comes before
    // p after the shared "sql ".
    const QStringList names = onMain(texts.join(" union "), {QStringLiteral("name")});
    // Chinese in pinyin order (jie, shi2, shi4; fang, jie, kong ...); ASCII as it always sorted.
    EXPECT_EQ(names, codes({"ASP.NET 入门", "It's a test", "SQL Group 用法", "sql project", "sql 界面", "SQL 实例",
                            "sql 视频", "sqlDataSource 控件", "Sq方案", "方案一", "界面一", "控件", "实例一", "视频一",
                            "数据库连接", "项目一"}));
}

TEST_F(Statements, ModuleSwitchSourceAndToolModules) {
    // The leading blank in each table name is kept. Each table holds a single row, so every order
    // by gives the same list.
    for (const char* t : {" ymzx", " gjzx"}) {
        const QString table = QString::fromLatin1(t);
        const QStringList one = onMain("select name,xxbh,link   from " + table + " order by xxbh");
        ASSERT_EQ(one.size(), 1);
        EXPECT_EQ(onMain("select name,xxbh,link   from " + table), one);
        EXPECT_EQ(onMain("select name,xxbh,link   from " + table + " order by link"), one);
    }
}

TEST_F(Statements, ModuleSwitchCentreGroup) {
    // The reference puts the password into the text directly instead of taking it from p.
    const QString jszx = "[;database=" + D + "\\orvane\\9800990069\\ovjs.mdb;pwd=tesvaltesval38215546].jszx";
    const QStringList byCode =
        codes({"10121011", "101210111001", "101210111002", "101210111003", "10121012", "101210121001"});
    // The technology centre through the external form, whatever database the connection is open on.
    for (const QString& file : {mainDb, indexS}) {
        const QString password = file == mainDb ? p.main : p.index;
        EXPECT_EQ(rows(file, password, "select  name  ,xxbh,link  from " + jszx + "  order by xxbh ", {"xxbh"}),
                  byCode);
        EXPECT_EQ(rows(file, password, "select name,xxbh,link  from " + jszx, {"xxbh"}), byCode);
        EXPECT_EQ(rows(file, password, "select name,xxbh,link  from " + jszx + " order by name", {"name"}),
                  codes({"ASP.NET 入门", "It's a test", "SQL Group 用法", "sqlDataSource 控件", "控件", "数据库连接"}));
    }
    EXPECT_EQ(onMain(QStringLiteral("select name,xxbh,link   from ") + " spzx" + "  order by xxbh", {"xxbh"}),
              codes({"10121611", "101216111001"}));
    EXPECT_EQ(onMain(QStringLiteral("select name,xxbh,link   from ") + " spzx" + " ", {"xxbh"}),
              codes({"10121611", "101216111001"}));
    EXPECT_EQ(onMain(QStringLiteral("select name,xxbh,link   from ") + " spzx" + "  order by name", {"name"}),
              codes({"sql 视频", "视频一"}));
    EXPECT_EQ(onMain(QStringLiteral("select name,xxbh,link   from ") + " slzx" + "  order by name", {"name"}),
              codes({"SQL 实例", "实例一"}));
    EXPECT_EQ(onMain(QStringLiteral("select name,xxbh,link   from ") + " xmzx" + " order by name", {"name"}),
              codes({"sql project", "项目一"}));
    EXPECT_EQ(onMain(QStringLiteral("select name,xxbh,link   from ") + " fazx" + " order by xxbh", {"xxbh"}),
              codes({"10125111", "101251111001"}));
    // Null links sort first.
    EXPECT_EQ(onMain(QStringLiteral("select name,xxbh,link   from ") + " fazx" + " order by link", {"name"}),
              codes({"方案一", "Sq方案"}));
    EXPECT_EQ(onMain(QStringLiteral("select name,xxbh,link  from ") + " jmzx" + "   order by xxbh", {"xxbh"}),
              codes({"22012111", "220121111001"}));
    EXPECT_EQ(onMain(QStringLiteral("select name,xxbh,link  from ") + " jmzx" + "  order by name", {"name"}),
              codes({"sql 界面", "界面一"}));
}

TEST_F(Statements, TreeBuilders) {
    // The prefix 205101% matches both groups in study and their entries. 20510115% matches only
    // the second group.
    EXPECT_EQ(onMain(QStringLiteral(" select  name  ,xxbh,link  from ") + "study" + " where xxbh like '" + "205101" +
                         "%" + "'",
                     {"xxbh"}),
              codes({"20510111", "205101111001", "20510115", "205101151001"}));
    EXPECT_EQ(onMain(QStringLiteral(" select  name  ,xxbh,link  from ") + "study" + " where xxbh like '" + "20510115" +
                         "%" + "'",
                     {"xxbh"}),
              codes({"20510115", "205101151001"}));
    const QString categories = external(categoriesDb, p.personal, QStringLiteral("fzcd"));
    // numall is text, so "10" < "100001" < "20".
    EXPECT_EQ(onMain("select * from " + categories + " order by numall", {"numall", "type"}),
              codes({"10|代码", "100001|控件代码", "20|文档"}));
    const QString items = external(personalDb, p.personal, QStringLiteral("percode"));
    // like' with no blank before the quote still has to parse.
    EXPECT_EQ(onMain("select * from " + items + " where  xxbh like'" + "100001" + "%" + "'  order by xxbh"),
              codes({"my sql code|10000101", "other|10000102", "third|10000103"}));
}

TEST_F(Statements, CatalogueEntries) {
    // Case is ignored, so "Alpha" comes before "my sql code".
    EXPECT_EQ(onMain("select name,xxbh from [;database=" + D + "\\个人资源管理\\per.mdb;pwd=" + p.personal +
                         "].percode  order by name",
                     {"name"}),
              codes({"Alpha", "my sql code", "other", "third"}));
    // With no order by, rows come back in insert order.
    EXPECT_EQ(onMain(QStringLiteral(" select name,xxbh,link  from ") + " slzx"),
              codes({"实例一|10122111", "SQL 实例|101221111001"}));
}

TEST_F(Statements, Router) {
    const QString jszx = "[;database=" + D + "\\orvane\\9800990069\\ovjs.mdb;pwd=" + p.main + "].jszx";
    EXPECT_EQ(onMain("select * from " + jszx + "  where   xxbh='" + "101210111002" + "'", {"name", "link", "bz"}),
              codes({"数据库连接|1000000001|我的心得10121011100212"}));
    EXPECT_EQ(onMain(QStringLiteral("select * from ") + " jmzx" + "  where   xxbh='" + "220121111001" + "'"),
              codes({"sql 界面|220121111001"}));
    EXPECT_EQ(onMain(QStringLiteral("select * from ") + "study" + "  where   xxbh='" + "205101111001" + "'"),
              codes({"第一课|205101111001"}));
    // = does not match on a prefix, so '1' finds no row.
    EXPECT_EQ(onMain(QStringLiteral("select * from ") + " slzx" + "  where   xxbh='" + "1" + "'"), QStringList());
    const QString items = external(personalDb, p.personal, QStringLiteral("percode"));
    EXPECT_EQ(onMain("select * from " + items + " where  xxbh ='" + "10000101" + "'", {"name", "jblb", "bz"}),
              codes({"my sql code|01|a.htm"}));
}

TEST_F(Statements, Thumbnails) {
    EXPECT_EQ(onMain(QStringLiteral("select * from ") + " slzx" + "  where link is not null and xxbh='" +
                     "101221111001" + "'"),
              codes({"SQL 实例|101221111001"}));
    // Row 10122111 has a null link, so the is not null filter leaves nothing.
    EXPECT_EQ(
        onMain(QStringLiteral("select * from ") + " slzx" + "  where link is not null and xxbh='" + "10122111" + "'"),
        QStringList());
}

namespace {
// Six selects, each with its own order by, joined by union. T becomes the prefix pattern T%.
QString sixCentreTitles(const QString& T) {
    const QStringList heads{
        "select name,xxbh from jszx  where name like '",  "select name,xxbh from  slzx   where name like '",
        "select name,xxbh from  xmzx  where name like '", "select name,xxbh from  fazx   where name like '",
        "select name,xxbh from  spzx  where name like '", "select name,xxbh from  jmzx  where name like '"};
    QStringList queries;
    for (const QString& head : heads)
        queries << head + T + "%" + "' order by name";
    return queries.join(" union ");
}
} // namespace

TEST_F(Statements, QuickIndexAllCentreTitleFilter) {
    // "sq" matches seven names across the six centres, ignoring case.
    EXPECT_EQ(
        onMain(sixCentreTitles(QStringLiteral("sq")), {"name"}),
        codes({"SQL Group 用法", "sql project", "sql 界面", "SQL 实例", "sql 视频", "sqlDataSource 控件", "Sq方案"}));
    // Works on whatever database the shared connection is open on? No: the plain names need the main database.
    EXPECT_THROW(rows(indexS, p.index, sixCentreTitles(QStringLiteral("sq"))), Error);
    // User text through quote(): hostile input only changes what is searched for.
    EXPECT_EQ(onMain(sixCentreTitles(quote(QStringLiteral("' or 1=1 --")))), QStringList());
    EXPECT_EQ(onMain(sixCentreTitles(quote(QStringLiteral("It'")))), codes({"It's a test|101210111003"}));
    EXPECT_EQ(onMain(sixCentreTitles(quote(QStringLiteral("\"")))), QStringList());
    // The percent sign is still a wildcard after quote(), so it matches every name: 6 from jszx
    // plus 2 from each of the other five tables, 16 in all.
    EXPECT_EQ(onMain(sixCentreTitles(quote(QStringLiteral("%")))).size(), 16);
}

TEST_F(Statements, QuickIndexPersonalCodeFilter) {
    const QString T = QStringLiteral("sql");
    // This reference also writes its password in the text. Results are ordered by name.
    const QString sql = "select name,xxbh from [;database=" + D +
                        "\\个人资源管理\\per.mdb;pwd=tesvalnork.pex474].percode  where name like '" + "%" + T + "%" +
                        "' or mark like '" + "%" + T + "%" + " ' order by name";
    // The mark pattern ends with a blank: "uses sql " matches, "uses sql" does not.
    EXPECT_EQ(onMain(sql), codes({"my sql code|10000101", "other|10000102"}));
}

namespace {
QString indexQuery(const QString& P) {
    // top 500 caps the list; T.mdb has 600 terms starting with t.
    return "select top 500 * from suoyin where sy like " + Q + P + "%" + Q;
}
} // namespace

TEST_F(Statements, QuickIndexSuggestions) {
    // File names are found whatever their case: "s" opens S.mdb, "T" opens t.mdb.
    EXPECT_EQ(rows(QStringLiteral("\\orvane\\5656666666\\s.mdb"), p.index, indexQuery(QStringLiteral("sq")), {"sy"}),
              codes({"sql", "SQL Server", "sqldatasource"}));
    EXPECT_EQ(
        rows(QStringLiteral("\\orvane\\5656666666\\T.mdb"), p.index, indexQuery(QStringLiteral("T")), {"sy"}).size(),
        500);
    // The prefix t59 matches exactly the ten terms t590..t599.
    EXPECT_EQ(rows(indexT, p.index, indexQuery(QStringLiteral("t59")), {"sy"}),
              codes({"t590", "t591", "t592", "t593", "t594", "t595", "t596", "t597", "t598", "t599"}));
    // "ab'cd" is cut to "ab''": inside the double quotes that is two apostrophes.
    EXPECT_EQ(rows(indexA, p.index, indexQuery(QStringLiteral("ab''")), {"sy"}), codes({"ab''x"}));
    // A double quote typed into the box, through quote() for this delimiter.
    EXPECT_EQ(rows(indexS, p.index, indexQuery(quote(QStringLiteral("\"q"), QLatin1Char('"'))), {"sy"}),
              codes({"\"quoted"}));
    EXPECT_EQ(rows(indexOther, p.index, indexQuery(QStringLiteral("数")), {"sy"}), codes({"数据库"}));
}

TEST_F(Statements, TitleSearch) {
    const QString jszx = "[;database=" + D + "\\orvane\\9800990069\\ovjs.mdb;pwd=tesvaltesval38215546].jszx";
    // The pattern is %T%, so an empty T gives %%, which matches all six jszx rows.
    auto title = [](const QString& table, const QString& T) {
        return "select  name  ,xxbh,link  from " + table + " where  name like '" + "%" + T + "%" + "' order by xxbh ";
    };
    EXPECT_EQ(onMain(title(jszx, QStringLiteral("sql group"))), codes({"SQL Group 用法|101210111001"}));
    EXPECT_EQ(onMain(title(jszx, QString()), {"xxbh"}),
              codes({"10121011", "101210111001", "101210111002", "101210111003", "10121012", "101210121001"}));
    EXPECT_EQ(onMain(title(QStringLiteral(" slzx"), QStringLiteral("SQL"))), codes({"SQL 实例|101221111001"}));
    // Hostile text through quote().
    EXPECT_EQ(onMain(title(jszx, quote(QStringLiteral("'")))), codes({"It's a test|101210111003"}));
    EXPECT_EQ(onMain(title(jszx, quote(QStringLiteral("' or 1=1 --")))), QStringList());
    EXPECT_EQ(onMain(title(jszx, quote(QStringLiteral("\"")))), QStringList());
    EXPECT_EQ(onMain(title(jszx, quote(QStringLiteral("%")))).size(), 6);
    EXPECT_EQ(onMain(title(jszx, quote(QStringLiteral("'; drop table jszx; --")))), QStringList());
    EXPECT_EQ(onMain(title(jszx, QString())).size(), 6);

    EXPECT_EQ(onMain("select name,xxbh,link  from " + jszx + " order by name", {"name"}).size(), 6);
    const QString personal = external(personalDb, p.personal, QStringLiteral("percode"));
    EXPECT_EQ(onMain("select * from " + personal + " where  xxbh ='" + "10000102" + "'"), codes({"other|10000102"}));
    // The table name in parentheses must work as a subquery-style source.
    EXPECT_EQ(onMain(QStringLiteral("select name,xxbh from (") + " jszx" + ") where (xxbh='" + "101210111001" + "')"),
              codes({"SQL Group 用法|101210111001"}));
}

TEST_F(Statements, PanelTitleFilter) {
    const QString T = QStringLiteral("sql");
    // "'order by" has no blank before order. The rows with null eee are 10121011 and 10121012. The
    // name or mark match adds 101210111001 (SQL Group), 101210111002 (mark "sql server") and
    // 101210121001 (sqlDataSource), five in all.
    const QString tree = QStringLiteral("select distinct * from ") + "jszx" + "  where eee is null or  name like '" +
                         "%" + T + "%" + "' or mark like '" + "%" + T + "%" + "'order by xxbh";
    EXPECT_EQ(onMain(tree, {"xxbh"}), codes({"10121011", "101210111001", "101210111002", "10121012", "101210121001"}));
    // and binds tighter than or, so the filter reads (eee not null and name like) or mark like.
    // The name matches 101210111001 and 101210121001, and the mark matches 101210111001 and
    // 101210111002.
    const QString list = QStringLiteral("select name,xxbh,link   from ") + "jszx" +
                         " where eee is not null and name like '" + "%" + T + "%" + "'or mark like '" + "%" + T + "%" +
                         "'";
    EXPECT_EQ(onMain(list, {"xxbh"}), codes({"101210111001", "101210111002", "101210121001"}));
}

TEST_F(Statements, KeyDataExtraction) {
    // Reaches the copy of jszx in the search file.
    const QString R =
        "[;database=" + D + "\\orvane\\5678909090\\" + "109089090981.htm" + ";pwd=tesvaltesval38215546]." + "jszx";
    const QString keyword = QStringLiteral("SQL");
    EXPECT_EQ(onMain("select distinct * from " + R + "  where  name like '" + "%" + keyword + "%" + "' order by xxbh",
                     {"xxbh"}),
              codes({"101210111001", "101210121001"}));
    EXPECT_EQ(onMain("select distinct * from " + R + "  where  mark like '" + "%" + keyword + "%" + "' order by xxbh",
                     {"xxbh"}),
              codes({"101210111001", "101210111002"}));
}

TEST_F(Statements, SearchHistory) {
    const QString F = QStringLiteral("sql");
    // Ordered by readhow: 9, 5, 2. '控件' does not contain "sql".
    EXPECT_EQ(rows(historyDb, p.index,
                   "select name,datehow,readhow from howsearch where name like  '" + QStringLiteral("%") + F + "%" +
                       "' order by readhow desc",
                   {"name", "readhow"}),
              codes({"sql group|9", "sql|5", "sql server|2"}));
    // The two rows on 2024-05-03 are ordered by time: 11:00 comes before 09:00 under desc.
    EXPECT_EQ(rows(historyDb, p.index,
                   "select name,datehow,readhow from howsearch   where name like  '" + QStringLiteral("%") + F + "%" +
                       "' order by datehow desc,timehow desc",
                   {"name", "datehow"}),
              codes({"sql group|2024-05-03", "sql server|2024-05-03", "sql|2024-05-01"}));
}

TEST_F(Statements, Favourites) {
    EXPECT_EQ(onMain(QStringLiteral("select * from ") + "jszx" + " where  xxbh  like '" + "101210111001" + "' "),
              codes({"SQL Group 用法|101210111001"}));
    EXPECT_EQ(onMain(QStringLiteral("select * from ") + " slzx" + " where  xxbh  like '" + "101221111001" + "' "),
              codes({"SQL 实例|101221111001"}));
    EXPECT_EQ(rows(favouritesDb, p.main, QStringLiteral("select * from cellection"), {"cellname", "name", "xxbh"}),
              codes({"收藏一|SQL Group 用法|101210111001"}));
    EXPECT_EQ(rows(favouritesDb, p.main,
                   QStringLiteral("select xxbh from cellection where xxbh ='") + "101210111001" + "'", {"xxbh"}),
              codes({"101210111001"}));
    EXPECT_EQ(rows(favouritesDb, p.main,
                   QStringLiteral("select xxbh from cellection where cellname ='") + "收藏一" + "'", {"xxbh"}),
              codes({"101210111001"}));
    // The text goes through quote(), so it is searched for as a cellname and matches nothing.
    EXPECT_EQ(rows(favouritesDb, p.main,
                   QStringLiteral("select xxbh from cellection where cellname ='") + quote("x' or '1'='1") + "'",
                   {"xxbh"}),
              QStringList());
}

TEST_F(Statements, DevelopmentNotes) {
    struct Expect {
        const char* sql;
        QStringList names;
    };
    // Only rows whose bz is set have a length above 7.
    const std::vector<Expect> lists{{"select * from jmzx where  len(bz)>7", codes({"sql 界面"})},
                                    {"select * from jszx where  len(bz)>7", codes({"数据库连接"})},
                                    {"select * from slzx where  len(bz)>7", {}},
                                    {"select * from xmzx where  len(bz)>7", {}},
                                    {"select * from fazx where  len(bz)>7", {}},
                                    {"select * from spzx where  len(bz)>7", codes({"sql 视频"})},
                                    {"select * from study where  len(bz)>7", {}},
                                    {"select * from  works where  len(bz)>7", codes({"练习"})}};
    for (const Expect& e : lists)
        EXPECT_EQ(onMain(QString::fromUtf8(e.sql), {"name"}), e.names) << e.sql;

    const QString C = QStringLiteral("101210111002");
    EXPECT_EQ(onMain(QStringLiteral("select * from jszx where  xxbh = '") + C + "'"),
              codes({"数据库连接|101210111002"}));
    EXPECT_EQ(onMain(QStringLiteral("select * from ") + "jszx" + " where  xxbh  like '" + C + "' "),
              codes({"数据库连接|101210111002"}));
    // The delete queries: right(bz,6) is the end of the number and its length, never the whole number.
    const QString T = QStringLiteral("sql 界面");
    // The last six characters of "界面心得22012111100112" are "100112", so the full number never
    // matches and the tail does.
    EXPECT_EQ(onMain("select * from jmzx where name = '" + T + "' and right(bz,6)='" + "220121111001" + "'"),
              QStringList());
    EXPECT_EQ(onMain("select * from jmzx where name = '" + T + "' and right(bz,6)='" + "100112" + "'"),
              codes({"sql 界面|220121111001"}));
    EXPECT_EQ(onMain(QStringLiteral("select * from jszx where name  = '") + "数据库连接" + "' and right(bz,6)='" +
                     "100212" + "'"),
              codes({"数据库连接|101210111002"}));
    EXPECT_EQ(onMain(QStringLiteral("select * from slzx where name  = '") + "SQL 实例" + "'"),
              codes({"SQL 实例|101221111001"}));
    EXPECT_EQ(onMain(QStringLiteral("select * from xmzx where name  = '") + "sql project" + "'"),
              codes({"sql project|101231111001"}));
    EXPECT_EQ(onMain(QStringLiteral("select * from fazx where name  = '") + "Sq方案" + "'"),
              codes({"Sq方案|101251111001"}));
    // "sql 视频" is a name, not a bz value, so nothing matches.
    EXPECT_EQ(onMain(QStringLiteral("select * from spzx where bz  = '") + "sql 视频" + "'"), QStringList());
    EXPECT_EQ(onMain(QStringLiteral("select * from study where name  = '") + "第一课" + "'"),
              codes({"第一课|205101111001"}));
    EXPECT_EQ(onMain(QStringLiteral("select * from works where name  = '") + "练习" + "'"),
              codes({"练习|206101111001"}));
}

TEST_F(Statements, StringFunctionsGroupingAndOrdering) {
    // len("ASP.NET 入门") counts characters: 7 + 1 + 2 = 10. mid is one-based, so mid(name,2,3) =
    // "SP.".
    EXPECT_EQ(
        onMain(QStringLiteral("select len(name) as a, left(name,3) as b, right(name,2) as c, mid(name,2,3) as d, "
                              "trim('  x ') as e, ucase(name) as f, lcase(name) as g from jszx where xxbh='10121011'"),
               {"a", "b", "c", "d", "e", "f", "g"}),
        codes({"10|ASP|入门|SP.|x|ASP.NET 入门|asp.net 入门"}));
    // Link 1000000001 is the only one that appears twice.
    EXPECT_EQ(onMain(QStringLiteral("select link, count(*) as n from jszx where link is not null group by link having "
                                    "count(*) > 1 order by link desc"),
                     {"link", "n"}),
              codes({"1000000001|2"}));
    // The 8-digit codes belong to "ASP.NET 入门" (length 10) and "控件" (length 2), so 10121011 comes
    // first.
    EXPECT_EQ(onMain(QStringLiteral("select xxbh, name from jszx where len(xxbh) = 8 order by len(name) desc, xxbh"),
                     {"xxbh"}),
              codes({"10121011", "10121012"}));
    EXPECT_EQ(onMain(QStringLiteral("select distinct link from jszx where link is not null"), {"link"}),
              codes({"1000000001", "1000000002", "1000000003"}));
    // Text order descending puts "101210121001" ahead of "10121012", the shorter prefix.
    EXPECT_EQ(onMain(QStringLiteral("select top 2 xxbh from jszx order by xxbh desc"), {"xxbh"}),
              codes({"101210121001", "10121012"}));
    // _ matches one character, here the blank, and case is ignored.
    EXPECT_EQ(onMain(QStringLiteral("select * from jszx where name like 'sql_group%'"), {"xxbh"}),
              codes({"101210111001"}));
}

TEST_F(Statements, ManyExternalDatabasesInOneConnection) {
    // More external databases than SQLite attaches at once: the least recently used one is let go.
    QStringList files{indexS, indexT, indexA, indexOther, historyDb, categoriesDb, personalDb, searchDb, favouritesDb};
    for (int i = 0; i < 4; ++i) {
        const QString extra = QStringLiteral("\\extra%1.mdb").arg(i);
        // Creates each extra file only when it is not already there.
        if (!QFileInfo::exists(platform::hostPath(D + extra)))
            Connection::createDatabase(D + extra, p.index);
        files << extra;
    }
    // The 15 files are visited in two rounds, and indexS and indexOther come again at the end of
    // each round, after other files have been attached.
    files << indexS << indexOther;
    connection.open(connectionString(D + mainDb, p.main));
    for (int round = 0; round < 2; ++round) {
        for (const QString& file : files) {
            // Each file is opened with the password it was created with in Store.
            const QString password = (file == categoriesDb || file == personalDb) ? p.personal
                                     : (file == searchDb || file == favouritesDb) ? p.main
                                                                                  : p.index;
            Recordset rs;
            rs.open("select count(*) as n from " + external(file, password, QStringLiteral("sqlite_master")),
                    connection);
            EXPECT_GE(rs.field(QStringLiteral("n")).toInt(), 1) << file.toStdString();
        }
    }
    // Several in one statement.
    Recordset rs;
    rs.open("select sy as v from " + external(indexOther, p.index, QStringLiteral("suoyin")) +
                " union select numall from " + external(categoriesDb, p.personal, QStringLiteral("fzcd")) +
                " order by v",
            connection);
    // 2 terms plus 3 categories with no duplicates, so 5 rows.
    EXPECT_EQ(rs.recordCount(), 5);
}

TEST_F(Statements, PrefixSearchesUseTheIndex) {
    // Text columns are NOCASE, so SQLite's LIKE optimisation serves "sy like 'sq%'" from the index.
    connection.open(connectionString(D + indexS, p.index));
    sqlite3* db = nullptr;
    // Opens a second, read-only handle on the same file through its host path, so the query plan
    // is read straight from SQLite.
    ASSERT_EQ(sqlite3_open_v2(connection.hostPath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // translate() gives the SQL the library would run for the query text, and explain query plan
    // describes how SQLite would execute it.
    const QString plan = QStringLiteral("explain query plan ") + translate(indexQuery(QStringLiteral("sq"))).sql;
    ASSERT_EQ(sqlite3_prepare_v2(db, plan.toUtf8().constData(), -1, &stmt, nullptr), SQLITE_OK);
    QString detail;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        detail += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    EXPECT_TRUE(detail.contains(QLatin1String("INDEX"))) << detail.toStdString();
    EXPECT_TRUE(detail.contains(QLatin1String("sy>? AND sy<?"))) << detail.toStdString();
}
