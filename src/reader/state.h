#pragma once

#include "html/document.h"
#include "search/reportcache.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace reader {

// The members the reader's units share, under their given names, with their start values.
struct State {
    // Start-up and module switch.
    bool initDone = false;
    QString moduleGroup = "1";
    QString barTileIndex = "0";
    qint16 lastModuleIndex = 1;
    // The last module shown other than the search centre: its "关闭" goes back there.
    QString returnGroup;
    qint16 returnIndex = -1;
    bool tileRestored = false; // the resting tile is back under the module shown
    qint16 lastHoveredIndex = 1;
    bool hoverChanged = false; // the pointer moved to another entry (or the hover was reset)
    qint16 autoRunMode = 1;
    bool autoRunning = false;
    qint16 scrollStep = 0;
    bool indexSuggestions = false; // index suggestions while typing
    qint16 optionsLoaded = 0;
    QString contentFolder;
    bool tickerOn = false;
    bool extractionRunning = false;   // a key-data extraction is under way
    bool workBrowserIsSource = false; // documents are read from the work browser; key-data waits
    qint16 historyCursor = 0;         // back position of the reading history
    qint16 forwardCounter = 0;        // forward position of the reading history
    qint16 batchStepFlag = 1;
    int splitterDrag = 0;
    qint32 dragX = 0;
    qint16 documentButtonSet = 0;
    qint16 sideView = 0;
    bool manualExpand = false;

    // SQL pieces of the current centre.
    QString currentTable;
    QString listTable;
    QString treeSql;
    QString centreListQuery;
    QString centreSortedQuery;
    QString homeDocument;

    // Search state read by the switch.
    QString advancedCondition;
    bool advancedMenuOpen = false;
    QStringList highlightWords = {"", "", ""};
    QString rangeMode;
    QString locationMode;
    QString fieldMode;

    // Result list.
    QStringList resultCodes;
    qint32 resultCount = 0;

    // Routing and the reading history.
    QString documentPath;
    QString currentPrefix;
    QString currentKey;
    QString currentCode;
    QString currentTitle;
    QString lastOpenedKey;
    bool clickOpens = true;         // a single click on a node or result opens it
    bool navigatingHistory = false; // back or forward: the visit is not recorded again
    QString historyCodes[2][31];
    qint16 historyPosition = 0;

    // Thumbnails.
    qint16 thumbnailPage = 0;
    qint16 thumbnailLastPage = 0;
    QString thumbnailPath;

    // Tree building.
    qint16 nodeImage = 0;
    struct Slot {
        QString key;
        QString text;
    };
    QVector<Slot> nodeSlots; // grows with the largest tree built

    // Reading tools.
    qint16 hasSourceCode = 0;
    html::Document currentDocument; // the shown document, taken at each document complete
    qint16 searchColourIndex = 0;
    QString lastBookmarkKey;
    // The key-data report the keyword explanation renders: entries 1 to 8000 are its paragraphs.
    QString extractionKeyword;
    qint32 reportHitCount = 0;
    QVector<QString> reportLines = QVector<QString>(8001);

    // The key-data extraction (reportLines grows past 8000 lines when a report needs it).
    qint32 reportLineCount = 0;
    qint32 progressStep = 1;
    // Saved reports: rows 0 to 5 in the order of their list, row 6 the latest complete report.
    QVector<Report> reportCache = QVector<Report>(reportcache::rows);
    // True while reportLines hold a finished report (built to its end, or restored).
    bool reportComplete = false;

    // The record the router last showed and where the main browser then stood: the record on
    // screen for favourites and notes as long as the browser has not moved on.
    QString shownCode;
    QString shownLocation;

    // Favourites and notes: the information numbers of the entries of favouritesList (List3) and notesList (Combo7), in
    // order.
    QStringList favouriteCodes;
    QStringList noteCodes;

    // Title and index search.
    QString personalCodeTable; // external reference of the personal code table, set on first use
};

} // namespace reader
