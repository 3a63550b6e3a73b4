/*
 * Checks how translate rewrites Jet SQL into the SQL the connection runs, and what it reports in
 * its Translation result. Each test feeds one Jet statement and then checks one of three things:
 * the rewritten sql text, the keyset form with its table, schema and flags, or the list of
 * external databases. Some tests instead expect an Error for input that must be refused.
 */
#include "jet/dialect.h"
#include "jet/error.h"

#include "printers.h"

#include <gtest/gtest.h>

using namespace jet;

namespace {
// Keeps only the rewritten text, for tests that check nothing else.
QString sql(const QString& jet) {
    return translate(jet).sql;
}
} // namespace

// TOP n moves to a trailing LIMIT n, and a double-quoted literal becomes single-quoted. Each inner
// single quote is doubled, so ab''% becomes ab''''%. A doubled double quote shrinks to one, so
// ""x"" gives "x".
TEST(Dialect, TopBecomesLimitAndDoubleQuotesBecomeLiterals) {
    EXPECT_EQ(sql(QStringLiteral("select top 500 * from suoyin where sy like \"ab%\"")),
              QStringLiteral("select * from suoyin where sy like 'ab%' limit 500"));
    EXPECT_EQ(sql(QStringLiteral("select top 500 * from suoyin where sy like \"ab''%\"")),
              QStringLiteral("select * from suoyin where sy like 'ab''''%' limit 500"));
    EXPECT_EQ(sql(QStringLiteral("select * from t where a = \"say \"\"x\"\" it's\"")),
              QStringLiteral("select * from t where a = 'say \"x\" it''s'"));
}

// Each union member's ORDER BY is dropped except the last, which then sorts the whole union with
// the pinyin collation.
TEST(Dialect, OnlyTheLastOrderByOfAUnionStays) {
    EXPECT_EQ(
        sql(QStringLiteral(
            "select name,xxbh from jszx order by name union select name,xxbh from  slzx  order by name")),
        QStringLiteral("select name,xxbh from jszx union select name,xxbh from  slzx order by name collate pinyin"));
}

// Each bracketed database reference becomes an extN schema. c:\A.mdb reuses ext1 because paths
// match without regard to case, yet externals still holds three entries, each with its path and
// password.
TEST(Dialect, ExternalReferencesBecomeSchemas) {
    const Translation t = translate(QStringLiteral(
        "select * from [;database=C:\\a.mdb;pwd=x].jszx union select * from [;database=C:\\b.mdb;pwd=y].slzx "
        "union select * from [;database=c:\\A.mdb;pwd=x].xmzx"));
    EXPECT_EQ(t.sql,
              QStringLiteral("select * from ext1.jszx union select * from ext2.slzx union select * from ext1.xmzx"));
    ASSERT_EQ(t.externals.size(), 3);
    EXPECT_EQ(t.externals[0].path, QStringLiteral("C:\\a.mdb"));
    EXPECT_EQ(t.externals[0].password, QStringLiteral("x"));
}

// Only left or right followed by an opening parenthesis, in any case and with or without a space,
// is renamed, so LEFT JOIN stays.
TEST(Dialect, LeftAndRightAreRenamedOnlyAsFunctions) {
    EXPECT_EQ(sql(QStringLiteral("select * from jmzx where name = 'x' and right(bz,6)='1' and LEFT (bz, 2)='a'")),
              QStringLiteral("select * from jmzx where name = 'x' and jet_right(bz,6)='1' and jet_left (bz, 2)='a'"));
    EXPECT_EQ(sql(QStringLiteral("select a.x from a left join b on a.x=b.x")),
              QStringLiteral("select a.x from a left join b on a.x=b.x"));
}

// The -- in 1--1 is split into minus and negative one so it cannot start a comment. A lone
// trailing semicolon is dropped, while a second statement or an unterminated literal throws Error.
TEST(Dialect, NoCommentsAndNoSecondStatement) {
    EXPECT_EQ(sql(QStringLiteral("select 1--1")), QStringLiteral("select 1- -1"));
    EXPECT_EQ(sql(QStringLiteral("select * from t;")), QStringLiteral("select * from t"));
    EXPECT_THROW(translate(QStringLiteral("select * from t; drop table t")), Error);
    EXPECT_THROW(translate(QStringLiteral("select * from t where a = 'open")), Error);
}

