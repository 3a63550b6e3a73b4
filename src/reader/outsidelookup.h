#pragma once

#include <QString>

namespace reader {

class MainWindow;

// A look-up asked from outside the window (an editor's key, a dexview:// link, a second start): the
// window comes to the front and shows the page the words name, or the title search's results for them.
class OutsideLookup {
public:
    explicit OutsideLookup(MainWindow& w) : w_(w) {}

    void lookUp(const QString& text);
    // The record a text names exactly: a term a developer types for it ("GridView",
    // "System.Web.UI.WebControls.GridView", "GridView.DataBind", "List<T>"), else a title equal to the
    // text; empty when there is none.
    QString exactRecord(const QString& text) const;

private:
    MainWindow& w_;
};

} // namespace reader
