#pragma once

#include "displayhtml.h"
#include "html/document.h"
#include "searchmarks.h"

#include <QImage>
#include <QString>
#include <QTextBrowser>
#include <functional>
#include <vector>

namespace widgets {

// The embedded browser: shows an html::Document (or a picture as a picture document) in a
// QTextBrowser. Callers work on the document's tree through htmlDocument() and call render()
// once after changing it. Paths are program paths ("E:\orvane\...").
class WebBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit WebBrowser(QWidget* parent = nullptr);

    // Loads a document (.htm, .html) or a picture (.jpg, .jpeg, .png, .bmp, .gif) and shows it.
    // The load is synchronous; documentComplete follows on the next turn of the event loop.
    // Returns false, and leaves the view as it was, when the file is missing or of another kind;
    // errorNumber() then tells why (the platform's file error numbers).
    // A document file larger than largestDocument is not loaded: the view shows a notice saying so
    // instead (laying out tens of megabytes froze the window for minutes), navigate() returns true
    // and refused() tells. So does something that stands in the file's place and cannot be read (a
    // folder, a FIFO, a device, a looping link, a file without read permission).
    bool navigate(const QString& path);
    int errorNumber() const { return errorNumber_; }
    bool refused() const { return refused_; }
    static constexpr qint64 largestDocument = 8 * 1024 * 1024;
    // A page's style sheet or picture larger than these is left out, as is anything but a regular file.
    static constexpr qint64 largestStyleSheet = 1024 * 1024;
    static constexpr qint64 largestPicture = 32 * 1024 * 1024;
    // The path last navigated to successfully.
    QString locationPath() const { return path_; }

    // The shown document. Changes to it show after render().
    html::Document& htmlDocument() { return document_; }
    // Renders the document again, once, keeping the scroll position. When only search marks were
    // added, the page stays (with the selection) and the marks are laid over it.
    void render();

    // The selected text with CR LF between lines; empty without a selection.
    QString selectionText() const;
    void clearSelection();
    // Scrolls the view by pixels (positive: right and down), held at the ends.
    void scrollBy(int dx, int dy);
    // Brings the first occurrence of text (letter case aside) into view, a little below the top, and
    // puts the caret there without selecting it; false when the page does not hold it.
    bool scrollToText(const QString& text);

    // Asked before a context menu opens; false suppresses it. Without a handler the menu opens.
    using ContextMenuHandler = std::function<bool(const QPoint&)>;
    void setContextMenuHandler(ContextMenuHandler handler) { contextMenuHandler_ = std::move(handler); }

    // Asked before a link to a file is followed, with the file's program path; true when the handler
    // took the link, and the browser then does not navigate. Without a handler links navigate.
    using LinkHandler = std::function<bool(const QString& path)>;
    void setLinkHandler(LinkHandler handler) { linkHandler_ = std::move(handler); }

    // A page that grows at its end a part at a time, so that no turn of the event loop gives Qt the
    // whole of a long page. Between beginGrowth() and endGrowth() the view shows the page as last
    // rendered plus the parts appended; render() waits for endGrowth(), and a navigation ends the
    // growth. The rendered page must end in an empty block (what an empty paragraph at its end gives).
    void beginGrowth();
    // part: the page as it was rendered when the growth began followed by the new content, so that
    // Qt lays the content out in the same surroundings; only the new content is added to the view.
    void appendPart(const html::Document& part);
    bool growing() const { return growing_; }
    // Ends the growth: whole, whose text is the page now shown, becomes htmlDocument(). A render asked
    // for meanwhile follows now.
    void endGrowth(const html::Document& whole);

    // Lays out the whole document now (Qt lays out long documents lazily), so that scroll
    // ranges are final.
    void ensureLayout();

    // Zoom of the whole page (text, margins and pictures) as a factor, 1 being the document's own
    // size; kept across navigations. Held between minZoom and maxZoom.
    void setZoomFactor(qreal factor);
    qreal zoomFactor() const { return zoom_; }
    // The zoom steps steps away from factor on the ladder of steps (negative: smaller).
    static qreal zoomStep(qreal factor, int steps);
    static constexpr qreal minZoom = 0.5;
    static constexpr qreal maxZoom = 3.0;

    // Pictures of the document, resolved against its folder ("\" or "/", any letter case).
    QVariant loadResource(int type, const QUrl& name) override;

signals:
    void documentComplete(const QString& path);
    // Ctrl + wheel: the user asks for steps of zoom (positive: larger).
    void zoomStepRequested(int steps);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void showDocument(const html::Document& loaded, const QString& path);
    void showUnreadable(const QString& path, int number);
    // Gives Qt the page with its search marks; keepPage: when the page is the one shown and only
    // marks were added, they are laid over it.
    void showPage(bool keepPage);
    QString resolve(const QString& reference) const;
    void followLink(const QUrl& url);

    html::Document document_;
    DisplayHtml display_;
    // The page Qt was last given (without its marks) and the marks laid over it.
    bool pageShown_ = false;
    size_t pageKey_ = 0;
    std::vector<SearchMarks::Mark> appliedMarks_;
    int shownVisible_ = 0; // visible characters of the page shown
    bool growing_ = false;
    // The page as it stood when the growth began: its blocks, visible characters and marks.
    int leadBlocks_ = 0;
    int leadVisible_ = 0;
    size_t leadMarks_ = 0;
    bool renderWanted_ = false;
    // The page was shown in parts: its key is not known, the marks' check of its text stands for it.
    bool pageGrown_ = false;
    QString path_;
    QString folder_;
    int errorNumber_ = 0;
    bool refused_ = false;
    int generation_ = 0;
    ContextMenuHandler contextMenuHandler_;
    LinkHandler linkHandler_;
    // Zoom works through the layout's paint device: a device of higher resolution makes Qt lay
    // out every point size and pixel length larger.
    QImage zoomDevice_;
    qreal zoom_ = 1.0;
};

} // namespace widgets
