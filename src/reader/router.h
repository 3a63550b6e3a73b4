#pragma once

#include <QString>

namespace reader {

class MainWindow;

// The router and the catalogue tree's events: an information number becomes a shown document.
class Router {
public:
    explicit Router(MainWindow& w) : w_(w) {}

    void connectControls();

    // Routes a number to its record and document. Database errors pass to the caller.
    void openRecord(const QString& number); // gototree
    // The same for callers that have nowhere to report to: errors leave the previous document.
    void route(const QString& number);

    // The table expression of a number's centre, empty for an unknown prefix.
    static QString tableFor(const QString& number);
    // Records a visit in a 31-column history (pure, tested directly).
    static void recordVisit(QString (&codes)[2][31], qint16& position, const QString& number, const QString& title);
    // A folder name from the database that stays below its parent folder (no "..", no separators).
    static bool safeName(const QString& name);

    // The number of the record on screen (shown by the last routing, with the main browser still
    // there), or empty. A video record counts from its start, as it shows in a program of its own.
    QString shownRecord() const;

    // A link in a document to a document of the store (its file named after its number) opens as a
    // catalogue click does: routed, recorded in the history, selected in the catalogue. False for any
    // other link, which the browser follows itself.
    bool openLink(const QString& path);
    // Selects the number's node in the catalogue, or the nearest node above it that the catalogue shows,
    // opening branches on the way; a catalogue that does not hold it keeps its selection.
    void selectInCatalogue(const QString& number);
    // The number a linked document file is named after, when it has a centre; empty otherwise.
    static QString linkNumber(const QString& path);

    void nodeClick(int node);
    void treeClick();
    void treeMouseMove();

private:
    void setDocumentButton(int index, const QString& value);
    void keepShown(const QString& number);

    MainWindow& w_;
};

} // namespace reader
