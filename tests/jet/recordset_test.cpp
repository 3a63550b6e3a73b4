/*
 * Checks Recordset and Cursor against a new password-protected database that each test gets in its
 * own temporary directory. The fixture creates the file, opens the shared connection and creates
 * one table. Tests then add, change and delete rows through a record set and reopen the connection
 * to confirm the changes reached the file. Others cover which queries accept changes, movement at
 * both ends of the set, how much memory long text values take, writes through an external table
 * reference, and a cursor closing with its connection. One test lowers the static
 * RowStore::arenaBudget around a single open only.
 */
#include "jet/connection.h"
#include "jet/cursor.h"
#include "jet/error.h"
#include "jet/recordset.h"
#include "jet/rowstore.h"
#include "jet/sqltext.h"

#include "printers.h"

#include <gtest/gtest.h>
#include <support/tempdir.h>

using namespace jet;

namespace {

class RecordsetTest : public ::testing::Test {
protected:
    // SetUp runs before every test, so each test starts with an empty table in a fresh file. The
    // table has text, integer and datetime columns, which covers every kind of value the tests
    // set.
    void SetUp() override {
        path = dir.file(QStringLiteral("store.mdb"));
        Connection::createDatabase(path, QStringLiteral("pw"));
        connection.open(connectionString(path, QStringLiteral("pw")));
        connection.execute(QStringLiteral(
            "create table cellection (cellname text(255), name text(255), xxbh text(50), n integer, d datetime)"));
    }
    // Closes and opens the same file with the same password, so reads made after this only show
    // what was written to the file.
    void reopen() {
        connection.close();
        connection.open(connectionString(path, QStringLiteral("pw")));
    }
    // Gathers one named field from every row of sql, in order. A null comes back as an empty
    // QString, which is why expected lists use QString() for nulls.
    QStringList column(const QString& sql, const QString& name) {
        Recordset rs;
        rs.open(sql, connection);
        QStringList values;
        for (; !rs.eof(); rs.moveNext())
            values << rs.field(name);
        return values;
    }

    // Members are destroyed in reverse order, so the connection closes before the temporary
    // directory that holds its file goes away.
    testsupport::TempDir dir;
    QString path;
    Connection connection;
};

} // namespace

TEST_F(RecordsetTest, AddedRowsAreSeenAfterReopening) {
    Recordset rs;
    rs.open(QStringLiteral("select * from cellection"), connection);
    // An empty result is at both ends at once: eof and bof are both true and the count is 0.
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    ASSERT_TRUE(rs.updatable());
    rs.addNew();
    rs.setField(QStringLiteral("cellname"), QStringLiteral("我的收藏"));
    rs.setField(QStringLiteral("name"), QStringLiteral("数据库连接"));
    rs.setField(QStringLiteral("xxbh"), QStringLiteral("101210111011"));
    // setField accepts an int and a QDate as well as text.
    rs.setField(QStringLiteral("n"), 7);
    rs.setField(QStringLiteral("d"), QDate(2024, 5, 1));
    rs.update();
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(QStringLiteral("xxbh")), QStringLiteral("101210111011"));
    rs.addNew();
    // Only cellname is set here, so the other columns stay null. field reads a null as "", and
    // only isNull tells it apart from an empty string.
    rs.setField(QStringLiteral("cellname"), QStringLiteral("second"));
    rs.update();
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.field(QStringLiteral("cellname")), QStringLiteral("second"));
    EXPECT_EQ(rs.field(QStringLiteral("xxbh")), QString()); // null reads as ""
    EXPECT_TRUE(rs.isNull(QStringLiteral("xxbh")));
    rs.close();

    // Reopening makes the next open read the two rows from the file rather than from the record
    // set that added them.
    reopen();
    rs.open(QStringLiteral("select * from cellection"), connection);
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.field(QStringLiteral("cellname")), QStringLiteral("我的收藏"));
    EXPECT_EQ(rs.field(QStringLiteral("name")), QStringLiteral("数据库连接"));
    // value returns a typed value, while field returns text. The datetime set from QDate(2024, 5,
    // 1) reads as "2024-05-01".
    EXPECT_EQ(rs.value(QStringLiteral("n")).toLongLong(), 7);
    EXPECT_EQ(rs.field(QStringLiteral("d")), QStringLiteral("2024-05-01"));
    rs.moveNext();
    EXPECT_EQ(rs.field(QStringLiteral("cellname")), QStringLiteral("second"));
    // After the last row, moveNext moves to eof. From there, both reading a field and moving
    // further throw Error.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.field(QStringLiteral("name")), Error);
    EXPECT_THROW(rs.moveNext(), Error);
}

