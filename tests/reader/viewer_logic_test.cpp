/*
 * Unit tests of the viewer's pure helpers, each called directly on local variables with no window.
 * ReadingHistory steps a cursor back and forward through recorded columns, and records visits into
 * a two-row code array. BookmarkFile turns a bookmark into three lines and back. Toolbar cycles
 * the search colours, and AutoScroll picks the clipboard probe line and shortens the ticker.
 * Cursor 0 means no step is under way, and the history position counts the columns in use.
 */
#include "reader/autoscroll.h"
#include "reader/bookmarkfile.h"
#include "reader/readinghistory.h"
#include "reader/toolbar.h"

#include <gtest/gtest.h>

using namespace reader;

TEST(ReadingHistory, BackAndForwardMoveTheCursor) {
    // Cursor 0 is taken as no stepping yet, so the first back lands one column below the position,
    // 5 - 1 = 4.
    qint16 cursor = 0;
    // Position 5: the first back goes to column 4, the next to 3, forward returns to 4.
    EXPECT_EQ(ReadingHistory::back(cursor, 5), 4);
    EXPECT_EQ(cursor, 4);
    EXPECT_EQ(ReadingHistory::back(cursor, 5), 3);
    EXPECT_EQ(ReadingHistory::forward(cursor, 5), 4);
    // Forward may land on the position itself, the newest entry; only a step past it returns
    // nothing.
    EXPECT_EQ(ReadingHistory::forward(cursor, 5), 5);
    // At the newest entry forward stops.
    EXPECT_EQ(ReadingHistory::forward(cursor, 5), std::nullopt);
    // A refused step leaves the cursor where it was.
    EXPECT_EQ(cursor, 5);
}

TEST(ReadingHistory, NothingToStepTo) {
    qint16 cursor = 0;
    // With cursor 0, forward has nowhere to go. Back needs at least two entries, so positions 1
    // and 0 both refuse it.
    EXPECT_EQ(ReadingHistory::forward(cursor, 5), std::nullopt) << "forward before any back";
    EXPECT_EQ(ReadingHistory::back(cursor, 1), std::nullopt) << "one entry only";
    EXPECT_EQ(ReadingHistory::back(cursor, 0), std::nullopt);
    EXPECT_EQ(cursor, 0);
    // From column 1 the cursor reaches column 0 (empty until the history scrolls), then starts
    // again below the newest entry.
    cursor = 1;
    // Worked trace: cursor 1 steps down to column 0, and the next back starts over at the position
    // minus one, 5 - 1 = 4.
    EXPECT_EQ(ReadingHistory::back(cursor, 5), 0);
    EXPECT_EQ(ReadingHistory::back(cursor, 5), 4);
}

// Pages that link to each other: a new page opened after "后退" follows the page the user came from,
// and "后退" returns there.
TEST(ReadingHistory, ANewPageAfterBackFollowsThePageLeft) {
    // Row 0 holds the codes the lambdas read back; visit is given the page name for both rows.
    QString codes[2][31];
    qint16 position = 0, cursor = 0;
    const auto open = [&](const char* page) { ReadingHistory::visit(codes, position, cursor, page, page); };
    const auto back = [&] {
        const auto column = ReadingHistory::back(cursor, position);
        return column ? codes[0][*column] : QString("-");
    };
    const auto forward = [&] {
        const auto column = ReadingHistory::forward(cursor, position);
        return column ? codes[0][*column] : QString("-");
    };
    open("namespace");
    open("GridView");
    open("CompositeDataBoundControl");
    EXPECT_EQ(back(), "GridView");
    // Opened while the cursor is on GridView in column 2, SqlDataSource takes column 3 in place of
    // CompositeDataBoundControl, so the position stays 3.
    open("SqlDataSource");
    EXPECT_EQ(back(), "GridView");
    EXPECT_EQ(back(), "namespace");
    EXPECT_EQ(forward(), "GridView");
    EXPECT_EQ(forward(), "SqlDataSource");
    EXPECT_EQ(forward(), "-");
    // Back and forward to the newest page, then a new one: nothing is dropped.
    open("DataTable");
    EXPECT_EQ(back(), "SqlDataSource");
    EXPECT_EQ(back(), "GridView");
    EXPECT_EQ(back(), "namespace");
    // Four columns are in use: namespace, GridView, SqlDataSource and DataTable.
    EXPECT_EQ(position, 4);
}

