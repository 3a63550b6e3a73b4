#pragma once

#include <QDateTime>
#include <QString>

namespace reader {

// The search history table howsearch: one row per distinct search text with its count and the date and
// time of its last search.
class SearchHistory {
public:
    static constexpr const char* database = "\\orvane\\6809854763\\slinkmore.htm";

    // Counts one more search of the text (blank texts are not kept). The date and time are written as
    // "yyyy-MM-dd" and "HH:mm:ss", so that they sort. Throws jet::Error when the database cannot be written.
    static void record(const QString& dataRoot, const QString& text, const QDateTime& when);
};

} // namespace reader
