/*
 * Unit tests that pin the exact SQL text built by the searchsql and keywordsql helpers, without
 * opening any database. The searchsql tests check the title, panel, all-centre and personal
 * queries character for character. They check that user text stays inside its literal because the
 * delimiter is doubled. They also check how a typed text maps to a suggestion prefix and index
 * file, how a result code maps to a centre table, and which personal file names stay below their
 * folder. The keywordsql tests check how keywords combine, when a keyword may use the full-text
 * index and which MATCH expression results, and that history text turns back into the same
 * keywords and joins.
 */
#include "reader/search/searchsql.h"

#include <gtest/gtest.h>

using namespace reader::searchsql;

// These are exact string comparisons, so the double blanks and the trailing blank are part of the
// expected output and any whitespace change in the builders breaks them. An empty text gives the
// pattern '%%', which matches every name.
TEST(SearchSql, TitleSearchKeepsItsSpacingAndQuotesTheText) {
    EXPECT_EQ(titleSearch("jszx", "sql group"),
              "select  name  ,xxbh,link  from jszx where  name like '%sql group%' order by xxbh ");
    EXPECT_EQ(titleSearch("jszx", ""), "select  name  ,xxbh,link  from jszx where  name like '%%' order by xxbh ");
    EXPECT_EQ(centreList("jszx"), "select name,xxbh,link  from jszx");
    EXPECT_EQ(centreSorted("jszx"), "select name,xxbh,link  from jszx order by name");
}

// Each case pairs raw text with what must stand between the quotes. A single quote is doubled, so
// "a'b'c" becomes "a''b''c". Both % and " pass through unchanged inside single-quoted literals.
// The same expectation is checked against five builders, so all of them must escape the same way.
TEST(SearchSql, UserTextStaysInsideItsLiteral) {
    struct Case {
        const char* text;
        const char* inside; // what stands between the delimiters
    } cases[] = {{"'", "''"}, {"' or 1=1 --", "'' or 1=1 --"}, {"%", "%"}, {"\"", "\""}, {"a'b'c", "a''b''c"}};
    for (const Case& c : cases) {
        const QString inside = QString::fromUtf8(c.inside);
        EXPECT_EQ(titleSearch("t", c.text),
                  "select  name  ,xxbh,link  from t where  name like '%" + inside + "%' order by xxbh ")
            << c.text;
        EXPECT_TRUE(panelTree("t", c.text).contains("name like '%" + inside + "%' or mark like '%" + inside + "%'"))
            << c.text;
        EXPECT_TRUE(allCentres(c.text).startsWith("select name,xxbh from jszx  where name like '" + inside +
                                                  "%' order by name union "))
            << c.text;
        // personalFilter leaves a blank between the closing % and the quote of the mark pattern,
        // and the expectation keeps that blank.
        EXPECT_TRUE(personalFilter("p", c.text).endsWith("or mark like '%" + inside + "% ' order by name")) << c.text;
        // The table is given with a leading blank, the form centreTableOf returns, and the escaped
        // text must end up inside (xxbh='...').
        EXPECT_TRUE(centreLookup(" jszx", c.text).endsWith("(xxbh='" + inside + "')")) << c.text;
    }
    // Inside double quotes a double quote is doubled and an apostrophe is plain text.
    EXPECT_EQ(suggestions("a\"b"), "select top 500 * from suoyin where sy like \"a\"\"b%\"");
    // An apostrophe already doubled by the caller stays as typed, because this double-quoted
    // literal escapes only double quotes.
    EXPECT_EQ(suggestions("ab''"), "select top 500 * from suoyin where sy like \"ab''%\"");
}

