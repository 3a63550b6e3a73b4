#pragma once

#include "keywordsql.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

class QListWidgetItem;

namespace jet {
class Connection;
class Cursor;
class Error;
} // namespace jet

namespace reader {

class MainWindow;

// Fills the result list from searches a screenful at a time: the first rows are read at once, the
// rest in short slices between the window's events, so that tens of thousands of hits show at once
// and the window answers while the list grows. Any other fill of the list ends the one under way.
class ResultFeed : public QObject {
public:
    struct Attempt {
        QString sql;
        jet::Connection* connection = nullptr; // stays open while the feed reads it
    };
    struct Source {
        QList<Attempt> attempts;                    // tried in turn until one prepares (the index first)
        const keywordsql::Centre* centre = nullptr; // null: each row's centre is found by its number
    };

    explicit ResultFeed(MainWindow& w);
    ~ResultFeed() override;

    // Rows read before the list first shows: more than a screenful.
    static constexpr int firstScreen = 200;

    // Clears the list and starts filling it. Returns the number of entries shown at once; 0 means the
    // search found nothing (it has then run to its end). A source whose database cannot be read is
    // left out and named in unreadable. The entry numbered `wanted` (the page the keyword names) is
    // marked when it arrives and, unless the user has chosen another by then, made current and shown.
    int start(const QList<Source>& sources, bool withCentre, QList<const keywordsql::Centre*>& unreadable,
              const QString& wanted = {});
    // How an entry the keyword names stands out in the list.
    static void markAsWanted(QListWidgetItem* item);
    static bool isMarkedAsWanted(const QListWidgetItem* item);
    // Reads what remains now.
    void finish();
    // Stops reading; the list keeps what it shows.
    void cancel();
    bool filling() const { return filling_; }
    // True when the database refused a keyword as too long for a pattern: the search could not run.
    bool refused() const { return refused_; }
    // The message for such a keyword.
    static const char* const tooLong;

private:
    // Reads rows for about `budgetMs` (every row when negative) and adds them to the list.
    void read(int budgetMs, int atLeast);
    void slice();
    void flush();
    // Notes a failure of a source: a refused pattern, or a database that cannot be read.
    void failed(const jet::Error& error, const keywordsql::Centre* centre);

    MainWindow& w_;
    struct Open;
    std::vector<std::unique_ptr<Open>> open_;
    size_t current_ = 0;
    bool withCentre_ = false;
    bool filling_ = false;
    bool adding_ = false;
    bool refused_ = false;
    int generation_ = 0;
    QStringList texts_, titles_, codes_;
    QString wanted_;
    QList<const keywordsql::Centre*> lateUnreadable_;
};

} // namespace reader
