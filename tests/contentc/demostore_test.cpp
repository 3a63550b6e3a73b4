// The bundled demo content, compiled once and read back the way the reader reads it.
#include "contentc/compiler.h"
#include "html/sourcecode.h"
#include "jet/error.h"
#include "platform/gbk.h"
#include "store/layout.h"
#include "storehelpers.h"
#include "support/tempdir.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

using namespace storetest;
namespace layout = store::layout;

namespace {

// Fixture that compiles the demo content folder into one temporary directory for the whole suite;
// every test then reads the same output through static helpers and never writes to it.
class DemoStore : public ::testing::Test {
protected:
    // Runs once before the first test, so every path the tests build points into output that
    // already exists.
    static void SetUpTestSuite() {
        dir_ = std::make_unique<testsupport::TempDir>();
        content::Compiler::compileFolder(QStringLiteral(DEX_CONTENT_DIR), dir_->path(), jet::Passwords::defaults());
    }
    // Releases the shared folder object after the last test of the suite.
    static void TearDownTestSuite() { dir_.reset(); }

    static QString path(const QString& relative) { return dir_->file(relative); }
    static QString mainDb() { return path(layout::mainDatabase); }
    // Reads every row of one table in the main database, opened with the main password.
    static QList<QMap<QString, QString>> centre(const QString& table) {
        return rows(mainDb(), jet::Passwords::defaults().main, "select * from " + table);
    }

    // Static so that all tests share one compilation; it is set in SetUpTestSuite and reset in
    // TearDownTestSuite.
    static std::unique_ptr<testsupport::TempDir> dir_;
};
std::unique_ptr<testsupport::TempDir> DemoStore::dir_;

// GB18030's four-byte form: a lead byte followed by a digit. GBK text never has it.
bool hasFourByteSequence(const QByteArray& bytes) {
    // Walks the bytes in pairs: a byte below 0x81 stands alone, while a byte at 0x81 or above
    // starts a two-byte character unless the next byte is an ASCII digit. For example, 0x81 0x30
    // returns true, and 0xB0 0xA1 is skipped as one pair; a lead byte that is the last byte is
    // never examined.
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x81)
            continue;
        const auto next = static_cast<unsigned char>(bytes[i + 1]);
        if (next >= 0x30 && next <= 0x39)
            return true;
        // Steps over the trail byte so that a trail byte of 0x81 or above is not read as the next
        // lead byte.
        ++i;
    }
    return false;
}

} // namespace

TEST_F(DemoStore, EveryDatabaseOpensWithItsPasswordAndHoldsItsTables) {
    // The comparison is on an ordered list, so the column order must match as well as the names.
    const QStringList centreColumns = {"xxbh", "name", "link", "mark", "eee", "jbnr", "jbmc", "bz", "bb", "nycd", "cc"};
    for (const layout::Centre& c : layout::centres())
        EXPECT_EQ(columns(mainDb(), pw.main, c.table), centreColumns) << c.table.toStdString();

    const QStringList searchTables = {"jszx", "slzx", "xmzx", "fazx", "spzx", "jmzx"};
    // Search table i is stored in the numbered file i+1, so jszx goes with the file ending in
    // 1.htm; that file is opened as a database despite its extension.
    for (int i = 0; i < searchTables.size(); ++i) {
        const QString file = path(QString("orvane/5678909090/10908909098%1.htm").arg(i + 1));
        const QStringList cols = columns(file, pw.main, searchTables[i]);
        for (const char* col : {"name", "xxbh", "mark"})
            EXPECT_TRUE(cols.contains(col)) << file.toStdString() << " " << col;
        // The search copy holds exactly the centre's entries with documents.
        const auto documents =
            rows(mainDb(), pw.main, "select xxbh from " + searchTables[i] + " where eee is not null order by xxbh");
        // Both queries sort by xxbh, so the lists can be compared element by element.
        const auto copies = rows(file, pw.main, "select xxbh from " + searchTables[i] + " order by xxbh");
        EXPECT_EQ(copies, documents) << searchTables[i].toStdString();
        EXPECT_FALSE(copies.isEmpty());
    }

    EXPECT_EQ(columns(path(layout::favouritesDatabase), pw.main, "cellection"),
              QStringList({"cellname", "name", "xxbh"}));
    // The favourites database is shipped with its table but no rows.
    EXPECT_TRUE(rows(path(layout::favouritesDatabase), pw.main, "select * from cellection").isEmpty());
    // The history file opens with the index password, and the category and personal files with the
    // personal one; the refusal test below depends on these pairings.
    EXPECT_EQ(columns(path(layout::historyDatabase), pw.index, "howsearch"),
              QStringList({"name", "datehow", "timehow", "readhow"}));
    EXPECT_EQ(columns(path(layout::categoryDatabase), pw.personal, "fzcd"), QStringList({"numall", "type"}));
    EXPECT_EQ(columns(path(layout::personalDatabase), pw.personal, "percode"),
              QStringList({"name", "xxbh", "mark", "jblb", "bz"}));
}

