// The store's layout is a file format: the reader, the installer and the compiler find every part
// by these names, and stores already on users' disks hold them.
#include "store/layout.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace layout = store::layout;

namespace {

// Converts for EXPECT_EQ, so that failures print readable text and the result compares directly
// with the char literals of the tables.
std::string s(const QString& text) {
    return text.toStdString();
}

// Each part is joined onto the root "E:" by programPath, and the result must match the path that
// stores already installed hold, with backslashes between segments.
TEST(StoreLayout, PartsLieWhereInstalledStoresHaveThem) {
    const struct {
        const QString& part;
        const char* path;
    } cases[] = {
        {layout::contentFolder, "E:\\orvane"},
        {layout::mainDatabaseFolder, "E:\\orvane\\9800990069"},
        {layout::mainDatabase, "E:\\orvane\\9800990069\\ovjs.mdb"},
        {layout::searchFolder, "E:\\orvane\\5678909090"},
        {layout::favouritesDatabase, "E:\\orvane\\5678909090\\109089090991.htm"},
        {layout::letterIndexFolder, "E:\\orvane\\5656666666"},
        {layout::otherIndexDatabase, "E:\\orvane\\1999989987\\23567891235.htm"},
        {layout::historyDatabase, "E:\\orvane\\6809854763\\slinkmore.htm"},
        {layout::categoryDatabase, "E:\\orvane\\7573241925\\ovjs.mdb"},
        {layout::personalFolder, "E:\\个人资源管理"},
        {layout::personalDatabase, "E:\\个人资源管理\\per.mdb"},
        {layout::welcomePicture, "E:\\orvane\\1999282828\\001.jpg"},
        {layout::blankPicture, "E:\\orvane\\1999282828\\0000001.jpg"},
        {layout::homeDocument, "E:\\9098787891\\main.htm"},
        {layout::reportPage, "E:\\orvane\\5617890123\\453673655535.htm"},
        {layout::optionFlagFile, "E:\\orvane\\1997258251\\779809876576.htm"},
        {layout::sourceCodeFolder, "E:\\orvane\\4629056127"},
        {layout::videoFolder, "E:\\orvane\\1367490231"},
        {layout::searchBoxHistoryFile, "E:\\orvane\\coolsys.ini"},
        {layout::bookmarkFile, "E:\\orvane\\5617890123\\890187871251.ini"},
        {layout::sourceCodePage, "E:\\orvane\\5617890123\\100378901021.htm"},
        {layout::letterIndexDatabase('S'), "E:\\orvane\\5656666666\\S.mdb"},
        {layout::searchDatabase("jszx"), "E:\\orvane\\5678909090\\109089090981.htm"},
        {layout::searchDatabase("spzx"), "E:\\orvane\\5678909090\\109089090985.htm"},
        {layout::searchDatabase("jmzx"), "E:\\orvane\\5678909090\\109089090986.htm"},
    };
    // A failing case is named by the part itself, streamed after the comparison.
    for (const auto& c : cases)
        EXPECT_EQ(s(layout::programPath("E:", c.part)), c.path) << s(c.part);
    // Below an empty root, the form the reader appends to its roots.
    EXPECT_EQ(s(layout::programPath({}, layout::homeDocument)), "\\9098787891\\main.htm");
    // programForm gives the part with backslashes and with no root or leading separator, as in
    // "orvane\9800990069\ovjs.mdb".
    EXPECT_EQ(s(layout::programForm(layout::mainDatabase)), "orvane\\9800990069\\ovjs.mdb");
    // belowContentFolder drops the content folder and its separator, leaving only "1367490231" for
    // the video folder.
    EXPECT_EQ(s(layout::belowContentFolder(layout::videoFolder)), "1367490231");
    // A table name outside the three search tables yields an empty path rather than a guessed one.
    EXPECT_TRUE(layout::searchDatabase("study").isEmpty());
    // Documents may not take a folder of the reader's own files.
    for (const auto& c : cases) {
        // Parts are written with '/' between segments; any part whose second segment is a
        // ten-digit folder below the content folder must appear in reservedFolders.
        const QStringList segments = c.part.split('/');
        if (segments.size() > 1 && segments[0] == layout::contentFolder &&
            QRegularExpression("^\\d{10}$").match(segments[1]).hasMatch())
            EXPECT_TRUE(layout::reservedFolders().contains(segments[1])) << s(c.part);
    }
}

// centreOfNumber returns null for numbers in no centre; the table then reads as "" and routed as
// false.
TEST(StoreLayout, NumbersFindTheirCentreAndDocument) {
    const struct {
        const char* number;
        const char* table; // "" for none
        bool routed;
        const char* document;
    } cases[] = {
        {"1012101110011001", "jszx", true, "1012101110011001.htm"},
        {"2201211100", "jmzx", true, "2201211100.jpg"},
        {"10121611", "spzx", true, "10121611.htm"},
        {"20510111", "study", true, "20510111.htm"},
        {"20610111", "works", true, "20610111.htm"},
        {"10127111", "ymzx", false, "10127111.htm"},
        {"10128111", "gjzx", false, "10128111.htm"},
        {"9999991100", "", false, "9999991100.htm"},
        {"10121", "", false, "10121.htm"},
        {"", "", false, ".htm"},
    };
    for (const auto& c : cases) {
        const layout::Centre* centre = layout::centreOfNumber(c.number);
        EXPECT_EQ(centre ? s(centre->table) : std::string(), c.table) << c.number;
        EXPECT_EQ(centre && centre->routed, c.routed) << c.number;
        // The file name is the number with an extension: ".jpg" for the jmzx case and ".htm" for
        // every other case here, including the empty number, which gives ".htm".
        EXPECT_EQ(s(layout::documentFileName(c.number)), c.document) << c.number;
        // isLessonEntry holds in these cases exactly where the centre's table is spzx.
        EXPECT_EQ(layout::isLessonEntry(c.number), std::string(c.table) == "spzx") << c.number;
    }
    // A lesson entry's file is the number with ".exe".
    EXPECT_EQ(s(layout::lessonFileName("10121611")), "10121611.exe");
}

} // namespace
