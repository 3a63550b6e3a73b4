#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

namespace jet {
class Connection;
}

namespace reader {

// The search history table howsearch: one row per distinct search text with its count and the date and
// time of its last search.
class SearchHistory {
public:
    static constexpr const char* database = "\\orvane\\6809854763\\slinkmore.htm";

    SearchHistory();
    ~SearchHistory();

    // Counts one more search of the text (blank texts are not kept). The date and time are written as
    // "yyyy-MM-dd" and "HH:mm:ss", so that they sort. Throws jet::Error when the database cannot be written.
    void record(const QString& dataRoot, const QString& text, const QDateTime& when);

private:
    // Kept open between searches: closing the last connection of the database would write its log back.
    std::unique_ptr<jet::Connection> connection_;
};

} // namespace reader
