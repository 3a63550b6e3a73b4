#include "webbrowser.h"

#include "codefont.h"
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
#include <QWheelEvent>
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

void write(xmlOutputBuffer* out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    xmlOutputBufferWrite(out, int(utf8.size()), utf8.constData());
}

bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

QString attribute(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    const QString text = value ? QString::fromUtf8(reinterpret_cast<const char*>(value)) : QString();
    xmlFree(value);
    return text;
}

bool isCodeParagraph(const xmlNode* node) {
    if (!named(node, "p"))
        return false;
    const QString cls = attribute(node, "class").toLower();
    return cls == QLatin1String("a2") || cls == QLatin1String("a3");
}

// Every element that holds a code paragraph somewhere below it.
void collectCodeAncestors(xmlNode* node, QSet<const xmlNode*>& ancestors) {
    for (xmlNode* n = node->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (isCodeParagraph(n)) {
            for (const xmlNode* a = n->parent; a && a->type == XML_ELEMENT_NODE && !ancestors.contains(a);
                 a = a->parent)
                ancestors.insert(a);
        } else {
            collectCodeAncestors(n, ancestors);
        }
    }
}

// A start tag with its attributes; extraStyle goes after the element's own style, so it wins.
void writeStartTag(xmlOutputBuffer* out, const xmlNode* node, const QString& extraStyle = {}) {
    QString tag = QLatin1Char('<') + QString::fromUtf8(reinterpret_cast<const char*>(node->name));
    QString style = extraStyle;
    for (xmlAttr* a = node->properties; a; a = a->next) {
        xmlChar* raw = xmlNodeGetContent(reinterpret_cast<xmlNode*>(a));
        QString value = QString::fromUtf8(reinterpret_cast<const char*>(raw));
        xmlFree(raw);
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(a->name));
        if (!extraStyle.isEmpty() && name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0) {
            style = value + QLatin1Char(';') + extraStyle;
            continue;
        }
        tag += QLatin1Char(' ') + name + QStringLiteral("=\"") + value.toHtmlEscaped() + QLatin1Char('"');
    }
    if (!style.isEmpty())
        tag += QStringLiteral(" style=\"") + style.toHtmlEscaped() + QLatin1Char('"');
    write(out, tag + QLatin1Char('>'));
}

void writeEndTag(xmlOutputBuffer* out, const xmlNode* node) {
    static const QSet<QByteArray> voidNames = {"br", "img", "hr", "input", "wbr", "col", "area", "meta", "link"};
    const QByteArray name(reinterpret_cast<const char*>(node->name));
    if (voidNames.contains(name.toLower()))
        return;
    write(out, "</");
    write(out, name.constData());
    write(out, ">");
}

// Code is drawn in a box of its own: a one-cell table gives it an inner margin, a border and one
// background painted behind all its lines (the table's, drawn only with separate borders: a cell
// takes its paragraph's background).
// The paragraph itself must stay transparent, or Qt copies its background onto every run of text
// and each line paints over the descenders of the line above.
const char* const codeBoxOpen =
    "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"10\" border=\"1\" bgcolor=\"#f3f4f6\" "
    "style=\"border-color: #d5d9de; border-style: solid; border-collapse: separate; margin-top: 4px; "
    "margin-bottom: 4px;\"><tr><td style=\"border: none; padding: 10px 12px;\">";
const char* const codeBoxClose = "</td></tr></table>";

QString codeParagraphStyle() {
    return QStringLiteral("margin: 0px; background-color: transparent; white-space: pre; font-family: ") +
           widgets::CodeFont::cssFamilies();
}

// Search marks keep their background; on code their text turns white, so that no syntax colour
// sits on a background of its own hue.
const QString markOnCodeStyle = QStringLiteral("color: #ffffff");

void writeCodeContent(xmlOutputBuffer* out, xmlDoc* doc, xmlNode* node) {
    for (xmlNode* n = node->children; n; n = n->next) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            write(out, QString::fromUtf8(reinterpret_cast<const char*>(n->content)).toHtmlEscaped());
        } else if (n->type == XML_ELEMENT_NODE) {
            const bool mark = attribute(n, "style").contains(QLatin1String("background"), Qt::CaseInsensitive);
            writeStartTag(out, n, mark ? markOnCodeStyle : QString());
            writeCodeContent(out, doc, n);
            writeEndTag(out, n);
        } else if (n->type == XML_ENTITY_REF_NODE) {
            dump(out, doc, n);
        }
    }
}

void writeNode(xmlOutputBuffer* out, xmlDoc* doc, xmlNode* node, const QSet<const xmlNode*>& codeAncestors) {
    if (isCodeParagraph(node)) {
        write(out, codeBoxOpen);
        writeStartTag(out, node, codeParagraphStyle());
        writeCodeContent(out, doc, node);
        writeEndTag(out, node);
        write(out, codeBoxClose);
    } else if (codeAncestors.contains(node)) {
        writeStartTag(out, node);
        for (xmlNode* n = node->children; n; n = n->next)
            writeNode(out, doc, n, codeAncestors);
        writeEndTag(out, node);
    } else {
        dump(out, doc, node);
    }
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
            showDocument(html::Document::load(path), path);
            refused_ = false;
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
            refused_ = false;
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
        writeStartTag(out, body);
        QSet<const xmlNode*> codeAncestors;
        collectCodeAncestors(body, codeAncestors);
        bool inRun = false;
        for (xmlNode* n = body->children; n; n = n->next) {
            const bool wrap = isInline(n);
            if (wrap && !inRun)
                write(out, "<div>");
            else if (!wrap && inRun)
                write(out, "</div>");
            inRun = wrap;
            writeNode(out, doc, n, codeAncestors);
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
