/*
 * Checks the pure helpers behind favourites and notes without opening a window. notecoding builds
 * a note's stored bz value from its text, its record number and a two-digit length of that number.
 * It reads a value back only when the value fits its own row, moves line breaks between editor and
 * storage form, and judges a note's length. usersql maps a record number to its centre table and
 * builds the SQL texts the reader sends. Every expectation is an exact string, so spacing inside
 * the SQL counts too.
 */
#include "reader/notecoding.h"
#include "reader/usersql.h"

#include <gtest/gtest.h>

using namespace reader;

namespace {
// Converting to std::string lets EXPECT_EQ compare with char literals and print a failing value as
// UTF-8 text.
std::string s(const QString& text) {
    return text.toStdString();
}
} // namespace

TEST(NoteCoding, EncodesTextNumberAndTwoDigitLength) {
    // The suffix counts the number, not the text: "1012103500" has ten digits, so the value is
    // "abcdefghi" + "1012103500" + "10". The twelve-digit number on the next line ends in "12"
    // whatever the text's length.
    EXPECT_EQ(s(notecoding::encode("abcdefghi", "1012103500")), "abcdefghi101210350010");
    EXPECT_EQ(s(notecoding::encode("我的心得", "101210111001")), "我的心得10121011100112");
    EXPECT_EQ(s(notecoding::encode("note", "10121011")), "note1012101108");
    // A number the two digits cannot describe is not written at all.
    EXPECT_EQ(s(notecoding::encode("note", "")), "");
    EXPECT_EQ(s(notecoding::encode("note", QString(100, '1'))), "");
}

// A value is accepted only when its last two characters are digits equal to the number's length,
// the number stands just before them, and at least one character of text comes first. For example,
// "a1234505" splits into "a", "12345" and "05".
TEST(NoteCoding, DecodesOnlyAWellFormedValueOfItsOwnRow) {
    struct Case {
        const char* bz;
        const char* number;
        const char* text; // nullptr: no note
    } cases[] = {
        {"abcdefghi101210350010", "1012103500", "abcdefghi"},
        {"我的心得10121011100112", "101210111001", "我的心得"},
        {"a1234505", "12345", "a"},                                               // eight characters
        {"1234505", "12345", nullptr},                                            // seven: no text before the number
        {"e", "1012103500", nullptr},                                             // a deleted note
        {"", "1012103500", nullptr},                                              //
        {"abcdefghi101210350010", "1012103501", nullptr},                         // the value of another row
        {"abcdefghi101210350011", "1012103500", nullptr},                         // a length that does not fit
        {"abcdefghi10121035001x", "1012103500", nullptr},                         // no two trailing digits
        {"abcdefghi1012103500 10", "1012103500", nullptr},                        //
        {"abc101210350099", "1012103500", nullptr},                               // longer than the value
        {"2024 年 10 月的心得101210350010", "1012103500", "2024 年 10 月的心得"}, // digits in the text
        {"abcdefghi101210350010", "", nullptr},
    };
    for (const Case& c : cases) {
        // Each value is read against its own case's number, so the bz that decodes for 1012103500
        // is refused for 1012103501.
        const auto text = notecoding::decode(QString::fromUtf8(c.bz), QString::fromUtf8(c.number));
        if (c.text) {
            ASSERT_TRUE(text.has_value()) << c.bz;
            EXPECT_EQ(s(*text), c.text) << c.bz;
        } else {
            EXPECT_FALSE(text.has_value()) << c.bz;
        }
    }
    // Whatever encode writes, decode reads back.
    for (const char* number : {"10121011", "101210111001", "1012101110011001", "22012111100110011001"}) {
        const QString text = QString::fromUtf8("心得 12 note 34");
        // The text holds digits and spaces, and the numbers run from 8 to 20 digits. value_or("?")
        // turns a refused decode into a plain mismatch.
        EXPECT_EQ(s(notecoding::decode(notecoding::encode(text, number), number).value_or("?")), s(text));
    }
}

