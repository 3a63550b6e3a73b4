/*
 * Checks the pinyin collation both through a real database and through pinyin::compare directly.
 * The first test inserts titles in scrambled order and expects ORDER BY name to return them in the
 * listed order, with DESC and an integer column as extra checks. The second test compares every
 * pair and triple from a mixed list, so the comparison must be antisymmetric, equal only for
 * identical texts, and transitive.
 */
#include "jet/connection.h"
#include "jet/pinyin.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"

#include "printers.h"
#include <QStringList>
#include <algorithm>

#include <gtest/gtest.h>
#include <support/tempdir.h>

using namespace jet;

namespace {
// Reduces a comparison result to -1, 0 or 1 so the antisymmetry check does not depend on
// magnitudes.
int sign(int v) {
    return (v > 0) - (v < 0);
}
// pinyin::compare takes UTF-8 bytes, so both texts are encoded first.
int compareTexts(const QString& a, const QString& b) {
    return pinyin::compare(a.toUtf8(), b.toUtf8());
}
} // namespace

// Chinese titles in pinyin order after the ASCII ones, which keep the order text columns give them
// (ASCII case ignored); mixed titles run by run.
TEST(Pinyin, OrderByNameSortsChineseByPinyin) {
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("t.mdb"));
    Connection::createDatabase(path, QStringLiteral("pw"));
    Connection c;
    c.open(connectionString(path, QStringLiteral("pw")));
    c.execute(QStringLiteral("create table t (name text(255), n integer)"));
    const QStringList expected = {
        QStringLiteral("1. 入门"),      QStringLiteral("ado"),     QStringLiteral("ADO.NET 连接"),
        QStringLiteral("ADO.NET 数据"), QStringLiteral("ASP.NET"), QStringLiteral("Button"),
        QStringLiteral("安装"),         QStringLiteral("连接"),    QStringLiteral("数据绑定"),
        QStringLiteral("页面"),         QStringLiteral("中文")};
    // Reversing and then rotating by four makes the insertion order differ from the expected one,
    // so a match cannot come from insertion order. n records the insertion index, 0 through 10.
    QStringList shuffled = expected;
    std::reverse(shuffled.begin(), shuffled.end());
    std::rotate(shuffled.begin(), shuffled.begin() + 4, shuffled.end());
    for (int i = 0; i < shuffled.size(); ++i)
        c.execute(QStringLiteral("insert into t (name, n) values ('%1', %2)").arg(shuffled[i]).arg(i));
    Recordset rs;
    rs.open(QStringLiteral("select name from t order by name"), c);
    QStringList sorted;
    for (; !rs.eof(); rs.moveNext())
        sorted << rs.field(QStringLiteral("name"));
    EXPECT_EQ(sorted, expected);
    rs.close();
    rs.open(QStringLiteral("select name from t order by name desc"), c);
    // Descending order puts the last listed title first.
    EXPECT_EQ(rs.field(QStringLiteral("name")), QStringLiteral("中文"));
    // Numbers still sort as numbers.
    rs.close();
    // The largest n is 10, which as text would sort below 9, so getting 10 first shows the
    // integers are compared as numbers.
    rs.open(QStringLiteral("select n from t order by n desc"), c);
    EXPECT_EQ(rs.field(QStringLiteral("n")), QStringLiteral("10"));
}

// Every two texts have one order: a sort never meets a contradiction.
TEST(Pinyin, OneOrderForEveryPair) {
    const QStringList texts = {QString(),
                               QStringLiteral("a"),
                               QStringLiteral("A"),
                               QStringLiteral("B"),
                               QStringLiteral("a中"),
                               QStringLiteral("中a"),
                               QStringLiteral("中"),
                               QStringLiteral("中文"),
                               QStringLiteral("中B"),
                               QStringLiteral("中b"),
                               QStringLiteral("ab中"),
                               QStringLiteral("Ab中"),
                               QStringLiteral("ab"),
                               QStringLiteral("_x"),
                               QStringLiteral("１２"),
                               QStringLiteral("ｂ"),
                               QStringLiteral("长"),
                               QStringLiteral("阿"),
                               QStringLiteral("10121011"),
                               QStringLiteral("101210111001"),
                               QStringLiteral("1012101110011001"),
                               QStringLiteral("é"),
                               QStringLiteral("e")};
    for (const QString& a : texts)
        for (const QString& b : texts) {
            // Swapping the arguments must flip the sign. A result of zero is allowed only for
            // identical texts, so a and A, or 12 in full width and ASCII, still get a strict
            // order.
            EXPECT_EQ(sign(compareTexts(a, b)), -sign(compareTexts(b, a))) << a.toStdString() << " " << b.toStdString();
            EXPECT_EQ(compareTexts(a, b) == 0, a == b) << a.toStdString() << " " << b.toStdString();
            // Checks transitivity over every triple: a before b and b before x must give a before
            // x.
            for (const QString& x : texts)
                if (compareTexts(a, b) < 0 && compareTexts(b, x) < 0)
                    EXPECT_LT(compareTexts(a, x), 0)
                        << a.toStdString() << " " << b.toStdString() << " " << x.toStdString();
        }
    // Digit codes keep their order (a parent before its children).
    EXPECT_LT(compareTexts(QStringLiteral("10121011"), QStringLiteral("101210111001")), 0);
    // A child code sorts after its parent but before the parent's next sibling, since 101210111001
    // and 10121012 first differ at the eighth digit, 1 against 2.
    EXPECT_LT(compareTexts(QStringLiteral("101210111001"), QStringLiteral("10121012")), 0);
}
