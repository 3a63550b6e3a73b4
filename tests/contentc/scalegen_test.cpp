// The scale generator makes a store the reader can use, the same for the same arguments.
#include "html/sourcecode.h"
#include "scalegen/scalegenerator.h"
#include "store/layout.h"
#include "storehelpers.h"
#include "support/tempdir.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace layout = store::layout;

TEST(ScaleGenerator, WritesTheRequestedNumberOfRecordsWithTheirDocuments) {
    testsupport::TempDir dir;
    const jet::Passwords pw = jet::Passwords::defaults();
    scalegen::Options options;
    // The 1000 records are spread over all centres, so the row counts of every centre table must
    // add up to exactly that.
    options.records = 1000;
    scalegen::generate(options, dir.path(), pw);

    int total = 0;
    int documents = 0;
    for (const layout::Centre& c : layout::centres()) {
        const auto rows =
            storetest::rows(dir.file(layout::mainDatabase), pw.main, "select xxbh, link, mark, cc from " + c.table);
        total += rows.size();
        QString previous;
        for (const auto& row : rows) {
            const QString xxbh = row["xxbh"];
            // Each number begins with its centre's prefix and is a whole number of 4-character
            // segments. The comparison with the previous number needs rows to arrive in ascending
            // order, though the query has no ORDER BY.
            ASSERT_TRUE(xxbh.startsWith(c.prefix) && xxbh.size() % 4 == 0) << xxbh.toStdString();
            EXPECT_GT(xxbh, previous);
            previous = xxbh;
            // Records whose link has at most four characters are skipped as having no document
            // file; every other record must have one under orvane/link/.
            if (row["link"].size() <= 4)
                continue;
            ++documents;
            const QString file = dir.file("orvane/" + row["link"] + "/" + layout::documentFileName(xxbh));
            ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
            EXPECT_GT(row["mark"].size(), 400);
            if (file.endsWith(".htm")) {
                // Only documents named .htm must carry source code that readSourceCode finds;
                // other file names are not checked for it.
                EXPECT_TRUE(html::readSourceCode(file).found);
            }
        }
    }
    EXPECT_EQ(total, 1000);
    EXPECT_GT(documents, 0);
    EXPECT_EQ(
        storetest::rows(dir.file(layout::mainDatabase), pw.main, "select xxbh from study where len(xxbh)=8").size(), 7);
    // Index terms are split over one database per letter A to Z plus one for everything else;
    // together their suoyin rows must number exactly 500.
    int terms = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        terms += storetest::rows(dir.file(layout::letterIndexDatabase(QLatin1Char(letter))), pw.index,
                                 "select sy from suoyin")
                     .size();
    terms += storetest::rows(dir.file(layout::otherIndexDatabase), pw.index, "select sy from suoyin").size();
    EXPECT_EQ(terms, 500);
    EXPECT_TRUE(QFile::exists(dir.file(layout::reportPage)));

    // Each search database carries its trigram index, which finds what LIKE finds: the common words and the
    // rare terms of a few records.
    for (const layout::Centre& c : layout::centres()) {
        const QString file = layout::searchDatabase(c.table);
        // Centres with no search database give an empty file name and are skipped.
        if (file.isEmpty())
            continue;
        for (const char* word : {"数据绑定", "甲子金", "KalomiHandler"}) {
            const QString w = QString::fromUtf8(word);
            const auto viaLike = storetest::rows(dir.file(file), pw.main,
                                                 "select xxbh from " + c.table + " where name like '%" + w +
                                                     "%' or mark like '%" + w + "%' order by xxbh");
            // The index keeps no positions: it is asked for every trigram of the word, and may find a few
            // records more than LIKE (the searches drop those), never fewer.
            QStringList trigrams;
            // A word of n characters gives n - 2 trigrams: 2 for a 4-character word, 1 for a
            // 3-character one, 11 for "KalomiHandler". Each is quoted so its characters are
            // matched literally, and all are joined with AND.
            for (qsizetype i = 0; i + 3 <= w.size(); ++i)
                trigrams << '"' + w.mid(i, 3) + '"';
            const auto viaIndex = storetest::rows(
                dir.file(file), pw.main,
                "select xxbh from " + c.table + " where rowid in (select rowid from " + c.table + "_fts where " +
                    c.table + "_fts match '" + trigrams.join(" AND ") + "') order by xxbh");
            QStringList indexed, liked;
            for (const auto& row : viaIndex)
                indexed << row.value("xxbh");
            for (const auto& row : viaLike)
                liked << row.value("xxbh");
            // std::includes needs both lists sorted, which the ORDER BY xxbh of both queries
            // provides; it checks that every LIKE hit is also an index hit.
            EXPECT_TRUE(std::includes(indexed.begin(), indexed.end(), liked.begin(), liked.end()))
                << c.table.toStdString() << " " << word;
            // With a single trigram the match is the whole word, so the index must find exactly
            // what LIKE finds.
            if (trigrams.size() == 1) {
                EXPECT_EQ(viaIndex, viaLike) << c.table.toStdString() << " " << word;
            }
            // This word must occur in every centre that has a search database, so the subset check
            // above is not met merely by an empty LIKE result.
            if (QString(word) == "数据绑定") {
                EXPECT_GT(viaLike.size(), 0) << c.table.toStdString();
            }
        }
    }
}

TEST(ScaleGenerator, OneCentreCanHoldEveryRecord) {
    testsupport::TempDir dir;
    const jet::Passwords pw = jet::Passwords::defaults();
    scalegen::Options options;
    options.records = 3000;
    options.onlyTable = "jszx";
    options.documents = false;
    scalegen::generate(options, dir.path(), pw);
    EXPECT_EQ(storetest::rows(dir.file(layout::mainDatabase), pw.main, "select xxbh from jszx").size(), 3000);
    EXPECT_EQ(storetest::rows(dir.file(layout::mainDatabase), pw.main, "select xxbh from slzx").size(), 0);
    EXPECT_EQ(storetest::rows(dir.file("orvane/5678909090/109089090981.htm"), pw.main, "select xxbh from jszx").size(),
              3000 - 210);
}
