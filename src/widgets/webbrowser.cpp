#include "webbrowser.h"

#include "displayhtml.h"
#include "platform/fileerror.h"
#include "platform/files.h"
#include "platform/freememory.h"
#include "platform/paths.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

namespace widgets {

namespace {

const QStringList documentSuffixes = {QStringLiteral("htm"), QStringLiteral("html")};
const QStringList pictureSuffixes = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                     QStringLiteral("bmp"), QStringLiteral("gif")};

QString suffixOf(const QString& path) {
    const int slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? path.mid(dot + 1).toLower() : QString();
}

QString folderOf(const QString& path) {
    const int slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return slash >= 0 ? path.left(slash) : QString();
}

// A reference as the document wrote it: "E:\\x.jpg" parses as scheme "e", "..\\x.jpg" as a path.
QString referenceOf(const QUrl& url) {
    if (url.scheme().size() > 1)
        return url.toString(QUrl::RemoveFragment);
    const QString path = url.path(QUrl::FullyDecoded);
    return url.scheme().isEmpty() ? path : url.scheme() + QLatin1Char(':') + path;
}

} // namespace

WebBrowser::WebBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    // The view is read-only: formats laid over the page must not pile up in an undo stack.
    document()->setUndoRedoEnabled(false);
    // Source-code paragraphs keep their lines.
    document()->setDefaultStyleSheet(QStringLiteral("p.a2, p.a3 { white-space: pre; }"));
    connect(this, &QTextBrowser::anchorClicked, this, &WebBrowser::followLink);
}

bool WebBrowser::navigate(const QString& path) {
    errorNumber_ = 0;
    const QString suffix = suffixOf(path);
    try {
        if (documentSuffixes.contains(suffix)) {
            const QFileInfo info(platform::hostPath(path));
            if (info.isFile() && info.size() > largestDocument) {
                const QString notice =
                    QStringLiteral("<html><body><p>该文档太大（%1 MB），无法显示：可显示的文档最大为 %2 MB。</p>"
                                   "<p>%3</p></body></html>")
                        .arg((info.size() + (1 << 20) - 1) >> 20)
                        .arg(largestDocument >> 20)
                        .arg(path.toHtmlEscaped());
                showDocument(html::Document::fromHtml(notice, path), path);
                refused_ = true;
                return true;
            }
            try {
                showDocument(html::Document::load(path), path);
            } catch (const platform::FileError& e) {
                // Something stands in the file's place (a looping link included).
                if (e.number() == platform::FileNotFound || e.number() == platform::PathNotFound)
                    throw;
                showUnreadable(path, e.number());
                return true;
            }
            refused_ = false;
            return true;
        }
        if (pictureSuffixes.contains(suffix)) {
            const QString host = platform::hostPath(path);
            const QFileInfo info(host);
            if (!info.exists())
                throw platform::FileError(platform::FileNotFound, path);
            // A reader of a FIFO or a device would wait or read without end.
            if (!info.isFile() || !info.isReadable()) {
                showUnreadable(path, platform::PathFileAccessError);
                return true;
            }
            QImageReader reader(host);
            if (!reader.canRead())
                throw platform::FileError(platform::PathFileAccessError, path, reader.errorString());
            const int slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
            const QString name = path.mid(slash + 1);
            showDocument(html::Document::fromHtml(QStringLiteral("<html><body><img src=\"") + name.toHtmlEscaped() +
                                                      QStringLiteral("\"></body></html>"),
                                                  path),
                         path);
            refused_ = false;
            return true;
        }
        errorNumber_ = platform::BadFileName;
    } catch (const platform::FileError& e) {
        errorNumber_ = e.number();
    }
    return false;
}

void WebBrowser::showUnreadable(const QString& path, int number) {
    const QString notice =
        QStringLiteral("<html><body><p>该文档无法读取：它不是一个可以打开的文件。</p><p>%1</p></body></html>")
            .arg(path.toHtmlEscaped());
    showDocument(html::Document::fromHtml(notice, path), path);
    refused_ = true;
    errorNumber_ = number;
}

void WebBrowser::showDocument(const html::Document& loaded, const QString& path) {
    growing_ = false;
    renderWanted_ = false;
    document_ = loaded;
    path_ = path;
    folder_ = folderOf(path);
    document()->clear();
    showPage(false);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    const int generation = ++generation_;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == generation_)
            emit documentComplete(path_);
    });
}