TEST(BookmarkFile, ThirdLineSplitsByLength) {
    // A 12-digit parent number and a 16-digit node number are written together as the third line,
    // 28 digits.
    const BookmarkFile::Bookmark b{"1", 2, "205101111001", "2051011110011002"};
    const QStringList lines = BookmarkFile::lines(b);
    EXPECT_EQ(lines, QStringList({"1", "2", "2051011110012051011110011002"}));
    // parse tells the two numbers apart by the length of the third line alone.
    const auto back = BookmarkFile::parse(lines);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->group, "1");
    EXPECT_EQ(back->moduleIndex, 2);
    EXPECT_EQ(back->parentNumber, "205101111001");
    EXPECT_EQ(back->nodeNumber, "2051011110011002");
    // Level-1 parent (8 digits) and its child (12 digits).
    EXPECT_EQ(BookmarkFile::splitNumbers("20510111205101111001"),
              std::make_pair(QString("20510111"), QString("205101111001")));
}

TEST(BookmarkFile, LinesThatMakeNoBookmark) {
    // None of these parses: no lines, no third line, group 3, module index 8 or a letter, a
    // four-digit number, or a character among the numbers that is no digit.
    const QStringList bad[] = {
        {},
        {"1", "0"},
        {"3", "0", "20510111205101111001"},
        {"1", "8", "20510111205101111001"},
        {"1", "x", "20510111205101111001"},
        {"1", "0", "1234"},
        {"1", "0", "2051011120510111100'"},
    };
    for (const QStringList& lines : bad)
        EXPECT_FALSE(BookmarkFile::parse(lines)) << lines.join('|').toStdString();
}

TEST(ToolbarSearch, FifteenColoursRoundAndRound) {
    // Fifteen tags, the last five of them all lime.
    const char* expected[] = {"green", "blue", "Yellow", "Magenta", "Cyan", "lightskyblue", "coral", "plum",
                              "peru",  "Gray", "lime",   "lime",    "lime", "lime",         "lime"};
    int index = 0;
    for (int search = 1; search <= 16; ++search) {
        index = Toolbar::nextColourIndex(index);
        // The 16th search wraps: (16 - 1) % 15 = 0 expects green again, as nextColourIndex returns
        // 1 after 15.
        const QString colour = expected[(search - 1) % 15];
        EXPECT_EQ(Toolbar::colourTag(index), "<span style='background:" + colour + "'>") << search;
    }
    EXPECT_EQ(index, 1) << "the 16th search is green again";
}

TEST(ClipboardGuard, ProbeLine) {
    // Text with no line break gives no probe. Otherwise the probe is the first non-empty piece
    // before the last one, or an empty string when all those pieces are empty.
    struct Case {
        QString text;
        std::optional<QString> probe;
    } cases[] = {
        {"one line", std::nullopt},
        {"first\r\nsecond", QString("first")},
        {"first\nsecond", QString("first")},
        {"\r\n\r\nthird\r\nlast", QString("third")},
        {"only last counts not\r\n", QString("only last counts not")},
        {"\r\n\r\nlast", QString()}, // every piece but the last is empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoScroll::probeLine(c.text), c.probe) << c.text.toStdString();
}

TEST(Ticker, LosesThreeCharactersUntilSixOrFewerRemain) {
    // Seven characters lose three and the ticker keeps running. The four left are six or fewer, so
    // the next step clears them and switches the ticker off.
    QString text = "1234567";
    bool on = true;
    AutoScroll::tickerStep(text, on);
    EXPECT_EQ(text, "4567");
    EXPECT_TRUE(on);
    AutoScroll::tickerStep(text, on);
    EXPECT_EQ(text, "");
    EXPECT_FALSE(on);
    text = "12345678";
    // Eight characters would lose three if the ticker were on, so unchanged text shows the off
    // state is honoured.
    AutoScroll::tickerStep(text, on);
    EXPECT_EQ(text, "12345678") << "a ticker that is off does not run";
}
