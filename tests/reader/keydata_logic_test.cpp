/*
 * Unit tests for the search helpers that need no window: the SQL text keydatasql builds, the
 * result groups and node keys from resultgroups, the report lines and passages reportlines takes
 * from an html::Document, the saved-report cache, and the history lines padded by GBK byte width.
 * Each test builds its input directly with the small helpers below and compares exact strings or
 * counts. Any change to spacing or wording in those modules therefore fails here. The tests share
 * no state.
 */
#include "html/document.h"
#include "reader/search/historylines.h"
#include "reader/search/keydatasql.h"
#include "reader/search/reportcache.h"
#include "reader/search/reportlines.h"
#include "reader/search/resultgroups.h"

#include <gtest/gtest.h>

using namespace reader;

namespace {
// Builds records from (number, name) C-string pairs, decoding each as UTF-8 so the Chinese names
// reach the helpers unchanged; the records keep the order of the pairs.
QList<resultgroups::Record> records(std::initializer_list<std::pair<const char*, const char*>> rows) {
    QList<resultgroups::Record> out;
    for (const auto& [number, name] : rows)
        out.append({QString::fromUtf8(number), QString::fromUtf8(name)});
    return out;
}

// Collects each child's key in order, so one comparison checks both the n or m prefix and the
// record order of a group.
QStringList keysOf(const resultgroups::Group& g) {
    QStringList out;
    for (const auto& c : g.children)
        out << c.key;
    return out;
}

// Counts the occurrences of part in text; the tests use it to count the green marks in a
// document's HTML.
int count(const QString& text, const QString& part) {
    return int(text.count(part));
}
} // namespace

// The exact texts keep the double space after the table name and around "where", so any change in
// that spacing fails here. The loop then checks all four builders: a single quote is doubled
// inside the LIKE literal, while percent and double quote pass through as written.
TEST(KeyDataSql, TextsKeepTheirSpacingAndQuoteTheKeyword) {
    EXPECT_EQ(keydatasql::titleMatches("R", "DataSet"),
              "select distinct * from R  where  name like '%DataSet%' order by xxbh");
    EXPECT_EQ(keydatasql::contentMatches("R", "DataSet"),
              "select distinct * from R  where  mark like '%DataSet%' order by xxbh");
    // keyword is what the user types; inside is how it must appear between the LIKE wildcards.
    const struct {
        const char* keyword;
        const char* inside;
    } cases[] = {{"'", "''"}, {"' or 1=1 --", "'' or 1=1 --"}, {"a'b", "a''b"}, {"%", "%"}, {"\"", "\""}};
    for (const auto& c : cases) {
        const QString inside = QString::fromUtf8(c.inside);
        EXPECT_TRUE(keydatasql::titleMatches("R", c.keyword).endsWith("name like '%" + inside + "%' order by xxbh"));
        EXPECT_TRUE(keydatasql::contentMatches("R", c.keyword).endsWith("mark like '%" + inside + "%' order by xxbh"));
        EXPECT_TRUE(keydatasql::anyMatches("R", c.keyword).endsWith("or mark like '%" + inside + "%'"));
        EXPECT_TRUE(keydatasql::explanations(" slzx", c.keyword).contains("jbmc like '%" + inside + "%'"));
    }
    // With the index: a keyword of three characters or more is looked up there first, the LIKE stays.
    EXPECT_EQ(keydatasql::titleMatches("R", "it's", "RI", "jszx_fts"),
              "select distinct * from R  where  (rowid in (select rowid from RI where jszx_fts match "
              "'name : (\"it''\" AND \"t''s\")') and name like '%it''s%') order by xxbh");
    // The four-character "it's" above became its two overlapping three-character pieces joined by
    // AND, each with its quote doubled. Here the three-character keyword is a single piece: its
    // double quote is doubled for the match term but stays single inside the LIKE.
    EXPECT_EQ(keydatasql::contentMatches("R", "a\"b", "RI", "x_fts"),
              "select distinct * from R  where  (rowid in (select rowid from RI where x_fts match "
              "'mark : \"a\"\"b\"') and mark like '%a\"b%') order by xxbh");
    // A two-character keyword, or one holding % or _, gives exactly the plain LIKE query even when
    // an index table and column are passed.
    for (const char* plain : {"ab", "a%b", "a_b"})
        EXPECT_EQ(keydatasql::titleMatches("R", plain, "RI", "x_fts"), keydatasql::titleMatches("R", plain));
    // sourceTable joins the base folder, a fixed subfolder path and the fourth source's file with
    // the password. The result is a bracketed external-database reference that ends in that
    // source's table.
    EXPECT_EQ(keydatasql::sourceTable("C:\\app", keydatasql::sources()[3], "pw"),
              "[;database=C:\\app\\orvane\\5678909090\\109089090984.htm;pwd=pw].fazx");
}

