#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace reader {

// The bookmark file of the reader toolbar: the module group, the module index and the number of
// the bookmarked node's parent followed directly by the node's own number.
class BookmarkFile {
public:
    struct Bookmark {
        QString group;       // "0", "1" or "2"
        int moduleIndex = 0; // 0 to 7
        QString parentNumber;
        QString nodeNumber;
    };

    // The bookmark file below the data root.
    static QString path();

    static QStringList lines(const Bookmark& bookmark);
    // The third line split by length: the node's number is four digits longer than its parent's.
    static std::pair<QString, QString> splitNumbers(const QString& line);
    // A bookmark from the file's lines; none when they do not make one.
    static std::optional<Bookmark> parse(const QStringList& lines);
};

} // namespace reader