TEST_F(DemoStore, WrongPasswordsAreRefused) {
    // Each call opens a file with another file's password and must throw jet::Error instead of
    // returning rows.
    EXPECT_THROW(rows(mainDb(), pw.index, "select * from jszx"), jet::Error);
    EXPECT_THROW(rows(path(layout::letterIndexDatabase('A')), pw.main, "select * from suoyin"), jet::Error);
    EXPECT_THROW(rows(path(layout::personalDatabase), pw.main, "select * from percode"), jet::Error);
}

TEST_F(DemoStore, NumbersFollowTheCodeScheme) {
    for (const layout::Centre& c : layout::centres()) {
        const auto entries = centre(c.table);
        ASSERT_FALSE(entries.isEmpty()) << c.table.toStdString();
        QSet<QString> seen;
        QString previous;
        int maxLength = 0;
        for (const auto& row : entries) {
            const QString xxbh = row["xxbh"];
            SCOPED_TRACE(xxbh.toStdString());
            EXPECT_TRUE(xxbh.startsWith(c.prefix));
            // Numbers grow in four-character levels: 8 is the top level, 12 a child, and so on up
            // to 32.
            EXPECT_TRUE(xxbh.size() >= 8 && xxbh.size() <= 32 && xxbh.size() % 4 == 0);
            // previous starts empty, so the first number always passes; later numbers are compared
            // as strings.
            EXPECT_GT(xxbh, previous) << "rows are stored in ascending number order";
            if (xxbh.size() > 8) {
                // Removing the last four characters gives the parent, so a 12-character number
                // needs its own first 8 characters to have been seen earlier in the table.
                EXPECT_TRUE(seen.contains(xxbh.left(xxbh.size() - 4))) << "parent stored before the child";
            }
            seen.insert(xxbh);
            previous = xxbh;
            maxLength = qMax(maxLength, int(xxbh.size()));
            // A document entry has a ten-digit folder and is searchable; structure is neither.
            if (row["eee"].isNull()) {
                EXPECT_TRUE(row["link"].isEmpty());
            } else {
                EXPECT_EQ(row["link"].size(), 10);
                EXPECT_FALSE(layout::reservedFolders().contains(row["link"]));
                EXPECT_FALSE(row["mark"].isEmpty());
            }
        }
        // Three levels means at least one number reaches 16 characters (8, 12, 16).
        EXPECT_GE(maxLength, 16) << c.table.toStdString() << " has three levels or more";
    }
    QStringList modules;
    for (const auto& row : rows(mainDb(), pw.main, "select xxbh from study where len(xxbh)=8 order by xxbh"))
        modules.append(row["xxbh"]);
    EXPECT_EQ(modules,
              QStringList({"20510111", "20510112", "20510113", "20510114", "20510115", "20510116", "20510117"}));
    // value(0) returns an empty map when no row matches, so a missing entry fails the comparison
    // without any out-of-range access.
    EXPECT_EQ(rows(mainDb(), pw.main, "select name from works where xxbh='20610111'").value(0)["name"],
              QStringLiteral("实践训练"));
}