TEST_F(RecordsetTest, ChangedAndDeletedRowsAreSeenAfterReopening) {
    // Inserts four rows, c0..c3, whose xxbh is "0".."3".
    for (int i = 0; i < 4; ++i)
        connection.execute(QStringLiteral("insert into cellection (cellname, xxbh) values ('c%1', '%1')").arg(i));
    Recordset rs;
    rs.open(QStringLiteral("select * from cellection where xxbh ='2'"), connection);
    ASSERT_EQ(rs.recordCount(), 1);
    // Without addNew, setField edits the current row and update writes the change.
    rs.setField(QStringLiteral("name"), QStringLiteral("changed"));
    rs.update();
    EXPECT_EQ(rs.field(QStringLiteral("name")), QStringLiteral("changed"));
    rs.close();

    // The select names only xxbh, but deleteCurrent removes the whole row: after reopening, the
    // row for c1 is gone from the full table.
    rs.open(QStringLiteral("select xxbh from cellection where cellname ='c1'"), connection);
    ASSERT_EQ(rs.recordCount(), 1);
    rs.deleteCurrent();
    // After the only row is deleted the count is 0 and there is no current row, so reading a field
    // throws.
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_THROW(rs.field(QStringLiteral("xxbh")), Error);
    rs.close();

    reopen();
    // Left are rows 0, 2 and 3. Only row 2 has a name, the one set through update.
    EXPECT_EQ(column(QStringLiteral("select * from cellection"), QStringLiteral("xxbh")),
              (QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(column(QStringLiteral("select * from cellection"), QStringLiteral("name")),
              (QStringList{QString(), QStringLiteral("changed"), QString()}));
}

TEST_F(RecordsetTest, MovingWithAPendingChangeSavesIt) {
    connection.execute(QStringLiteral("insert into cellection (cellname) values ('a')"));
    connection.execute(QStringLiteral("insert into cellection (cellname) values ('b')"));
    Recordset rs;
    rs.open(QStringLiteral("select * from cellection"), connection);
    // The change is never passed to update; moving to the next row is what writes it, so the first
    // row reads back with name "x".
    rs.setField(QStringLiteral("name"), QStringLiteral("x"));
    rs.moveNext();
    rs.close();
    EXPECT_EQ(column(QStringLiteral("select * from cellection"), QStringLiteral("name")),
              (QStringList{QStringLiteral("x"), QString()}));
}

TEST_F(RecordsetTest, DeletingInALoopVisitsEveryRow) {
    // Inserts five rows, with cellname "0".."4".
    for (int i = 0; i < 5; ++i)
        connection.execute(QStringLiteral("insert into cellection (cellname) values ('%1')").arg(i));
    Recordset rs;
    rs.open(QStringLiteral("select * from cellection"), connection);
    QStringList seen;
    while (!rs.eof()) {
        seen << rs.field(QStringLiteral("cellname"));
        // Deletes the even rows 0, 2 and 4. moveNext after each delete still reaches the row that
        // followed, so all five are seen and rows 1 and 3 remain.
        if (rs.field(QStringLiteral("cellname")).toInt() % 2 == 0)
            rs.deleteCurrent();
        rs.moveNext();
    }
    EXPECT_EQ(seen.size(), 5);
    EXPECT_EQ(rs.recordCount(), 2);
    rs.moveFirst();
    EXPECT_EQ(rs.field(QStringLiteral("cellname")), QStringLiteral("1"));
}

// Results from distinct, from an aggregate and from a union cannot be changed, and addNew on them
// throws.
TEST_F(RecordsetTest, OnlyPlainSelectsOnOneTableCanBeChanged) {
    connection.execute(QStringLiteral("insert into cellection (cellname) values ('a')"));
    for (const QString& sql :
         {QStringLiteral("select distinct * from cellection"), QStringLiteral("select count(*) as n from cellection"),
          QStringLiteral("select cellname from cellection union select name from cellection")}) {
        Recordset rs;
        rs.open(sql, connection);
        EXPECT_FALSE(rs.updatable()) << sql.toStdString();
        EXPECT_THROW(rs.addNew(), Error) << sql.toStdString();
    }
    Recordset rs;
    // A select that mixes a computed column with a plain one can still be changed. Setting the
    // computed column l, or a name not in the result, throws.
    rs.open(QStringLiteral("select len(cellname) as l, cellname from cellection"), connection);
    EXPECT_TRUE(rs.updatable());
    EXPECT_THROW(rs.setField(QStringLiteral("l"), 3), Error);
    EXPECT_THROW(rs.setField(QStringLiteral("nothere"), 3), Error);
}

TEST_F(RecordsetTest, LongValuesAreReadOnDemandAndStayCorrect) {
    // Inserts 300 rows in one transaction. Each name is its marker repeated 200 times.
    connection.beginTrans();
    for (int i = 0; i < 300; ++i) {
        const QString mark = QString(QStringLiteral("标记%1 ").arg(i)).repeated(200);
        connection.execute(
            QStringLiteral("insert into cellection (cellname, name, xxbh) values ('%1', '%2', '%1')").arg(i).arg(mark));
    }
    connection.commitTrans();
    Recordset rs;
    // like '%标记1%' matches every i whose decimal form starts with 1: 1, 10..19 and 100..199, which
    // is 111 rows. distinct makes the result read-only.
    rs.open(QStringLiteral("select distinct * from cellection where name like '%标记1%' order by xxbh"), connection);
    int rows = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString x = rs.field(QStringLiteral("xxbh"));
        // Each long name must match its own row's xxbh, so long values read on demand cannot come
        // from the wrong row.
        EXPECT_EQ(rs.field(QStringLiteral("name")), QString(QStringLiteral("标记%1 ").arg(x)).repeated(200));
        ++rows;
    }
    EXPECT_EQ(rows, rs.recordCount());
    EXPECT_EQ(rows, 1 + 10 + 100 + 0); // 1, 10..19, 100..199
}

TEST_F(RecordsetTest, DistinctDropsDuplicatesIgnoringCase) {
    // The first two rows differ only in the case of name. The last two differ only in n.
    connection.execute(QStringLiteral("insert into cellection (cellname, name) values ('a', 'Word')"));
    connection.execute(QStringLiteral("insert into cellection (cellname, name) values ('a', 'word')"));
    connection.execute(QStringLiteral("insert into cellection (cellname, name) values ('a', 'other')"));
    connection.execute(QStringLiteral("insert into cellection (cellname, name, n) values ('a', 'other', 1)"));
    Recordset rs;
    rs.open(QStringLiteral("select distinct cellname, name from cellection"), connection);
    // Ignoring case, (a, Word) and (a, word) collapse into one row and (a, other) is the second,
    // giving 2. With every column, the two 'other' rows differ in n (null against 1), giving 3.
    EXPECT_EQ(rs.recordCount(), 2);
    rs.open(QStringLiteral("select distinct * from cellection"), connection);
    EXPECT_EQ(rs.recordCount(), 3);
}

TEST_F(RecordsetTest, ALargeResultDoesNotHoldItsLongValues) {
    // mark is 12 CJK characters repeated 60 times. That is 720 characters of 3 UTF-8 bytes each,
    // so 2160 bytes.
    const QString mark = QString(QStringLiteral("数据库连接控件页面服务器")).repeated(60); // about 2 KB in UTF-8
    connection.beginTrans();
    for (int i = 0; i < 20000; ++i)
        connection.execute(QStringLiteral("insert into cellection (cellname, name, xxbh) values ('c', '%1', '%2')")
                               .arg(mark + QString::number(i))
                               .arg(i, 6, 10, QLatin1Char('0')));
    connection.commitTrans();
    // The total size of all names, about 2160 × 20000 = 43.2 million bytes. memoryBytes must stay
    // below one eighth of that, about 5.4 million.
    const qint64 marks = qint64(mark.toUtf8().size()) * 20000;
    for (const QString& sql :
         {QStringLiteral("select * from cellection order by xxbh"),
          QStringLiteral("select distinct * from cellection where name like '%控件%' order by xxbh")}) {
        Recordset rs;
        rs.open(sql, connection);
        ASSERT_EQ(rs.recordCount(), 20000);
        EXPECT_LT(rs.memoryBytes(), marks / 8) << sql.toStdString();
        rs.moveLast();
        EXPECT_EQ(rs.field(QStringLiteral("name")), mark + QStringLiteral("19999"));
        rs.moveFirst();
        EXPECT_EQ(rs.field(QStringLiteral("name")), mark + QStringLiteral("0"));
    }
}

TEST_F(RecordsetTest, ResultsWithoutRowIdsSpillLongValuesToAFile) {
    // Each name is 1000 'm's plus a number, so about 1003 bytes. Over 500 rows that is roughly 500
    // KB, well above the 200000-byte limit checked below.
    const QString mark = QString(QLatin1Char('m')).repeated(1000);
    connection.beginTrans();
    for (int i = 0; i < 500; ++i)
        connection.execute(QStringLiteral("insert into cellection (name, xxbh) values ('%1', '%2')")
                               .arg(mark + QString::number(i))
                               .arg(i));
    connection.commitTrans();
    const size_t budget = RowStore::arenaBudget;
    // The budget is lowered only for the open that follows. It is restored before the first
    // ASSERT, so a failing assertion cannot leave it lowered for later tests.
    RowStore::arenaBudget = 50000;
    Recordset rs;
    rs.open(
        QStringLiteral("select name, xxbh from cellection union select name, xxbh from cellection where xxbh = '1'"),
        connection);
    RowStore::arenaBudget = budget;
    ASSERT_EQ(rs.recordCount(), 500);
    EXPECT_LT(rs.memoryBytes(), 200000);
    int seen = 0;
    for (; !rs.eof(); rs.moveNext()) {
        EXPECT_EQ(rs.field(QStringLiteral("name")), mark + rs.field(QStringLiteral("xxbh")));
        ++seen;
    }
    EXPECT_EQ(seen, 500);
}

TEST_F(RecordsetTest, WritesThroughAnExternalReference) {
    const QString other = dir.file(QStringLiteral("favourites.htm"));
    // A second database, in a file with an .htm extension and its own password.
    Connection::createDatabase(other, QStringLiteral("fav"));
    {
        Connection c;
        c.open(connectionString(other, QStringLiteral("fav")));
        c.execute(QStringLiteral("create table cellection (cellname text(255), name text(255), xxbh text(50))"));
    }
    // The reference names a table in the other file, and the record set opens it on the fixture's
    // connection to the main file.
    const QString table = externalTable(other, QStringLiteral("fav"), QStringLiteral("cellection"));
    Recordset rs;
    rs.open(QStringLiteral("select * from ") + table, connection);
    ASSERT_TRUE(rs.updatable());
    rs.addNew();
    rs.setField(QStringLiteral("cellname"), QStringLiteral("外部"));
    rs.update();
    rs.close();
    // A separate connection opened straight on the other file confirms that the row was written
    // there.
    Connection c;
    c.open(connectionString(other, QStringLiteral("fav")));
    rs.open(QStringLiteral("select cellname from cellection"), c);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(QStringLiteral("cellname")), QStringLiteral("外部"));
}

