/*
 * Reads the three-line bookmark record: the group, the module index, then the parent's and the
 * node's numbers written back to back. parse rejects any record whose line fails its check.
 */
#include "bookmarkfile.h"

#include "program.h"
#include "store/layout.h"

#include <tuple>

namespace reader {

QString BookmarkFile::path() {
    return store::layout::programPath(Program::instance().dataRoot, store::layout::bookmarkFile);
}

QStringList BookmarkFile::lines(const Bookmark& b) {
    return {b.group, QString::number(b.moduleIndex), b.parentNumber + b.nodeNumber};
}

// For a line of length L the parent gets (L - 4) / 2 digits and the node the rest: 12 digits split
// into 4 and 8. A line shorter than 6 digits gives two empty strings.
std::pair<QString, QString> BookmarkFile::splitNumbers(const QString& line) {
    const int half = (int(line.size()) - 4) / 2;
    if (half < 1)
        return {};
    return {line.left(half), line.right(half + 4)};
}

std::optional<BookmarkFile::Bookmark> BookmarkFile::parse(const QStringList& lines) {
    if (lines.size() < 3)
        return std::nullopt;
    Bookmark b;
    b.group = lines[0].trimmed();
    if (b.group != "0" && b.group != "1" && b.group != "2")
        return std::nullopt;
    bool ok = false;
    // toInt fails on anything but a whole number, and together with the range test only 0 to 7
    // passes.
    b.moduleIndex = lines[1].trimmed().toInt(&ok);
    if (!ok || b.moduleIndex < 0 || b.moduleIndex > 7)
        return std::nullopt;
    // An empty third line passes the digit loop, but it splits into empty numbers and is rejected
    // below.
    const QString numbers = lines[2].trimmed();
    for (const QChar c : numbers)
        if (!c.isDigit())
            return std::nullopt;
    std::tie(b.parentNumber, b.nodeNumber) = splitNumbers(numbers);
    if (b.parentNumber.isEmpty())
        return std::nullopt;
    return b;
}

} // namespace reader
