/*
 * Checks the GBK codec and the line-based text file built on it: round trips that include
 * characters outside GB2312, decoding that goes on past invalid bytes, reading either line ending,
 * always writing CR LF, and reporting a missing file or folder as a FileError number.
 */
#include "platform/fileerror.h"
#include "platform/gbk.h"
#include "platform/gbktextfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

using namespace platform;
using testsupport::readFile;
using testsupport::TempDir;

TEST(Gbk, RoundTripsBeyondGb2312) {
    // 镕 and 喆 are GBK but not GB2312; 𠀀 needs GB18030's four-byte form.
    const QString text = QStringLiteral("技术中心 镕喆 𠀀 ASP.NET");
    const QByteArray bytes = gbk::encode(text);
    // Only the first eight bytes are pinned; the rest is checked by decoding back to the same
    // text.
    EXPECT_EQ(bytes.left(8), QByteArray("\xbc\xbc\xca\xf5\xd6\xd0\xd0\xc4"));
    EXPECT_EQ(gbk::decode(bytes), text);
}

TEST(Gbk, InvalidBytesDoNotEndTheText) {
    // Decoding must carry on past the bad bytes, whatever it puts in their place.
    const QString decoded = gbk::decode(QByteArray("ab\xff\xff" "cd"));
    EXPECT_TRUE(decoded.startsWith("ab"));
    EXPECT_TRUE(decoded.endsWith("cd"));
}

TEST(GbkTextFile, ReadsBothLineEndingsAndWritesCrLf) {
    TempDir dir;
    dir.write("mixed.ini", gbk::encode("第一行\r\n第二行\nthird\r\n"));
    EXPECT_EQ(GbkTextFile::readLines(dir.file("mixed.ini")), QStringList({"第一行", "第二行", "third"}));

    const QString path = dir.file("out.ini");
    GbkTextFile::writeLines(path, {"一", "two"});
    // appendLines adds after the lines already there, with the same CR LF endings.
    GbkTextFile::appendLines(path, {"三"});
    EXPECT_EQ(readFile(path), gbk::encode("一\r\ntwo\r\n三\r\n"));
    // writeLines replaces the whole content rather than appending.
    GbkTextFile::writeLines(path, {"only"});
    EXPECT_EQ(GbkTextFile::readLines(path), QStringList({"only"}));
}

TEST(GbkTextFile, MissingFileAndFolder) {
    TempDir dir;
    auto number = [](auto f) {
        try {
            f();
        } catch (const FileError& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(number([&] { GbkTextFile::readLines(dir.file("none.ini")); }), 53);
    EXPECT_EQ(number([&] { GbkTextFile::readLines(dir.file("no/none.ini")); }), 76);
    EXPECT_EQ(number([&] { GbkTextFile::writeLines(dir.file("no/x.ini"), {"a"}); }), 76);
}
