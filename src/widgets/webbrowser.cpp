#include "webbrowser.h"

#include "platform/fileerror.h"
#include "platform/paths.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <libxml/HTMLtree.h>
#include <libxml/tree.h>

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

bool isInline(const xmlNode* node) {
    static const QSet<QByteArray> inlineNames = {"a",    "abbr",  "b",    "big",    "cite",   "code",   "em",
                                                 "font", "i",     "img",  "kbd",    "label",  "q",      "s",
                                                 "samp", "small", "span", "strike", "strong", "sub",    "sup",
                                                 "tt",   "u",     "var",  "br",     "input",  "select", "textarea"};
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE)
        return true;
    return node->type == XML_ELEMENT_NODE &&
           inlineNames.contains(QByteArray(reinterpret_cast<const char*>(node->name)));
}

void dump(xmlOutputBuffer* out, xmlDoc* doc, xmlNode* node) {
    htmlNodeDumpFormatOutput(out, doc, node, nullptr, 0);
}

void write(xmlOutputBuffer* out, const char* text) {
    xmlOutputBufferWriteString(out, text);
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
    // Source-code paragraphs keep their lines.
    document()->setDefaultStyleSheet(QStringLiteral("p.a2, p.a3 { white-space: pre; }"));
    connect(this, &QTextBrowser::anchorClicked, this, &WebBrowser::followLink);
}

bool WebBrowser::navigate(const QString& path) {
    errorNumber_ = 0;
    const QString suffix = suffixOf(path);
    try {
        if (documentSuffixes.contains(suffix)) {
            showDocument(html::Document::load(path), path);
            return true;
        }
        if (pictureSuffixes.contains(suffix)) {
            const QString host = platform::hostPath(path);
            if (!QFileInfo::exists(host))
                throw platform::FileError(platform::FileNotFound, path);
            QImageReader reader(host);
            if (!reader.canRead())
                throw platform::FileError(platform::PathFileAccessError, path, reader.errorString());
            const int slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
            const QString name = path.mid(slash + 1);
            showDocument(html::Document::fromHtml(QStringLiteral("<html><body><img src=\"") + name.toHtmlEscaped() +
                                                      QStringLiteral("\"></body></html>"),
                                                  path),
                         path);
            return true;
        }
        errorNumber_ = platform::BadFileName;
    } catch (const platform::FileError& e) {
        errorNumber_ = e.number();
    }
    return false;
}

void WebBrowser::showDocument(const html::Document& loaded, const QString& path) {
    document_ = loaded;
    path_ = path;
    folder_ = folderOf(path);
    document()->clear();
    setHtml(displayHtml());
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    const int generation = ++generation_;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == generation_)
            emit documentComplete(path_);
    });
}

void WebBrowser::render() {
    const int x = horizontalScrollBar()->value();
    const int y = verticalScrollBar()->value();
    setHtml(displayHtml());
    // A long document is laid out lazily: the old position may lie beyond what is laid out yet.
    ensureLayout();
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

void WebBrowser::ensureLayout() {
    document()->documentLayout()->documentSize();
    // The scroll bars follow the size at once, not on the next event.
    const QSize viewport = this->viewport()->size();
    const QSizeF size = document()->size();
    verticalScrollBar()->setRange(0, std::max(0, int(size.height()) - viewport.height()));
    horizontalScrollBar()->setRange(0, std::max(0, int(size.width()) - viewport.width()));
}

// The document as Qt is given it: inline runs straight under <body> go into a <div> each, so that
// Qt lays each run out as one paragraph.
QString WebBrowser::displayHtml() {
    xmlDoc* doc = document_.xml();
    xmlOutputBuffer* out = xmlAllocOutputBuffer(nullptr);
    xmlNode* root = xmlDocGetRootElement(doc);
    write(out, "<html>");
    xmlNode* body = nullptr;
    for (xmlNode* n = root ? root->children : nullptr; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>("body")) == 0)
            body = n;
        else if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>("head")) == 0)
            dump(out, doc, n);
    }
    if (body) {
        write(out, "<body");
        for (xmlAttr* a = body->properties; a; a = a->next) {
            xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(a));
            const QByteArray escaped = QString::fromUtf8(reinterpret_cast<const char*>(value)).toHtmlEscaped().toUtf8();
            xmlFree(value);
            write(out, " ");
            write(out, reinterpret_cast<const char*>(a->name));
            write(out, "=\"");
            write(out, escaped.constData());
            write(out, "\"");
        }
        write(out, ">");
        bool inRun = false;
        for (xmlNode* n = body->children; n; n = n->next) {
            const bool wrap = isInline(n);
            if (wrap && !inRun)
                write(out, "<div>");
            else if (!wrap && inRun)
                write(out, "</div>");
            inRun = wrap;
            dump(out, doc, n);
        }
        if (inRun)
            write(out, "</div>");
        write(out, "</body>");
    }
    write(out, "</html>");
    xmlOutputBufferFlush(out);
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out)),
                                           qsizetype(xmlOutputBufferGetSize(out)));
    xmlOutputBufferClose(out);
    return html;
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
    if (type != QTextDocument::ImageResource)
        return QTextBrowser::loadResource(type, name);
    try {
        const QString reference = referenceOf(name);
        const QImage image(platform::hostPath(resolve(reference)));
        if (!image.isNull())
            return image;
    } catch (const platform::FileError&) {
    }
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
        if (navigate(path) && target.contains(QLatin1Char('#')))
            scrollToAnchor(target.section(QLatin1Char('#'), 1));
    } catch (...) {
    }
}

} // namespace widgets
