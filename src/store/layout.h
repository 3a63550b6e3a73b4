#pragma once

#include <QList>
#include <QString>

// Where each part of a content store lies, relative to the folder the reader runs from ("/"
// separated; programPath() gives the "\" form the programs build), its centre tables and the code
// scheme of their numbers. The content compiler writes this layout, the reader and the installer
// read it: the names are the store's file format.
namespace store::layout {

inline const QString contentFolder = QStringLiteral("orvane");
inline const QString mainDatabaseFolder = QStringLiteral("orvane/9800990069");
inline const QString mainDatabase = QStringLiteral("orvane/9800990069/ovjs.mdb");
inline const QString searchFolder = QStringLiteral("orvane/5678909090");
inline const QString favouritesDatabase = QStringLiteral("orvane/5678909090/109089090991.htm");
inline const QString letterIndexFolder = QStringLiteral("orvane/5656666666");
inline const QString otherIndexDatabase = QStringLiteral("orvane/1999989987/23567891235.htm");
inline const QString historyDatabase = QStringLiteral("orvane/6809854763/slinkmore.htm");
inline const QString categoryDatabase = QStringLiteral("orvane/7573241925/ovjs.mdb");
inline const QString personalFolder = QStringLiteral("个人资源管理");
inline const QString personalDatabase = QStringLiteral("个人资源管理/per.mdb");
inline const QString welcomePicture = QStringLiteral("orvane/1999282828/001.jpg");
inline const QString blankPicture = QStringLiteral("orvane/1999282828/0000001.jpg");
inline const QString homeDocument = QStringLiteral("9098787891/main.htm");
inline const QString reportPage = QStringLiteral("orvane/5617890123/453673655535.htm");
inline const QString optionFlagFile = QStringLiteral("orvane/1997258251/779809876576.htm");
inline const QString sourceCodeFolder = QStringLiteral("orvane/4629056127");
inline const QString videoFolder = QStringLiteral("orvane/1367490231");
// Written by the reader, never by the compiler: the search box's list, the bookmark, and the page
// the viewer writes a record's source code into to show it.
inline const QString searchBoxHistoryFile = QStringLiteral("orvane/coolsys.ini");
inline const QString bookmarkFile = QStringLiteral("orvane/5617890123/890187871251.ini");
inline const QString sourceCodePage = QStringLiteral("orvane/5617890123/100378901021.htm");

// The text in the report page that the reader replaces with the heading of a key-data report.
inline const QString reportMarker = QStringLiteral("@@REPORT@@");

// A part with "\" between its folders: "orvane\9800990069\ovjs.mdb".
QString programForm(const QString& part);
// root + "\" + the part's program form: "E:" gives "E:\orvane\9800990069\ovjs.mdb", an empty root
// "\orvane\9800990069\ovjs.mdb".
QString programPath(const QString& root, const QString& part);
// The part's name below the content folder ("orvane/1367490231" gives "1367490231"), for paths
// built on the content folder itself.
QString belowContentFolder(const QString& part);

// Ten-digit folders below the content folder that hold the reader's own files; documents may
// not use them.
QList<QString> reservedFolders();

// "orvane/5656666666/A.mdb"
QString letterIndexDatabase(QChar upperLetter);

// The search database of a centre table (981 to 986), or empty for tables without one.
QString searchDatabase(const QString& table);

struct Centre {
    QString table;   // "jszx"
    QString prefix;  // "101210"
    QString caption; // "技术中心"
    // The reader opens the centre's entries by their number; it knows no prefix of ymzx and gjzx:
    // theirs are our own.
    bool routed = true;
};

// The ten centre tables of the main content database, in the order they are created.
const QList<Centre>& centres();
const Centre* centre(const QString& table);
// The centre whose prefix begins the number, or null.
const Centre* centreOfNumber(const QString& xxbh);

// The code scheme: an entry's number is its parent's number (for level 1 the centre's prefix)
// followed by a segment of its own, two digits at level 1 and four below; the first child's segment
// is 11 or 1001, each next sibling's one more. Levels count from 1; the prefix is level 0.
int segmentWidth(int level);
int firstSegment(int level);
// The level of a number of a centre (8 digits: 1, 12 digits: 2 ...), or 0 for no catalogue number.
int levelOf(const QString& xxbh);
// The number of the child with this ordinal (0 for the first) below parent (a prefix or a number);
// empty when the level has no number left for it.
QString childNumber(const QString& parent, int ordinal);
// The default document folder of the entries below a level-1 entry; a large chapter spreads its
// documents over the folders 0 to 99 (ordinal modulo 100).
QString chapterFolder(const QString& levelOneNumber, int ordinal = 0);

// The document of an entry below its link folder is a page, number + ".htm"; the interface centre's
// is a picture, number + ".jpg"; the video centre's entries also have a lesson program, number +
// ".exe", which the reader starts instead of showing the page.
bool isPictureEntry(const QString& xxbh);
bool isLessonEntry(const QString& xxbh);
QString documentFileName(const QString& xxbh);
QString lessonFileName(const QString& xxbh);

} // namespace store::layout