TEST(NoteCoding, LineBreaksAreStoredAsCrLfAndReadEitherWay) {
    const struct {
        const char* editor;
        const char* stored;
        const char* readBack;
    } cases[] = {
        {"a\nb", "a\r\nb", "a\nb"},
        {"a\r\nb", "a\r\nb", "a\nb"}, // pasted with CR LF: not doubled
        {"a\n\nb\n", "a\r\n\r\nb\r\n", "a\n\nb\n"},
        {"a\rb", "a\r\nb", "a\nb"}, // a lone CR is a break too
        {"no break", "no break", "no break"},
    };
    for (const auto& c : cases) {
        // storedForm turns LF, CR LF and a lone CR each into one CR LF, and editorForm turns CR LF
        // back into LF.
        const QString stored = notecoding::storedForm(QString::fromUtf8(c.editor));
        EXPECT_EQ(s(stored), c.stored) << c.editor;
        EXPECT_EQ(s(notecoding::editorForm(stored)), c.readBack) << c.editor;
    }
    // A note stored with bare LF by an earlier version reads the same as one with CR LF.
    EXPECT_EQ(s(notecoding::editorForm("x\ny")), "x\ny");
}

TEST(NoteCoding, LengthsNineToTwoHundredTwentyAreAccepted) {
    const QString tooShort = QString::fromUtf8("请输入心得,心得至少要8个字符以上,220个字符以内!!");
    const QString tooLong = QString::fromUtf8("输入心得不能超过220个字符!!");
    // Accepted lengths run from 9 to 220 inclusive, and an empty QString means no problem. Length
    // 8 yields the too-short text and 221 the too-long one.
    EXPECT_EQ(notecoding::lengthProblem(QString(8, 'a')), tooShort);
    EXPECT_EQ(notecoding::lengthProblem(QString(9, 'a')), QString());
    EXPECT_EQ(notecoding::lengthProblem(QString(220, 'a')), QString());
    EXPECT_EQ(notecoding::lengthProblem(QString(221, 'a')), tooLong);
    // A Chinese character is one character.
    EXPECT_EQ(notecoding::lengthProblem(QString(9, QChar(0x5FC3))), QString());
    EXPECT_EQ(notecoding::lengthProblem(QString(221, QChar(0x5FC3))), tooLong);
}

TEST(UserSql, CentreTablesByPrefix) {
    struct Case {
        const char* number;
        const char* table;
    } cases[] = {{"2201211100", "jmzx"},
                 {"1012101110011001", "jszx"},
                 {"101221110010", "slzx"},
                 {"10123111", "xmzx"},
                 {"10125111", "fazx"},
                 {"10121611", "spzx"},
                 {"20510111", "study"},
                 {"20610111", "works"},
                 {"10127111", ""},
                 {"9999991100", ""},
                 {"10121", ""},
                 {"", ""}};
    // The table follows the number's leading digits. "10127111" and "9999991100" match no prefix,
    // and the short "10121" and the empty number give no table either.
    for (const Case& c : cases)
        EXPECT_EQ(s(usersql::centreTable(c.number)), c.table) << c.number;
    // noteTables returns the same eight tables in this fixed order.
    EXPECT_EQ(usersql::noteTables(), QStringList({"jmzx", "jszx", "slzx", "xmzx", "fazx", "spzx", "study", "works"}));
}

TEST(UserSql, TextsAndQuoting) {
    // keptRecord matches with like, not =, and the number is quoted like any other literal.
    EXPECT_EQ(s(usersql::keptRecord("jszx", "1012101110011001")),
              "select * from jszx where  xxbh  like '1012101110011001' ");
    // Only rows whose bz holds more than seven characters are fetched, so "e" and a
    // seven-character value never come back.
    EXPECT_EQ(s(usersql::notesOf("jszx")), "select * from jszx where  len(bz)>7");
    // For works the text has two spaces after from, and the comparison is exact.
    EXPECT_EQ(s(usersql::notesOf("works")), "select * from  works where  len(bz)>7");
    EXPECT_EQ(s(usersql::noteRow("slzx", "101221110010")), "select * from slzx where  xxbh = '101221110010'");
    EXPECT_EQ(s(usersql::allFavourites()), "select * from cellection");
    EXPECT_EQ(s(usersql::favouriteByCode("10121011")), "select xxbh from cellection where xxbh ='10121011'");
    // Names and numbers stay inside their literal.
    EXPECT_EQ(s(usersql::favouriteByName("x' or 'a'='a")),
              "select xxbh from cellection where cellname ='x'' or ''a''=''a'");
    EXPECT_EQ(s(usersql::keptRecord("jszx", "1' or '1'='1")),
              "select * from jszx where  xxbh  like '1'' or ''1''=''1' ");
}
