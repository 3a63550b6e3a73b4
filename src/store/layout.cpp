/*
 * Turns the store layout's constants into paths and file names, and implements the numbering
 * scheme. The path helpers convert "/" parts into the backslash form. The centre table is one
 * static list that centre, centreOfNumber and the entry-kind tests look up. The numbering helpers
 * derive levels and child numbers from digit counts alone.
 */
#include "layout.h"

namespace store::layout {

QString programForm(const QString& part) {
    return QString(part).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QString programPath(const QString& root, const QString& part) {
    return root + QLatin1Char('\\') + programForm(part);
}

QString belowContentFolder(const QString& part) {
    // Cuts the content folder's name and its slash: "orvane" has 6 characters, so the first 7 are
    // removed. The part must begin with the content folder for the result to be a name below it.
    return part.mid(contentFolder.size() + 1);
}

QList<QString> reservedFolders() {
    return {"9800990069", "5678909090", "5656666666", "1999989987", "6809854763", "7573241925",
            "1999282828", "5617890123", "1997258251", "4629056127", "1367490231"};
}

QString letterIndexDatabase(QChar upperLetter) {
    return letterIndexFolder + QLatin1Char('/') + upperLetter + QStringLiteral(".mdb");
}

QString searchDatabase(const QString& table) {
    // A table's search file number is its index here plus one. "slzx" is at index 1 and gives
    // "orvane/5678909090/109089090982.htm"; tables not listed here, such as "study", give an empty
    // string.
    static const QList<QString> order = {"jszx", "slzx", "xmzx", "fazx", "spzx", "jmzx"};
    const qsizetype i = order.indexOf(table);
    if (i < 0)
        return {};
    return searchFolder + QStringLiteral("/10908909098%1.htm").arg(i + 1);
}

const QList<Centre>& centres() {
    // The list is static, so the pointers that centre and centreOfNumber return stay valid for the
    // program's life. The last two entries are created with routed set to false.
    static const QList<Centre> list = {
        {"jszx", "101210", QStringLiteral("技术中心")},        {"slzx", "101221", QStringLiteral("实例中心")},
        {"xmzx", "101231", QStringLiteral("项目中心")},        {"fazx", "101251", QStringLiteral("方案中心")},
        {"spzx", "101216", QStringLiteral("视频中心")},        {"jmzx", "220121", QStringLiteral("界面中心")},
        {"study", "205101", QStringLiteral("学习模块")},       {"works", "206101", QStringLiteral("实践训练")},
        {"ymzx", "101271", QStringLiteral("源码管理"), false}, {"gjzx", "101281", QStringLiteral("工具集管理"), false},
    };
    return list;
}

const Centre* centre(const QString& table) {
    for (const Centre& c : centres())
        if (c.table == table)
            return &c;
    return nullptr;
}

const Centre* centreOfNumber(const QString& xxbh) {
    // Every prefix has six digits and no two are equal, so at most one can begin a number, and the
    // list order does not decide the match.
    for (const Centre& c : centres())
        if (xxbh.startsWith(c.prefix))
            return &c;
    return nullptr;
}

int segmentWidth(int level) {
    return level == 1 ? 2 : 4;
}

int firstSegment(int level) {
    return level == 1 ? 11 : 1001;
}

int levelOf(const QString& xxbh) {
    // 8 digits is level 1, 12 is level 2 and 16 is level 3; 10 digits, or fewer than 8, give 0.
    if (xxbh.size() < 8 || (xxbh.size() - 8) % 4 != 0)
        return 0;
    return int(xxbh.size() - 8) / 4 + 1;
}

QString childNumber(const QString& parent, int ordinal) {
    // A six-character parent is a centre prefix, so its children are level 1; otherwise the child
    // sits one level below its parent.
    const int level = parent.size() == 6 ? 1 : levelOf(parent) + 1;
    if (level < 1 || ordinal < 0)
        return {};
    const QString segment = QString::number(firstSegment(level) + ordinal);
    // Under prefix "101210", ordinal 0 gives "10121011" and ordinal 88 gives "10121099". Ordinal
    // 89 makes segment 100, which has three digits, so the result is empty. Below level 1, ordinal
    // 8999 makes 10000 and fails the same way.
    if (segment.size() > segmentWidth(level))
        return {};
    return parent + segment;
}

QString chapterFolder(const QString& levelOneNumber, int ordinal) {
    // Ordinal 5 appends "05", and ordinal 123 wraps round to "23".
    return levelOneNumber + QString::number(ordinal % 100).rightJustified(2, QLatin1Char('0'));
}

bool isPictureEntry(const QString& xxbh) {
    // centre always finds "jmzx" in the static list, so this pointer is never null; the same holds
    // for "spzx" below.
    return xxbh.startsWith(centre(QStringLiteral("jmzx"))->prefix);
}

bool isLessonEntry(const QString& xxbh) {
    return xxbh.startsWith(centre(QStringLiteral("spzx"))->prefix);
}

QString documentFileName(const QString& xxbh) {
    return xxbh + (isPictureEntry(xxbh) ? QStringLiteral(".jpg") : QStringLiteral(".htm"));
}

QString lessonFileName(const QString& xxbh) {
    return xxbh + QStringLiteral(".exe");
}

} // namespace store::layout