TEST(KeyDataSql, SourcesInSearchOrderWithTheSchemeDictionary) {
    QStringList keys, tables, boxes;
    // Each source adds its title key and then its content key, so the twelve keys come in
    // consecutive pairs in source order.
    for (const auto& s : keydatasql::sources()) {
        keys << s.titleKey << s.contentKey;
        tables << s.table;
        boxes << QString::number(s.rangeBox);
    }
    EXPECT_EQ(tables, QStringList({"jszx", "slzx", "xmzx", "fazx", "jmzx", "spzx"}));
    EXPECT_EQ(keys, QStringList({"a2621", "a2622", "a2623", "a2624", "a2625", "a2626", "a2627", "a2628", "a2629",
                                 "a2630", "a2631", "a2632"}));
    // A source's rangeBox equals its position in the list, from 0 to 5.
    EXPECT_EQ(boxes, QStringList({"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(keydatasql::sources()[3].centre, "方案中心");
    EXPECT_EQ(keydatasql::sources()[4].file, "109089090986.htm");
}

// The record 10121011 is in both groups: it is keyed n in the title group and m in the content
// group, so one tree can hold it twice.
TEST(ResultGroups, TitleAndContentGroupsOfOneCentre) {
    // Three titles and five contents: the record 01 is in both, once as n and once as m.
    const auto title =
        resultgroups::matchGroup("a2621", "技术中心", true, "凤梨",
                                 records({{"10121011", " 凤梨一 "}, {"10121012", "凤梨二"}, {"10121013", "凤梨三"}}));
    const auto content = resultgroups::matchGroup(
        "a2622", "技术中心", false, "凤梨",
        records(
            {{"10121011", "凤梨一"}, {"10121021", "甲"}, {"10121022", "乙"}, {"10121023", "丙"}, {"10121024", "丁"}}));
    // The group text is made of the centre name, the field, the keyword and the number of records
    // kept.
    EXPECT_EQ(title.text, "技术中心标题中包含 凤梨 条数：3");
    EXPECT_EQ(content.text, "技术中心内容中包含 凤梨 条数：5");
    EXPECT_EQ(keysOf(title), QStringList({"n10121011", "n10121012", "n10121013"}));
    EXPECT_EQ(keysOf(content), QStringList({"m10121011", "m10121021", "m10121022", "m10121023", "m10121024"}));
    // The title " 凤梨一 " comes back without its surrounding spaces.
    EXPECT_EQ(title.children[0].text, "凤梨一");
}

// A record with an empty number, or with a title of only spaces, is dropped, and only that one is
// dropped. The count in the heading is the two records kept, not the four given.
TEST(ResultGroups, ARecordWithoutNumberOrTitleIsSkippedAlone) {
    const auto g = resultgroups::matchGroup(
        "a2623", "实例中心", true, "x",
        records({{"10122111", "a"}, {"", "no number"}, {"10122112", "  "}, {"10122113", "c"}}));
    EXPECT_EQ(keysOf(g), QStringList({"n10122111", "n10122113"}));
    EXPECT_EQ(g.text, "实例中心标题中包含 x 条数：2");
}

TEST(ResultGroups, BatchKeywordsAndGroups) {
    // Splitting is on any white space, including the ideographic space U+3000 and tabs, and a
    // repeated keyword is kept once: "sql" is given twice and appears once.
    EXPECT_EQ(resultgroups::batchKeywords(QString::fromUtf8("  sql\u3000group  sql 缓存\t")),
              QStringList({"sql", "group", "缓存"}));
    // Input of only white space gives no keywords.
    EXPECT_TRUE(resultgroups::batchKeywords("   ").isEmpty());
    // The batch index is zero-based: index 9 is shown as "10." in the heading.
    const auto g = resultgroups::batchGroup(9, "缓存", false, records({{"10121011", "t"}}));
    EXPECT_EQ(g.key, "a2710");
    EXPECT_EQ(g.text, "10. 内容中包含 缓存 条数：1");
    EXPECT_EQ(keysOf(g), QStringList({"m10121011"}));
}

TEST(ResultGroups, RefineKeepsRecordsAndRecounts) {
    QList<resultgroups::Group> groups = {
        resultgroups::matchGroup("a2621", "技术中心", true, "k", records({{"1", "a"}, {"2", "b"}, {"3", "c"}})),
        resultgroups::matchGroup("a2622", "技术中心", false, "k", records({{"4", "d"}})),
    };
    // refine keeps only the records whose number is in the list and drops any group left empty.
    // The content group held only number 4, so one group remains, and its count is rewritten from
    // 3 to 2.
    const auto kept = resultgroups::refine(groups, {"1", "3"});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].text, "技术中心标题中包含 k 条数：2");
    EXPECT_EQ(keysOf(kept[0]), QStringList({"n1", "n3"}));
    // nodeNumber drops the one-letter prefix and any "#" suffix, the suffix a batch group gives a
    // record that repeats in another group.
    EXPECT_EQ(resultgroups::nodeNumber("n101210111001#3"), "101210111001");
    EXPECT_EQ(resultgroups::nodeNumber("m101210111001"), "101210111001");
}

TEST(ReportLines, HeadingsAndPassages) {
    EXPECT_EQ(reportlines::groupHeading("技术中心标题中包含 x 条数：3"), "应用类别:技术中心标题中包含 x 条数：3");
    EXPECT_EQ(reportlines::recordHeading("标题"), "---------标题------------");
    EXPECT_EQ(reportlines::passage("p"), "######     p     ########");
}

TEST(ReportLines, TwoHitsGiveTwoPassagesWithTheirSurroundings) {
    // The two hits are 300 characters apart, with 150 characters before the first and 150 after
    // the second. Each passage takes 100 characters on each side, so neither passage reaches into
    // the other's hit.
    const QString before(150, QChar(u'前'));
    const QString middle(300, QChar(u'中'));
    const QString after(150, QChar(u'后'));
    const html::Document doc = html::Document::fromHtml("<html><body><p>" + before + "DataSet" + middle + "dataset" +
                                                        after + "</p></body></html>");
    QStringList passages;
    // The search ignores case: "dataset" counts as a hit for "DataSet", and the callback gets one
    // passage per hit.
    const int n = reportlines::collectPassages(doc, "DataSet", [&](const QString& p) { passages << p; });
    ASSERT_EQ(n, 2);
    ASSERT_EQ(passages.size(), 2);
    EXPECT_EQ(passages[0], QString(100, QChar(u'前')) + "DataSet" + QString(100, QChar(u'中')));
    EXPECT_EQ(passages[1], QString(100, QChar(u'中')) + "dataset" + QString(100, QChar(u'后')));
    // Both are marked green, each in its own capitalisation.
    const QString html = QString::fromUtf8(doc.toHtml());
    // collectPassages marks the document it is given, so doc's HTML changes as a side effect of
    // the call.
    EXPECT_EQ(count(html, "background:green"), 2);
    EXPECT_TRUE(html.contains(">dataset</span>"));
}

TEST(ReportLines, EveryHitCountsEvenCloseTogether) {
    // 2,000 hits, ten characters apart: each is counted and marked once, none is skipped.
    QString body;
    // Each repeat puts the keyword ten characters after the previous one, with a <b> element
    // splitting the text between them. Hits are therefore found across element boundaries, and no
    // hit is swallowed by the passage of the one before.
    for (int i = 0; i < 2000; ++i)
        body += "abcdefg<b>" + QString::number(i % 10) + "</b>" + "键值";
    const html::Document doc = html::Document::fromHtml("<html><body><p>" + body + "</p></body></html>");
    int passages = 0;
    // A passage is never longer than the two-character keyword plus passageReach on both sides.
    const int n = reportlines::collectPassages(doc, "键值", [&](const QString& p) {
        ++passages;
        EXPECT_LE(p.size(), 2 + 2 * reportlines::passageReach);
    });
    EXPECT_EQ(n, 2000);
    EXPECT_EQ(passages, 2000);
    EXPECT_EQ(count(QString::fromUtf8(doc.toHtml()), "background:green"), 2000);
    // Near the body's ends a passage is shorter, and a document without the word gives none.
    const html::Document edge = html::Document::fromHtml("<html><body><p>键值 x</p></body></html>");
    // With a hit at the very start of the body, the passage is only as long as the text there, "键值
    // x".
    QStringList one;
    EXPECT_EQ(reportlines::collectPassages(edge, "键值", [&](const QString& p) { one << p; }), 1);
    EXPECT_EQ(one, QStringList({"键值 x"}));
    EXPECT_EQ(reportlines::collectPassages(edge, "没有", {}), 0);
}

TEST(ReportCache, SixSavedRowsBesideTheLatest) {
    // The cache has reportcache::rows rows; latestRow keeps the last report and is never one of
    // the saved rows.
    QVector<Report> cache(reportcache::rows);
    cache[reportcache::latestRow] = Report{"latest", 1, reportcache::linesOf({"L"}), {}};
    QStringList entries;
    auto report = [](int i) {
        return Report{"k" + QString::number(i), i, reportcache::linesOf({"line " + QString::number(i)}), {}};
    };
    // Each of the six saves succeeds and takes the next saved row, from 0 to 5.
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(reportcache::save(entries, cache, report(i)));
    // The sixth has a row of its own: the latest report is untouched.
    EXPECT_EQ(cache[5].keyword, "k6");
    // Six saves leave the latest report as it was.
    EXPECT_EQ(cache[reportcache::latestRow].keyword, "latest");
    // A keyword already in the list, or no report at all, saves nothing.
    EXPECT_FALSE(reportcache::save(entries, cache, report(3)));
    // A default Report has no keyword and is refused.
    EXPECT_FALSE(reportcache::save(entries, cache, Report{}));
    EXPECT_EQ(entries.size(), 6);
    // The seventh drops the oldest; every entry still has its own report.
    EXPECT_TRUE(reportcache::save(entries, cache, report(7)));
    // The seventh save drops k1 and shifts everything up by one. Row i then holds entry i, so row
    // 0 is k2 with hits 2, and each row has hits i + 2.
    EXPECT_EQ(entries, QStringList({"k2", "k3", "k4", "k5", "k6", "k7"}));
    for (int i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(cache[i].keyword, entries[i]);
        EXPECT_EQ(cache[i].hits, i + 2);
        // linesOf puts one line before the given lines, so "line n" sits at index 1.
        EXPECT_EQ(cache[i].lines.value(1), "line " + QString::number(i + 2));
    }
    EXPECT_EQ(cache[reportcache::latestRow].keyword, "latest");
    // find trims the keyword, so " k4 " is found at index 2; a keyword not in the list gives -1.
    EXPECT_EQ(reportcache::find(entries, " k4 "), 2);
    EXPECT_EQ(reportcache::find(entries, "k1"), -1);
}

TEST(ReportCache, LongReportsStayWhole) {
    QStringList lines;
    // 9000 passages, to show that nothing is cut from a long report when it is saved.
    for (int i = 0; i < 9000; ++i)
        lines << reportlines::passage(QString::number(i));
    QVector<Report> cache(reportcache::rows);
    QStringList entries;
    ASSERT_TRUE(reportcache::save(entries, cache, Report{"big", 9000, reportcache::linesOf(lines), {}}));
    // linesOf adds one line before and an empty line after: 9000 lines become 9002, and passage i
    // sits at index i + 1, so passage 8999 is at index 9000.
    EXPECT_EQ(cache[0].lines.size(), 9002);
    EXPECT_EQ(cache[0].lines[9000], reportlines::passage("8999"));
    EXPECT_TRUE(cache[0].lines.last().isEmpty());
}

// Ordered by count the query sorts on readhow, and ordered by date on datehow then timehow, both
// descending. A quote in the name is doubled. The spacing differs between the two texts and is
// compared exactly.
TEST(HistoryLines, QueriesAndHeader) {
    EXPECT_EQ(historylines::query("sql", true),
              "select name,datehow,readhow from howsearch where name like  '%sql%' order by readhow desc");
    EXPECT_EQ(historylines::query("it's", false), "select name,datehow,readhow from howsearch   where name like  "
                                                  "'%it''s%' order by datehow desc,timehow desc");
    EXPECT_EQ(historylines::header(), "查询记录              次数 最后查询时间");
}

TEST(HistoryLines, PaddingAndCutInBytesOfTheChineseCodePage) {
    const QString date = "2026-12-13";
    // Each case gives the name, the stored count, the order and the line expected.
    const struct {
        QString name;
        const char* readhow;
        bool byDate;
        QString line;
    } cases[] = {
        {"sql", "5", false, "sql" + QString(19, ' ') + "0005   " + date},
        {"sql", "0", false, "sql" + QString(19, ' ') + "0001   " + date},
        {"sql", "", true, "sql" + QString(19, ' ') + "0001   " + date},
        {"sql", "12345", false, "sql" + QString(19, ' ') + "12345   " + date},
        // Ten Chinese characters are 20 bytes: padded to 22.
        {QString(10, QChar(u'汉')), "3", false, QString(10, QChar(u'汉')) + "  0003   " + date},
        // Eleven (22 bytes) and twelve (24 bytes) are cut to nine (18 bytes).
        {QString(11, QChar(u'汉')), "3", false, QString(9, QChar(u'汉')) + "   0003   " + date},
        {QString(12, QChar(u'汉')), "3", true, QString(9, QChar(u'汉')) + "   0003    " + date},
        // Mixed: 21 characters are taken, then cut to at most 18 bytes.
        {"a" + QString(12, QChar(u'汉')), "7", false, "a" + QString(8, QChar(u'汉')) + "   0007   " + date},
        {QString(25, 'x'), "2", false, QString(18, 'x') + "   0002   " + date},
    };
    // Every line is the name padded with spaces to 22 GBK bytes, then a four-digit count, spaces
    // and the date. A count of 5 shows as 0005; a count of 0 or an empty count shows as 0001; a
    // five-digit count is kept whole. A name longer than 22 bytes is cut to at most 18 bytes, and
    // when such a cut name is listed by date, four spaces come before the date instead of three.
    for (const auto& c : cases)
        EXPECT_EQ(historylines::line(c.name, date, c.readhow, c.byDate), c.line) << c.name.toStdString();
    // In GBK the ASCII letters take one byte each and the Chinese character two: 1 + 2 + 1 = 4.
    EXPECT_EQ(historylines::gbkWidth("a汉b"), 4);
}