void WebBrowser::render() {
    if (growing_) {
        renderWanted_ = true;
        return;
    }
    const int x = horizontalScrollBar()->value();
    const int y = verticalScrollBar()->value();
    showPage(true);
    // A long document is laid out lazily: the old position may lie beyond what is laid out yet.
    ensureLayout();
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

void WebBrowser::showPage(bool keepPage) {
    SearchMarks marks;
    const QString page = display_.write(document_.xml(), &marks);
    const size_t key = qHash(page);
    // Only marks came: the page stays, the new marks are laid over it, and the code colours are
    // painted again around them.
    if (keepPage && pageShown_ && (key == pageKey_ || pageGrown_) && marks.apply(document(), appliedMarks_)) {
        if (marks.marks().size() != appliedMarks_.size())
            display_.paint(document());
        appliedMarks_ = marks.marks();
        pageKey_ = key;
        pageGrown_ = false;
        shownVisible_ = marks.visibleSize();
        return;
    }
    pageGrown_ = false;
    shownVisible_ = marks.visibleSize();
    setHtml(page);
    display_.paint(document());
    // Qt's reading of a page takes several times what the page keeps.
    platform::releaseFreeMemory();
    pageShown_ = true;
    pageKey_ = key;
    appliedMarks_.clear();
    if (marks.apply(document(), appliedMarks_)) {
        appliedMarks_ = marks.marks();
        return;
    }
    // Marks that cannot be found in Qt's text of the page go as markup.
    pageShown_ = false;
    setHtml(display_.write(document_.xml(), nullptr));
    display_.paint(document());
    platform::releaseFreeMemory();
}

void WebBrowser::beginGrowth() {
    growing_ = true;
    renderWanted_ = false;
    leadBlocks_ = document()->blockCount();
    leadVisible_ = shownVisible_;
    leadMarks_ = appliedMarks_.size();
    // Parts replace the page's last block, which must be the empty one that closes it.
    if (leadBlocks_ < 2 || !document()->lastBlock().text().isEmpty())
        pageShown_ = false;
}

void WebBrowser::appendPart(const html::Document& part) {
    if (!growing_ || !pageShown_)
        return;
    // Qt's import, the code colours and the marks cost what the part holds, and so does the layout
    // of what the insert adds to the view.
    DisplayHtml display;
    SearchMarks marks;
    QTextDocument imported;
    imported.setUndoRedoEnabled(false);
    imported.setDefaultStyleSheet(document()->defaultStyleSheet());
    imported.setHtml(display.write(part.xml(), &marks));
    display.paint(&imported);
    const std::vector<SearchMarks::Mark>& found = marks.marks();
    const bool sameLead = imported.blockCount() >= leadBlocks_ && marks.visibleSize() >= leadVisible_ &&
                          found.size() >= leadMarks_ &&
                          std::equal(found.begin(), found.begin() + qsizetype(leadMarks_), appliedMarks_.begin());
    if (!sameLead || !marks.apply(&imported, {})) {
        // The page is given whole when the growth ends.
        pageShown_ = false;
        return;
    }
    // The empty block that closed the page is laid out as the gap before a line once a line follows
    // it: it comes again from the part, where a line follows it, with the part's lines.
    QTextCursor from(imported.findBlockByNumber(leadBlocks_ - 2));
    from.movePosition(QTextCursor::EndOfBlock);
    from.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    // In one edit block: a cursor moved outside one asks for the layout of the page up to it.
    QTextCursor at(document());
    at.beginEditBlock();
    const QTextBlock last = document()->lastBlock();
    at.setPosition(last.previous().position() + last.previous().length() - 1);
    at.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    at.removeSelectedText();
    at.insertFragment(QTextDocumentFragment(from));
    at.endEditBlock();
    const int shift = shownVisible_ - leadVisible_;
    for (size_t i = leadMarks_; i < found.size(); ++i) {
        SearchMarks::Mark m = found[i];
        m.start += shift;
        m.end += shift;
        appliedMarks_.push_back(m);
    }
    shownVisible_ += marks.visibleSize() - leadVisible_;
}

void WebBrowser::endGrowth(const html::Document& whole) {
    if (!growing_)
        return;
    growing_ = false;
    document_ = whole;
    pageGrown_ = pageShown_;
    if (renderWanted_ || !pageShown_) {
        renderWanted_ = false;
        render();
    }
}

void WebBrowser::ensureLayout() {
    document()->documentLayout()->documentSize();
    // The scroll bars follow the size at once, not on the next event.
    const QSize viewport = this->viewport()->size();
    const QSizeF size = document()->size();
    verticalScrollBar()->setRange(0, std::max(0, int(size.height()) - viewport.height()));
    horizontalScrollBar()->setRange(0, std::max(0, int(size.width()) - viewport.width()));
}

QString WebBrowser::selectionText() const {
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    text.replace(QChar::LineSeparator, QLatin1String("\r\n"));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

void WebBrowser::clearSelection() {
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
    document_.clearSelection();
}

void WebBrowser::scrollBy(int dx, int dy) {
    ensureLayout();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

bool WebBrowser::scrollToText(const QString& text) {
    if (text.isEmpty())
        return false;
    ensureLayout();
    const QTextCursor found = document()->find(text);
    if (found.isNull())
        return false;
    QTextCursor caret(document());
    caret.setPosition(found.selectionStart());
    setTextCursor(caret);
    // A line of context above the hit: the eye finds it at once.
    const int above = std::max(0, viewport()->height() / 4);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + cursorRect(caret).top() - above);
    const QRect at = cursorRect(caret);
    if (at.left() < 0 || at.right() > viewport()->width())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + at.left() - viewport()->width() / 4);
    return true;
}

qreal WebBrowser::zoomStep(qreal factor, int steps) {
    static const qreal ladder[] = {0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
    const int count = int(std::size(ladder));
    int at = 0;
    while (at + 1 < count && ladder[at + 1] <= factor + 0.001)
        ++at;
    // Off the ladder, a step down first lands on the step just below.
    if (steps < 0 && factor > ladder[at] + 0.001)
        ++steps;
    return ladder[std::clamp(at + steps, 0, count - 1)];
}

void WebBrowser::setZoomFactor(qreal factor) {
    factor = std::clamp(factor, minZoom, maxZoom);
    if (qFuzzyCompare(factor, zoom_))
        return;
    QScrollBar* bar = verticalScrollBar();
    const qreal at = bar->maximum() > 0 ? qreal(bar->value()) / bar->maximum() : 0.0;
    zoom_ = factor;
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    if (qFuzzyCompare(zoom_, 1.0)) {
        layout->setPaintDevice(nullptr);
    } else {
        const int dotsPerMeter = qRound(logicalDpiY() * zoom_ / 0.0254);
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(dotsPerMeter);
        device.setDotsPerMeterY(dotsPerMeter);
        zoomDevice_ = device;
        layout->setPaintDevice(&zoomDevice_);
    }
    document()->markContentsDirty(0, document()->characterCount());
    ensureLayout();
    bar->setValue(qRound(at * bar->maximum()));
}

void WebBrowser::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QTextBrowser::wheelEvent(event);
        return;
    }
    // Qt's own wheel zoom changes only the default font, which a document's style sheet overrides.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        emit zoomStepRequested(steps);
    event->accept();
}