TEST_F(DemoStore, EnoughDocumentsInEveryCentreAndModule) {
    const QList<std::pair<QString, QString>> parts = {
        {"jszx", "101210"}, {"slzx", "101221"},    {"xmzx", "101231"},    {"fazx", "101251"},
        {"jmzx", "220121"}, {"study", "20510111"}, {"study", "20510115"}, {"works", "20610111"}};
    for (const auto& [table, prefix] : parts) {
        const auto documents =
            rows(mainDb(), pw.main, "select xxbh from " + table + " where len(link)>4 and xxbh like '" + prefix + "%'");
        EXPECT_GE(documents.size(), 8) << table.toStdString() << " " << prefix.toStdString();
    }
    for (const QString& table : QStringList{"spzx", "ymzx", "gjzx"})
        EXPECT_GE(rows(mainDb(), pw.main, "select xxbh from " + table + " where eee is not null").size(), 3);
    for (const QString& module : QStringList{"20510112", "20510113", "20510114", "20510116", "20510117"})
        EXPECT_GE(
            rows(mainDb(), pw.main, "select xxbh from study where len(link)>4 and xxbh like '" + module + "%'").size(),
            1)
            << module.toStdString();
}

TEST_F(DemoStore, EveryEntryWithALinkHasItsDocument) {
    int documents = 0;
    for (const layout::Centre& c : layout::centres()) {
        for (const auto& row : centre(c.table)) {
            // Entries with a link of four characters or fewer are skipped, so only entries with a
            // document are counted.
            if (row["link"].size() <= 4)
                continue;
            const QString xxbh = row["xxbh"];
            SCOPED_TRACE(xxbh.toStdString());
            const QString folder = path("orvane/" + row["link"] + "/");
            ++documents;
            // Entries in jmzx are pictures named NUMBER.jpg and must decode at a width of at least
            // 200 pixels.
            if (c.table == QLatin1String("jmzx")) {
                const QImage picture(folder + xxbh + ".jpg");
                EXPECT_FALSE(picture.isNull());
                EXPECT_GE(picture.width(), 200);
                continue;
            }
            // The video centre starts NUMBER.exe, which the demo does not ship; its description is there.
            const QByteArray bytes = testsupport::readFile(folder + xxbh + ".htm");
            // ASSERT ends this test on an empty file, so the checks that follow never run on
            // missing text.
            ASSERT_FALSE(bytes.isEmpty());
            const QString text = platform::gbk::decode(bytes);
            EXPECT_TRUE(text.contains("charset=gb2312"));
            // The heading may hold the name either HTML-escaped or raw.
            EXPECT_TRUE(text.contains("<h1>" + row["name"].toHtmlEscaped() + "</h1>") ||
                        text.contains("<h1>" + row["name"] + "</h1>"));
            EXPECT_FALSE(hasFourByteSequence(bytes)) << "only GBK characters, none that need GB18030";
            // What the reader's source view collects matches the cc column.
            const html::SourceCode code = html::readSourceCode(folder + xxbh + ".htm");
            // The source view must find code exactly when the cc column is non-empty, with no case
            // where only one of the two is present.
            EXPECT_EQ(code.found, !row["cc"].isEmpty());
            if (!row["nycd"].isEmpty()) {
                // nycd names a subfolder of the source-code folder that must contain at least one
                // file.
                EXPECT_FALSE(storetest::filesBelow(path(layout::sourceCodeFolder + "/" + row["nycd"])).isEmpty());
            }
        }
    }
    // The total covers every centre, picture entries included.
    EXPECT_GE(documents, 80);
}

TEST_F(DemoStore, ColumnsAreFilledWhereTheContentHasThem) {
    QList<QMap<QString, QString>> all;
    for (const QString& table : QStringList{"jszx", "study", "spzx"})
        all += rows(mainDb(), pw.main, "select jbmc, jbnr, bb, nycd, cc from " + table);
    int explained = 0, videos = 0, folders = 0, code = 0;
    for (const auto& row : all) {
        // Each condition adds 1 when true and 0 when false.
        explained += !row["jbmc"].isEmpty() && !row["jbnr"].isEmpty();
        videos += !row["bb"].isEmpty();
        folders += !row["nycd"].isEmpty();
        code += !row["cc"].isEmpty();
    }
    EXPECT_GE(explained, 20);
    EXPECT_GE(videos, 4);
    EXPECT_GE(folders, 2);
    EXPECT_GE(code, 20);
}

