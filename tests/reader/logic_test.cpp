/*
 * Google Test checks of the reader's pure functions: tab hit-testing on slanted borders,
 * module-group pictures and captions, option-line parsing, whole-number reading, search-history
 * encoding, and the roots of Program's data paths. Only the Program test touches shared state,
 * through the Program singleton.
 */
#include "platform/gbk.h"
#include "reader/modulegroups.h"
#include "reader/program.h"
#include "reader/settingsfiles.h"

#include <gtest/gtest.h>

using namespace reader;

// A tab border is slanted: how far it sits from the x value depends on y, so the same x can hit a
// different tab at the top (y 0) than at y 975.
TEST(TabStrip, SlantedBordersPickTheTab) {
    struct Case {
        double x, y;
        int tab;
    } cases[] = {
        {100, 975, 1}, {600, 975, 2},  {1500, 975, 3}, {2000, 975, 0},
        {200, 975, 0}, {1000, 975, 0}, // exactly on a border: no tab
        {700, 0, 1},                   // d = 975 / 1.72993 = 563.6, so 700 < d + 200
        {800, 0, 2},   {1500, 0, 2},   {1600, 0, 3},   {2470, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modules::tabAt(c.x, c.y), c.tab) << c.x << "," << c.y;
    // rightOfTabs is tested on its own: x 2000 at y 975 counts as right of the tabs, 1800 does
    // not.
    EXPECT_TRUE(modules::rightOfTabs(2000, 975));
    EXPECT_FALSE(modules::rightOfTabs(1800, 975));
}

TEST(ModuleGroups, PicturesAndCaptionsByGroup) {
    EXPECT_EQ(modules::barPicture("1"), 802);
    EXPECT_EQ(modules::barPicture("0"), 801);
    EXPECT_EQ(modules::barPicture("2"), 803);
    // Tile pictures are numbered from tileBase of the group; for group "0", entry 4 is 924.
    EXPECT_EQ(modules::tileBase("0") + 4, 924);
    EXPECT_EQ(modules::entryCaption("1", 2), "编程驿站");
    EXPECT_EQ(modules::entryCaption("0", 6), "界面中心");
    EXPECT_EQ(modules::entryCaption("2", 7), "百宝箱");
    EXPECT_TRUE(modules::tooltip(3).isEmpty());
}

TEST(SettingsFiles, OptionLinesAndTheirDefaults) {
    struct Case {
        QString line, range, location, fields;
    } cases[] = {
        {"1", "a", "n", "a"}, {"0", "s", "v", "m"}, {"2", "s", "n", "a"}, {"", "s", "n", "a"}, {"x", "s", "n", "a"},
    };
    // Only "1" and "0" change anything; any other line, whether "2", empty or "x", gives the
    // defaults s, n and a.
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsFiles::applyRange(c.line), c.range) << c.line.toStdString();
        EXPECT_EQ(SettingsFiles::applyLocation(c.line), c.location) << c.line.toStdString();
        EXPECT_EQ(SettingsFiles::applyFields(c.line), c.fields) << c.line.toStdString();
    }
}

TEST(SettingsFiles, FirstNumberReadsOneWholeNumber) {
    EXPECT_EQ(SettingsFiles::firstNumber("5\r\n"), 5);
    // Leading spaces are skipped and reading stops at the first comma, so the 7 and the second
    // line's 9 are ignored.
    EXPECT_EQ(SettingsFiles::firstNumber("  2 ,7\r\n9"), 2);
    EXPECT_EQ(SettingsFiles::firstNumber("0"), 0);
    // Each of these must give no number: empty text, letters, a decimal, trailing junk, control
    // bytes, or a number that is not on the first line.
    for (const char* junk : {"", "x", "1.5", "2x", "\x01\x02", "\r\n3"})
        EXPECT_FALSE(SettingsFiles::firstNumber(junk)) << junk;
}

TEST(SettingsFiles, SearchHistoryBytesSkipEmptyItems) {
    EXPECT_EQ(SettingsFiles::historyBytes({"sql", "", "group"}), QByteArray("\r\nsql\r\ngroup\r\n"));
    // The output always begins with CRLF and each non-empty item is followed by its own CRLF, so
    // an empty list gives just CRLF; text is GBK-encoded.
    EXPECT_EQ(SettingsFiles::historyBytes({}), QByteArray("\r\n"));
    EXPECT_EQ(SettingsFiles::historyBytes({"数据库"}), "\r\n" + platform::gbk::encode("数据库") + "\r\n");
}

TEST(Program, RootsFromTheApplicationFolder) {
    Program& p = Program::instance();
    // A trailing backslash is dropped, so "E:\" yields "E:" as both roots. Because Program is a
    // singleton, these settings stay in effect for any later test in the process.
    p.setRoots("E:\\");
    EXPECT_EQ(p.dataRoot, "E:");
    EXPECT_EQ(p.documentRoot, "E:");
    EXPECT_TRUE(p.mainConnectionString().startsWith(
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source= E:\\orvane\\9800990069\\ovjs.mdb;Persist Security Info=false;"));
    // A root without a trailing backslash is kept whole, spaces included, and the table reference
    // wraps the database path in brackets before ".jszx".
    p.setRoots("C:\\Program Files\\dxlr");
    EXPECT_EQ(p.dataRoot, "C:\\Program Files\\dxlr");
    EXPECT_TRUE(p.mainTableReference("jszx").startsWith(
        "[;database=C:\\Program Files\\dxlr\\orvane\\9800990069\\ovjs.mdb;pwd="));
    EXPECT_TRUE(p.mainTableReference("jszx").endsWith("].jszx"));
}