// panelTree takes rows with eee null or a matching name or mark, while panelList takes rows with
// eee not null. The missing blank before "order by" and before "or" is part of the expected text.
// allCentres unions the six centre tables with a prefix pattern such as 'sq%', not a containing
// one.
TEST(SearchSql, PanelTitleAndFilterTexts) {
    EXPECT_EQ(panelTree("jszx", "x"), "select distinct * from jszx  where eee is null or  name like '%x%' or mark "
                                      "like '%x%'order by xxbh");
    EXPECT_EQ(panelList("jszx", "x"),
              "select name,xxbh,link   from jszx where eee is not null and name like '%x%'or mark like '%x%'");
    EXPECT_EQ(allCentres("sq"), "select name,xxbh from jszx  where name like 'sq%' order by name union "
                                "select name,xxbh from  slzx   where name like 'sq%' order by name union "
                                "select name,xxbh from  xmzx  where name like 'sq%' order by name union "
                                "select name,xxbh from  fazx   where name like 'sq%' order by name union "
                                "select name,xxbh from  spzx  where name like 'sq%' order by name union "
                                "select name,xxbh from  jmzx  where name like 'sq%' order by name");
    // The personal table is addressed as an external Jet table: the database path is built from
    // the given root plus a fixed folder and file, and the password goes into pwd.
    EXPECT_EQ(personalCodeTable("C:\\app", "pw"), "[;database=C:\\app\\个人资源管理\\per.mdb;pwd=pw].percode");
    EXPECT_EQ(personalFilter("P", "sort"),
              "select name,xxbh from P  where name like '%sort%' or mark like '%sort% ' order by name");
    EXPECT_EQ(personalRecord("P", "1001"), "select * from P where  xxbh ='1001'");
}

// suggestionPrefix trims blanks and stops at the first apostrophe, which it doubles: "ab'cd" gives
// "ab''" and "x'" gives "x''". indexDatabase picks a per-letter .mdb named after the prefix's
// first character and keeps its case, so "Sql" gives S.mdb. A prefix that starts with a digit, a
// CJK character or punctuation such as "@" or "[" falls back to one shared file.
TEST(SearchSql, SuggestionPrefixAndDatabase) {
    struct Case {
        const char* text;
        const char* prefix;
        const char* database;
    } cases[] = {
        {"s", "s", "R\\orvane\\5656666666\\s.mdb"},
        {"Sql", "Sql", "R\\orvane\\5656666666\\S.mdb"},
        {"  sql ", "sql", "R\\orvane\\5656666666\\s.mdb"},
        {"ab'cd", "ab''", "R\\orvane\\5656666666\\a.mdb"},
        {"x'", "x''", "R\\orvane\\5656666666\\x.mdb"},
        {"1abc", "1abc", "R\\orvane\\1999989987\\23567891235.htm"},
        {"页面", "页面", "R\\orvane\\1999989987\\23567891235.htm"},
        {"@", "@", "R\\orvane\\1999989987\\23567891235.htm"},
        {"[", "[", "R\\orvane\\1999989987\\23567891235.htm"},
        {"z", "z", "R\\orvane\\5656666666\\z.mdb"},
    };
    for (const Case& c : cases) {
        const QString prefix = suggestionPrefix(QString::fromUtf8(c.text));
        EXPECT_EQ(prefix, QString::fromUtf8(c.prefix)) << c.text;
        EXPECT_EQ(indexDatabase("R", prefix), QString::fromUtf8(c.database)) << c.text;
    }
}