void WebBrowser::contextMenuEvent(QContextMenuEvent* event) {
    bool open = true;
    try {
        if (contextMenuHandler_)
            open = contextMenuHandler_(event->pos());
    } catch (...) {
        open = true;
    }
    if (open)
        QTextBrowser::contextMenuEvent(event);
    else
        event->accept();
}

// References in documents are relative to the document's folder, with "\" or "/".
QString WebBrowser::resolve(const QString& reference) const {
    QString ref = reference;
    if (ref.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(ref).toLocalFile();
    ref.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const bool absolute = ref.startsWith(QLatin1Char('\\')) || (ref.size() > 1 && ref[1] == QLatin1Char(':'));
    return absolute ? ref : folder_ + QLatin1Char('\\') + ref;
}

QVariant WebBrowser::loadResource(int type, const QUrl& name) {
    if (type != QTextDocument::StyleSheetResource && type != QTextDocument::ImageResource)
        return QTextBrowser::loadResource(type, name);
    // Only a regular file of bounded size: a FIFO would wait for ever and /dev/zero read without
    // end, and the page shows without what it cannot have.
    QByteArray bytes;
    try {
        bytes = platform::files::readAll(
            resolve(referenceOf(name)), type == QTextDocument::StyleSheetResource ? largestStyleSheet : largestPicture);
    } catch (const platform::FileError&) {
        return type == QTextDocument::StyleSheetResource ? QVariant(QString()) : QVariant();
    }
    if (type == QTextDocument::StyleSheetResource)
        return QString::fromUtf8(bytes);
    QImage image;
    if (image.loadFromData(bytes))
        return image;
    return {};
}

void WebBrowser::followLink(const QUrl& url) {
    try {
        QString target = referenceOf(url);
        if (url.hasFragment())
            target += QLatin1Char('#') + url.fragment(QUrl::FullyDecoded);
        if (target.startsWith(QLatin1Char('#'))) {
            scrollToAnchor(target.mid(1));
            return;
        }
        if (url.scheme().size() > 1 && url.scheme() != QLatin1String("file"))
            return;
        QString path = resolve(target.section(QLatin1Char('#'), 0, 0));
        if (linkHandler_ && linkHandler_(path)) {
            // A link to one overload of a member lands on it.
            if (target.contains(QLatin1Char('#')))
                scrollToAnchor(target.section(QLatin1Char('#'), 1));
            return;
        }
        if (navigate(path) && target.contains(QLatin1Char('#')))
            scrollToAnchor(target.section(QLatin1Char('#'), 1));
    } catch (...) {
    }
}

} // namespace widgets