// A single-table select gets a keyset form with the rowid prepended as jet_rowid, and keeps
// DISTINCT as a flag. A local table gets schema main.
TEST(Dialect, KeysetFormOfAPlainSelect) {
    Translation t = translate(QStringLiteral("select distinct * from  jszx  where  mark like '%w%' order by xxbh"));
    EXPECT_TRUE(t.singleTable);
    EXPECT_TRUE(t.distinct);
    EXPECT_EQ(t.table, QStringLiteral("jszx"));
    EXPECT_EQ(t.schema, QStringLiteral("main"));
    EXPECT_EQ(t.keysetSql,
              QStringLiteral("select _rowid_ AS jet_rowid, * from  jszx  where  mark like '%w%' order by xxbh"));

    // Parentheses around the table and the WHERE still count as one table.
    t = translate(QStringLiteral("select name,xxbh from ( jszx) where (xxbh='1012')"));
    EXPECT_TRUE(t.singleTable);
    EXPECT_EQ(t.table, QStringLiteral("jszx"));

    t = translate(QStringLiteral("select * from [;database=C:\\a.mdb;pwd=x].percode  order by name"));
    EXPECT_TRUE(t.singleTable);
    EXPECT_EQ(t.schema, QStringLiteral("ext1"));
    EXPECT_EQ(t.table, QStringLiteral("percode"));

    // A union, an aggregate, a comma join or GROUP BY each clear singleTable.
    EXPECT_FALSE(translate(QStringLiteral("select a from t union select a from u")).singleTable);
    EXPECT_FALSE(translate(QStringLiteral("select count(*) from t")).singleTable);
    EXPECT_FALSE(translate(QStringLiteral("select a from t, u")).singleTable);
    EXPECT_FALSE(translate(QStringLiteral("select a from t group by a")).singleTable);
}

// counter becomes an autoincrement integer key, text and memo become case-insensitive TEXT, and
// datetime becomes TEXT. An index name is qualified with its table, and WITH DISALLOW NULL is
// dropped.
TEST(Dialect, CreateTableTakesJetTypes) {
    EXPECT_EQ(
        sql(QStringLiteral("create table t (id counter primary key, a text(50), b memo, c integer, d datetime)")),
        QStringLiteral("create table t (id INTEGER PRIMARY KEY AUTOINCREMENT , a TEXT COLLATE NOCASE, b TEXT COLLATE "
                       "NOCASE, c INTEGER, d TEXT)"));
    EXPECT_EQ(sql(QStringLiteral("create index iname on jszx (name) with disallow null")),
              QStringLiteral("create index \"jszx.iname\" on jszx (name) "));
}

// TOP inside a union member wraps that member in a subselect with its own LIMIT and drops the
// member's ORDER BY. In a subquery, the LIMIT goes after the collated ORDER BY.
TEST(Dialect, TopInsideUnionMembersStaysWithTheMember) {
    EXPECT_EQ(sql(QStringLiteral("select top 2 a from t order by a union select top 1 a from u order by a")),
              QStringLiteral("select * from (select a from t limit 2) union select * from (select a from u limit 1) "
                             "order by a collate pinyin"));
    EXPECT_EQ(sql(QStringLiteral("select a from t where a in (select top 3 b from u order by b)")),
              QStringLiteral("select a from t where a in (select b from u order by b collate pinyin limit 3)"));
}

// Ordering by column position clears singleTable, while ordering by the column name keeps it.
TEST(Dialect, OrderByPositionKeepsThePlainForm) {
    EXPECT_FALSE(translate(QStringLiteral("select name, xxbh from t order by 2")).singleTable);
    EXPECT_TRUE(translate(QStringLiteral("select name, xxbh from t order by xxbh")).singleTable);
}

// & becomes || and mod becomes %. A #month/day/year# literal becomes quoted year-month-day text,
// and DELETE * loses the star. DISTINCTROW becomes DISTINCT, brackets become double quotes, and
// DROP INDEX takes the table-qualified name.
TEST(Dialect, JetOddments) {
    EXPECT_EQ(sql(QStringLiteral("select a & b from t where d > #5/1/2024# and c mod 2 = 1")),
              QStringLiteral("select a || b from t where d > '2024-05-01' and c % 2 = 1"));
    EXPECT_EQ(sql(QStringLiteral("delete * from t where a = 1")), QStringLiteral("delete  from t where a = 1"));
    EXPECT_EQ(sql(QStringLiteral("select distinctrow [my name] from [t]")),
              QStringLiteral("select distinct \"my name\" from \"t\""));
    EXPECT_EQ(sql(QStringLiteral("drop index iname on jszx")), QStringLiteral("drop index \"jszx.iname\""));
}

// Each plain column in ORDER BY, whether qualified or bracketed, takes collate pinyin before any
// ASC or DESC.
TEST(Dialect, SortedColumnsTakeThePinyinCollation) {
    EXPECT_EQ(sql(QStringLiteral("select * from t order by name desc, t.jbmc,[my name] asc")),
              QStringLiteral("select * from t order by name collate pinyin desc, t.jbmc collate pinyin,\"my name\" "
                             "collate pinyin asc"));
    // Columns of digit codes sort alike either way and keep their indexes.
    EXPECT_EQ(sql(QStringLiteral("select * from t order by xxbh, t.link, numall desc")),
              QStringLiteral("select * from t order by xxbh, t.link, numall desc"));
    // Positions and expressions, and what is not an ORDER BY, stay as they are.
    EXPECT_EQ(sql(QStringLiteral("select name from t where name > 'a' order by 1, len(name), readhow desc")),
              QStringLiteral("select name from t where name > 'a' order by 1, len(name), readhow collate pinyin desc"));
    // An ORDER BY inside a subquery is collated too, but GROUP BY is not.
    EXPECT_EQ(sql(QStringLiteral("select a from (select a from t order by a) group by a")),
              QStringLiteral("select a from (select a from t order by a collate pinyin) group by a"));
}