TEST_F(RecordsetTest, MovingAroundAndEndsOfTheSet) {
    for (int i = 0; i < 3; ++i)
        connection.execute(QStringLiteral("insert into cellection (xxbh) values ('%1')").arg(i));
    Recordset rs;
    rs.open(QStringLiteral("select xxbh from cellection order by xxbh"), connection);
    EXPECT_FALSE(rs.bof());
    // movePrevious from the first row goes to bof; a second movePrevious throws.
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_THROW(rs.movePrevious(), Error);
    rs.moveLast();
    EXPECT_EQ(rs.field(0), QStringLiteral("2"));
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    rs.moveFirst();
    // Field names are matched without regard to case, while fieldNames returns them as the select
    // wrote them.
    EXPECT_EQ(rs.field(QStringLiteral("XXBH")), QStringLiteral("0"));
    EXPECT_EQ(rs.fieldNames(), QStringList{QStringLiteral("xxbh")});
    rs.close();
    EXPECT_FALSE(rs.isOpen());
    // Once closed, even recordCount throws.
    EXPECT_THROW(rs.recordCount(), Error);
}

TEST_F(RecordsetTest, CursorReadsRowsAsAskedAndEndsWithItsConnection) {
    connection.beginTrans();
    // Names are 名0..名299 with xxbh "1000".."1299". The extra row has a null name and xxbh "2000".
    for (int i = 0; i < 300; ++i)
        connection.execute(
            QStringLiteral("insert into cellection (name, xxbh) values ('名%1', '%2')").arg(i).arg(1000 + i));
    connection.execute(QStringLiteral("insert into cellection (xxbh) values ('2000')"));
    connection.commitTrans();
    Cursor cursor;
    // like '%名1%' matches 1, 10..19 and 100..199, 111 rows, plus the null row. Ordering by xxbh
    // puts "1001" first and the null row ("2000") last.
    cursor.open(QStringLiteral("select  name  ,xxbh from cellection where  name like '%名1%' or name is null "
                               "order by xxbh "),
                connection);
    // fieldIndex ignores case and returns -1 for a name not in the result.
    const int name = cursor.fieldIndex(QStringLiteral("NAME"));
    const int code = cursor.fieldIndex(QStringLiteral("xxbh"));
    ASSERT_EQ(name, 0);
    ASSERT_EQ(code, 1);
    EXPECT_EQ(cursor.fieldIndex(QStringLiteral("mark")), -1);
    QStringList names, codes;
    while (cursor.next()) {
        names << cursor.field(name);
        codes << cursor.field(code);
    }
    // The same rows, in the same order, as a record set reads.
    EXPECT_EQ(names, column(QStringLiteral("select name,xxbh from cellection where name like '%名1%' or name is null "
                                           "order by xxbh"),
                            QStringLiteral("name")));
    EXPECT_EQ(names.last(), QString()); // a null reads as ""
    EXPECT_EQ(codes.first(), QStringLiteral("1001"));
    // Once next returns false the cursor is closed, and another next throws.
    EXPECT_FALSE(cursor.isOpen());
    EXPECT_THROW(cursor.next(), Error);

    // Closing the connection in the middle closes the cursor; nothing is read from a closed handle.
    cursor.open(QStringLiteral("select name from cellection"), connection);
    ASSERT_TRUE(cursor.next());
    connection.close();
    EXPECT_FALSE(cursor.isOpen());
    EXPECT_THROW(cursor.next(), Error);
    // Opens the connection again after closing it on purpose.
    reopen();
}
