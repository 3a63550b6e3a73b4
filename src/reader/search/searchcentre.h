#pragma once

#include "keywordsearch.h"
#include "searchhistory.h"

#include <QList>
#include <QString>
#include <memory>

class QTimer;

namespace reader {

class MainWindow;

// The search centre panel: the multi-keyword query (Frame15), the range and content-type frames, "查看结果"
// and "返回查询界面". It also fills the result list for every keyword search.
class SearchCentre {
public:
    explicit SearchCentre(MainWindow& w);
    ~SearchCentre();

    void connectControls();

    // "查询": the keywords of firstKeyword (Text1), secondKeyword (Text3) and thirdKeyword (Text4) over the ticked
    // centres.
    void query();
    // A query of the search history ("多关键字：…") run again with its joins, the frame showing it.
    void rerun(const QString& historyText);
    // "查看结果" and "返回查询界面".
    void viewResults();
    void backToQuery();
    // "关闭": back to the module shown before the search centre (the technology centre when there was none).
    void close();
    // The technology centre's range box cannot be cleared.
    void rangeBoxClick(int index);

    // The keywords and joins of the query frame; empty keywords are left out.
    keywordsql::Query frameQuery() const;
    // The centres whose range boxes are ticked, in box order.
    QList<const keywordsql::Centre*> tickedCentres() const;

    // Fills the result list from the sources, each entry with its centre when the location is shown. Returns
    // the entries shown at once; 0 means nothing was found. The rest follows while the window runs.
    int showResults(const QList<ResultFeed::Source>& sources, QList<const keywordsql::Centre*>& unreadable,
                    const QString& wanted = {});
    ResultFeed& feed();
    // Tells the user which centres' search databases could not be read; false when there are none.
    bool tellUnreadable(const QList<const keywordsql::Centre*>& unreadable);
    // After a fill: the message for a keyword refused as too long, for centres that could not be read, or
    // noMatch when nothing was shown.
    void tellOutcome(int shown, const QList<const keywordsql::Centre*>& unreadable, const QString& noMatch);
    // Counts a search in the history table; a history that cannot be written never stops a search. A
    // read-only history is reported once; a locked one is written again a little later.
    void recordSearch(const QString& text);
    // The timer's try to write the counts a locked history did not take.
    void retryHistory();
    const SearchHistory& history() const { return history_; }

    KeywordSearch& keywords() { return keywords_; }

private:
    // Counts the query in the history and fills the result list; the entries shown at once.
    int runQuery(const keywordsql::Query& q, QList<const keywordsql::Centre*>& unreadable);

    MainWindow& w_;
    KeywordSearch keywords_;
    void counted(SearchHistory::Result result);

    SearchHistory history_;
    QTimer* historyRetry_ = nullptr;
    bool toldReadOnly_ = false;
    std::unique_ptr<ResultFeed> feed_;
};

} // namespace reader