// The cases show the table being chosen by the two characters after the first four: 10 gives jszx,
// 21 slzx, 31 xmzx, 51 fazx and 16 spzx. Any other pair, a code of four characters, an empty code
// or letters give an empty string, and every table name returned keeps its leading blank.
TEST(SearchSql, CentreOfAResultCode) {
    struct Case {
        const char* code;
        const char* table;
    } cases[] = {{"10121011", " jszx"}, {"1012", ""},          {"22012110", " slzx"}, {"10123110", " xmzx"},
                 {"99995110", " fazx"}, {"10121610", " spzx"}, {"10122210", ""},      {"", ""},
                 {"1012ab10", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(centreTableOf(c.code), QString(c.table)) << c.code;
}

// Relative names with backslash separators pass, such as sub\a.cs. A ".." segment, even one padded
// with blanks, is refused, as are a leading separator of either kind, a drive letter, an empty
// name and a doubled forward slash.
TEST(SearchSql, PersonalFileNamesStayBelowTheirFolder) {
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {{"a.htm", true},          {"sub\\a.cs", true},    {"..\\a.htm", false}, {"a\\..\\..\\b", false},
                 {"\\etc\\passwd", false}, {"/etc/passwd", false}, {"C:\\x.htm", false}, {"", false},
                 {"a//b", false},          {" .. /x", false}};
    for (const Case& c : cases)
        EXPECT_EQ(staysBelow(c.name), c.ok) << c.name;
}

#include "reader/search/keywordsql.h"

namespace kw = reader::keywordsql;

// Each join wraps everything to its left in parentheses, so a or b and c becomes ((a or b) and c)
// instead of following AND precedence. With the third initializer set to false, each keyword also
// tests mark, joined by or.
TEST(KeywordSql, KeywordsJoinLeftToRight) {
    const kw::Query q{{"a", "b", "c"}, {kw::Join::Or, kw::Join::And}, true};
    EXPECT_EQ(kw::condition(q), "((name like '%a%' or name like '%b%') and name like '%c%')");
    const kw::Query content{{"ab"}, {}, false};
    EXPECT_EQ(kw::condition(content), "(name like '%ab%' or mark like '%ab%')");
    EXPECT_EQ(kw::select("t", "x"), "select name,xxbh from t where x order by xxbh");
}

// indexable counts characters, not UTF-16 units. Three are needed, so 数据 fails and 数据库 passes, and
// two emoji (four units) fail while three pass. An unescaped % or _ disqualifies a keyword;
// apostrophes do not, so "'''" passes.
TEST(KeywordSql, OnlyLongPlainKeywordsGoToTheIndex) {
    struct Case {
        const char* keyword;
        bool indexable;
    } cases[] = {{"ab", false},   {"abc", true}, {"数据", false}, {"数据库", true}, {"a%c", false},
                 {"a_cd", false}, {"'''", true}, {"😀😀", false},   {"😀😀😀", true}};
    for (const Case& c : cases)
        EXPECT_EQ(kw::indexable(QString::fromUtf8(c.keyword)), c.indexable) << c.keyword;
    // The index narrows the rows; the LIKE beside it decides.
    EXPECT_EQ(kw::condition({{"abc"}, {}, true}, "ix", "n"),
              "rowid in (select rowid from ix where n match 'name : \"abc\"') and name like '%abc%'");
    // Below three characters no index clause is emitted, only the LIKE.
    EXPECT_EQ(kw::condition({{"ab"}, {}, true}, "ix", "n"), "name like '%ab%'");
    // One lookup for the whole query: a short keyword joined by 与 needs none, one joined by 或 needs all records.
    struct Join {
        QStringList keywords;
        QList<kw::Join> joins;
        const char* expression;
    } joins[] = {
        {{"abc", "de"}, {kw::Join::And}, "\"abc\""},
        {{"de", "abc"}, {kw::Join::And}, "\"abc\""},
        {{"abc", "de"}, {kw::Join::Or}, ""},
        {{"abc", "xyz"}, {kw::Join::Or}, "(\"abc\" OR \"xyz\")"},
        {{"abc", "xyz", "uvw"}, {kw::Join::Or, kw::Join::And}, "((\"abc\" OR \"xyz\") AND \"uvw\")"},
        {{"de", "fg", "uvw"}, {kw::Join::Or, kw::Join::And}, "\"uvw\""},
        {{"abc", "de", "uvw"}, {kw::Join::Or, kw::Join::Or}, ""},
        {{"a%c", "uvw"}, {kw::Join::And}, "\"uvw\""},
        // A long keyword is looked up by at most four of its trigrams, the first and the last among them.
        {{"KalomiHandler", "数据库"},
         {kw::Join::And},
         "((\"Kal\" AND \"omi\" AND \"dle\" AND \"ler\") AND \"数据库\")"},
        {{"aaaaaa"}, {}, "\"aaa\""},
    };
    // An empty expected expression means the index cannot narrow the query at all. An AND with a
    // short or wildcard keyword keeps only the indexable side, as "abc" with "de" gives "abc". An
    // OR with such a keyword needs every row, so it gives nothing. Identical trigrams collapse, so
    // "aaaaaa" gives a single "aaa".
    for (const Join& c : joins)
        EXPECT_EQ(kw::matchExpression({c.keywords, c.joins, false}), QString(c.expression))
            << c.keywords.join(' ').toStdString();
    // Taken literally, the wildcards are escaped and the index can answer.
    EXPECT_TRUE(kw::indexable("a%c", true));
    EXPECT_EQ(kw::keywordCondition("1%_\\", true, true), "name like '%1\\%\\_\\\\%' escape '\\'");
}

TEST(KeywordSql, KeywordsStayInsideTheirLiterals) {
    struct Case {
        const char* keyword;
        const char* like;  // inside the LIKE literal
        // The MATCH column shows the split of a keyword longer than three characters: trigrams
        // start every three characters, and the last trigram ends the keyword. "it's" gives it'
        // and t's, with each apostrophe doubled for the SQL literal. A double quote is doubled
        // inside the quoted term, and brackets or NEAR stay plain text.
        const char* match; // inside the MATCH literal
    } cases[] = {{"it's", "it''s", "(\"it''\" AND \"t''s\")"},
                 {"' or 1=1 --", "'' or 1=1 --", "(\"'' o\" AND \"r 1\" AND \"=1 \" AND \" --\")"},
                 {"a\"b", "a\"b", "\"a\"\"b\""},
                 {"[x]", "[x]", "\"[x]\""},
                 {"NEAR(a b)", "NEAR(a b)", "(\"NEA\" AND \"R(a\" AND \" b)\")"}};
    for (const Case& c : cases) {
        const QString cond = kw::condition({{QString::fromUtf8(c.keyword)}, {}, false}, "ix", "n");
        EXPECT_EQ(cond, QString("rowid in (select rowid from ix where n match '") + c.match + "') and (name like '%" +
                            c.like + "%' or mark like '%" + c.like + "%')")
            << c.keyword;
    }
    // The bracketed external-database prefix and any leading blanks are stripped, leaving the bare
    // table name.
    EXPECT_EQ(kw::bareTable("[;database=C:\\a.mdb;pwd=x].jszx"), "jszx");
    EXPECT_EQ(kw::bareTable(" slzx"), "slzx");
    // centreOfCode maps 22012110 to a record whose table is jmzx, while centreTableOf above gives
    // " slzx" for the same code. A code it does not know gives null.
    ASSERT_NE(kw::centreOfCode("22012110"), nullptr);
    EXPECT_EQ(kw::centreOfCode("22012110")->table, "jmzx");
    EXPECT_EQ(kw::centreOfCode("20510111"), nullptr);
}

// historyText writes the history prefix followed by the keywords, with 与 for And and 或 for Or
// between blanks. A keyword that itself holds a blank, such as 数据 绑定, still comes back whole.
TEST(KeywordSql, HistoryTextKeepsTheJoinsAndOlderTextsStayTitleSearches) {
    using reader::keywordsql::Join;
    using reader::keywordsql::Query;
    struct Case {
        QStringList keywords;
        QList<Join> joins;
        const char* text;
    } cases[] = {
        {{"sql"}, {}, "多关键字：sql"},
        {{"sql", "group"}, {Join::Or}, "多关键字：sql 或 group"},
        {{"数据 绑定", "GridView", "分页"}, {Join::And, Join::Or}, "多关键字：数据 绑定 与 GridView 或 分页"},
    };
    for (const Case& c : cases) {
        Query q;
        q.keywords = c.keywords;
        q.joins = c.joins;
        EXPECT_EQ(reader::keywordsql::historyText(q), QString::fromUtf8(c.text));
        Query back;
        back.titlesOnly = true;
        back.literal = true;
        ASSERT_TRUE(reader::keywordsql::fromHistoryText(QString::fromUtf8(c.text), back)) << c.text;
        EXPECT_EQ(back.keywords, c.keywords);
        EXPECT_EQ(back.joins, c.joins);
        // The search's own settings stay those of the caller.
        EXPECT_TRUE(back.titlesOnly && back.literal);
    }
    // Rows written before (keywords joined by blanks) and title searches are not queries of the frame.
    for (const char* text : {"sql group", "Session 与 Cookie", "sqlcommand 与", "", "多关键字：", "多关键字：a 与 "}) {
        Query q;
        // Texts without the prefix are refused, and so are the prefix alone and a text that ends
        // in a join with no keyword after it.
        EXPECT_FALSE(reader::keywordsql::fromHistoryText(QString::fromUtf8(text), q)) << text;
    }
}
