#pragma once

#include <QDateTime>
#include <QList>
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
    // Tries of a count the database would not take before it is dropped.
    static constexpr int tries = 5;

    enum class Result {
        Written,  // every count is in the table
        Waiting,  // another program holds the database: counts wait for retry()
        ReadOnly, // the database can only be read; the counts are dropped
        Failed,   // the database cannot be opened; the counts are dropped
    };

    SearchHistory();
    ~SearchHistory();

    // Counts one more search of the text (blank texts are not kept). The date and time are written as
    // "yyyy-MM-dd" and "HH:mm:ss", so that they sort. Never waits for another program's lock: a count
    // the database cannot take at once waits in memory.
    Result record(const QString& dataRoot, const QString& text, const QDateTime& when);
    // Writes the waiting counts, oldest first.
    Result retry();
    qsizetype waiting() const { return pending_.size(); }

private:
    struct Count {
        QString dataRoot;
        QString text;
        QDateTime when;
        int tries = 0;
    };
    void write(const Count& count);

    // Kept open between searches: closing the last connection of the database would write its log back.
    std::unique_ptr<jet::Connection> connection_;
    QList<Count> pending_;
};

} // namespace reader