TEST_F(DemoStore, IndexTermsAreSplitByFirstLetter) {
    int total = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        for (const auto& row :
             rows(path(layout::letterIndexDatabase(QLatin1Char(letter))), pw.index, "select sy from suoyin")) {
            // The first character, uppercased, must be the letter of its database, so terms of
            // either case share one file.
            EXPECT_EQ(row["sy"].front().toUpper(), QLatin1Char(letter)) << row["sy"].toStdString();
            ++total;
        }
    }
    const auto others = rows(path(layout::otherIndexDatabase), pw.index, "select sy from suoyin");
    for (const auto& row : others)
        EXPECT_FALSE(row["sy"].front().toUpper() >= 'A' && row["sy"].front().toUpper() <= 'Z');
    total += others.size();
    EXPECT_GE(total, 300);
    // The reader's suggestion query: prefix, either case, double-quoted pattern.
    const auto suggestions =
        rows(path(layout::letterIndexDatabase('S')), pw.index, "select top 500 * from suoyin where sy like \"sql%\"");
    EXPECT_FALSE(suggestions.isEmpty());
    for (const auto& row : suggestions)
        EXPECT_TRUE(row["sy"].startsWith("sql", Qt::CaseInsensitive));
    // A prefix of non-Latin characters must also return rows from the other-index file.
    EXPECT_FALSE(rows(path(layout::otherIndexDatabase), pw.index,
                      QStringLiteral("select top 500 * from suoyin where sy like \"数据%\""))
                     .isEmpty());
}

TEST_F(DemoStore, PersonalCodeAndCategoriesBelongTogether) {
    // numall values are either 2 or 6 characters long; only the 6-character ones are collected as
    // subcategories.
    const auto categories = rows(path(layout::categoryDatabase), pw.personal, "select * from fzcd order by numall");
    const auto records = rows(path(layout::personalDatabase), pw.personal, "select * from percode");
    ASSERT_GE(categories.size(), 4);
    ASSERT_GE(records.size(), 3);
    QSet<QString> subCategories;
    for (const auto& c : categories) {
        EXPECT_TRUE(c["numall"].size() == 2 || c["numall"].size() == 6);
        if (c["numall"].size() == 6)
            subCategories.insert(c["numall"]);
    }
    for (const auto& r : records) {
        SCOPED_TRACE(r["xxbh"].toStdString());
        // The first six characters of a record's xxbh must name a subcategory, never a top-level
        // category.
        EXPECT_TRUE(subCategories.contains(r["xxbh"].left(6)));
        // bz holds a file name relative to the personal folder.
        EXPECT_TRUE(QFile::exists(path(layout::personalFolder + "/" + r["bz"])));
        EXPECT_TRUE(r["jblb"] == "1" || r["jblb"] == "0");
        EXPECT_TRUE(r["mark"].endsWith(' '));
    }
}

TEST_F(DemoStore, FixedFilesArePresent) {
    for (const QString& picture : {layout::welcomePicture, layout::blankPicture})
        EXPECT_FALSE(QImage(path(picture)).isNull()) << picture.toStdString();
    const QString report = platform::gbk::decode(testsupport::readFile(path(layout::reportPage)));
    // The report page must contain the marker exactly once.
    EXPECT_EQ(report.count(layout::reportMarker), 1);
    EXPECT_TRUE(platform::gbk::decode(testsupport::readFile(path(layout::homeDocument))).contains("charset=gb2312"));
    // The flag file holds exactly the byte string 0 followed by CR LF, so a file that ends in LF
    // alone fails.
    EXPECT_EQ(testsupport::readFile(path(layout::optionFlagFile)), QByteArray("0\r\n"));
}
