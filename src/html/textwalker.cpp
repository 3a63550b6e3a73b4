/*
 * Flattens an HTML tree into the plain text a browser's inner text gives, with a segment list
 * tying each stretch to its node. walk and visit recurse through elements, and visitText rewrites
 * each text node's white space in place and appends it. Block boundaries only leave a pending
 * break that the next text or br turns into one newline. trimTrailingBlank drops a space that
 * would end up before a break, in the last walked segment or, once, in the node just before the
 * walk.
 */
#include "textwalker.h"

#include "domtools.h"

#include <QList>
#include <QString>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace html {

namespace {

bool named(const xmlNode* node, const std::unordered_set<std::string_view>& names) {
    return node->name && names.count(std::string_view(reinterpret_cast<const char*>(node->name))) > 0;
}

const std::unordered_set<std::string_view> blockNames = {
    "address", "article",  "aside",  "blockquote", "body",      "caption",  "center",     "dd",      "details",
    "dialog",  "dir",      "div",    "dl",         "dt",        "fieldset", "figcaption", "figure",  "footer",
    "form",    "frameset", "h1",     "h2",         "h3",        "h4",       "h5",         "h6",      "header",
    "hgroup",  "hr",       "html",   "legend",     "li",        "listing",  "main",       "menu",    "nav",
    "ol",      "optgroup", "option", "p",          "plaintext", "pre",      "section",    "summary", "table",
    "tbody",   "tfoot",    "thead",  "tr",         "ul",        "xmp"};
const std::unordered_set<std::string_view> hiddenNames = {"head",   "iframe", "noembed",  "noframes", "noscript",
                                                          "script", "style",  "template", "title"};
const std::unordered_set<std::string_view> preNames = {"listing", "plaintext", "pre", "textarea", "xmp"};

// Malformed bytes read as U+FFFD, one per byte, the way the offset maps count them.
void appendUtf16(std::u16string& out, const char* text, int length) {
    // ASCII bytes go straight through; longer sequences are read by dom::utf8Char, whose result
    // advances p and which yields the code point in cp.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + length;
    while (p < end) {
        if (*p < 0x80) {
            out.push_back(*p++);
            continue;
        }
        char32_t cp = 0;
        p += dom::utf8Char(p, end, cp);
        // Code points past the BMP become a surrogate pair: U+1F600 gives 0xD83D then 0xDE00.
        if (cp > 0xFFFF) {
            out.push_back(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

} // namespace

bool TextWalker::keepsWhiteSpace(const xmlNode* element) {
    if (element->type != XML_ELEMENT_NODE)
        return false;
    if (named(element, preNames))
        return true;
    // Read attribute values in place: this runs for every element walked.
    for (const xmlAttr* a = element->properties; a; a = a->next) {
        if (!a->name || !a->children || !a->children->content)
            continue;
        const char* name = reinterpret_cast<const char*>(a->name);
        const std::string_view value(reinterpret_cast<const char*>(a->children->content));
        if (qstricmp(name, "class") == 0 && dom::isElement(element, "p")) {
            // Source-code paragraphs are laid out line by line.
            size_t i = 0;
            while (i < value.size()) {
                while (i < value.size() && isBlank(value[i]))
                    ++i;
                size_t j = i;
                while (j < value.size() && !isBlank(value[j]))
                    ++j;
                const std::string_view c = value.substr(i, j - i);
                // Class tokens are split on blanks and compared without regard to case: class="x
                // A3" yields the tokens x and A3, and A3 matches.
                if (c.size() == 2 && (c[0] == 'a' || c[0] == 'A') && (c[1] == '2' || c[1] == '3'))
                    return true;
                i = j;
            }
        } else if (qstricmp(name, "style") == 0) {
            const QByteArray style = QByteArray(value.data(), qsizetype(value.size())).toLower();
            const int at = style.indexOf("white-space");
            // Any "pre" after "white-space" in the lowered style counts, so pre, pre-wrap and
            // pre-line all keep white space.
            if (at >= 0 && style.indexOf("pre", at) > at)
                return true;
        }
    }
    return false;
}

bool TextWalker::breaksText(const xmlNode* element) {
    return element->type == XML_ELEMENT_NODE &&
           (named(element, blockNames) || dom::isElement(element, "td") || dom::isElement(element, "th"));
}

bool TextWalker::inPreformatted(const xmlNode* node) {
    for (; node; node = node->parent)
        if (node->type == XML_ELEMENT_NODE && keepsWhiteSpace(node))
            return true;
    return false;
}

void TextWalker::walk(xmlNode* first, xmlNode* stop, bool pre) {
    for (xmlNode* n = first; n && n != stop; n = n->next) {
        visit(n, pre);
        // watchEnd is taken after the node's whole subtree has been flattened, so it marks where
        // that node's text ends.
        if (n == watch)
            watchEnd = int(text.size());
    }
}

void TextWalker::visit(xmlNode* node, bool pre) {
    switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
        visitText(node, pre);
        return;
    case XML_ELEMENT_NODE:
        break;
    default:
        return;
    }
    if (named(node, hiddenNames))
        return;
    const bool childPre = pre || keepsWhiteSpace(node);
    if (dom::isElement(node, "br")) {
        // A br first drops a trailing blank and turns any pending block break into a newline, then
        // adds its own, so "<p>a</p><br>" gives "a" and two newlines.
        trimTrailingBlank();
        flushPending();
        separator(u'\n', node);
        return;
    }
    if (dom::isElement(node, "td") || dom::isElement(node, "th")) {
        // A cell boundary stands for a block's break inside the previous cell, not for a row's.
        const bool rowStart =
            pending_ && (dom::isElement(pendingOwner_, "tr") || dom::isElement(pendingOwner_, "table") ||
                         dom::isElement(pendingOwner_, "tbody") || dom::isElement(pendingOwner_, "thead") ||
                         dom::isElement(pendingOwner_, "tfoot") || dom::isElement(pendingOwner_, "caption"));
        // Example: in <tr><td>a</td><td>b</td></tr> the tr break is still pending at the first
        // cell, so no tab goes in and a's text flushes the break; at the second cell nothing is
        // pending and a tab separates a and b.
        if (!rowStart) {
            // A break pending from a block inside the previous cell gives way to the tab; no tab
            // goes at the very start or right after a newline or tab.
            pending_ = false;
            const char16_t c = last();
            if (c != 0 && c != u'\n' && c != u'\t')
                separator(u'\t', node);
        }
        walk(node->children, nullptr, childPre);
        return;
    }
    if (named(node, blockNames)) {
        // Boundaries on both sides only mark a break as pending, so several in a row still give
        // one newline, and none is written unless text or a br follows.
        boundary(node);
        walk(node->children, nullptr, childPre);
        boundary(node);
        return;
    }
    walk(node->children, nullptr, childPre);
}

void TextWalker::visitText(xmlNode* node, bool pre) {
    const char* src = dom::textOf(node);
    const int length = int(std::strlen(src));
    const char* bytes = src;
    int count = length;
    QByteArray out;
    if (pre) {
        // Preformatted text only has CR and CR LF turned into LF: "a\r\nb\rc" becomes "a\nb\nc",
        // and the node is rewritten so offsets match its content.
        if (std::memchr(src, '\r', size_t(length))) {
            out.reserve(length);
            for (int i = 0; i < length; ++i) {
                if (src[i] == '\r') {
                    out += '\n';
                    if (i + 1 < length && src[i + 1] == '\n')
                        ++i;
                } else {
                    out += src[i];
                }
            }
            dom::setText(node, out.constData(), int(out.size()));
            bytes = dom::textOf(node);
            count = int(out.size());
        }
    } else {
        const char16_t before = last();
        // A leading blank is dropped at the body's start, after a pending block break, or after a
        // space, newline or tab already in the text.
        const bool dropLeading = pending_ || before == 0 || before == u' ' || before == u'\n' || before == u'\t';
        // Most text is collapsed already (it was walked before): copy only when it is not.
        bool clean = !(length > 0 && src[0] == ' ' && dropLeading);
        for (int i = 0; clean && i < length; ++i)
            clean = src[i] != '\t' && src[i] != '\n' && src[i] != '\r' && src[i] != '\f' &&
                    !(src[i] == ' ' && i + 1 < length && src[i + 1] == ' ');
        // Runs of blanks become one space, a leading run vanishing when dropLeading holds: "  a \n
        // b " becomes "a b ", its trailing space left for a later break to trim.
        if (!clean) {
            out.reserve(length);
            bool blank = false;
            for (int i = 0; i < length; ++i) {
                const char c = src[i];
                if (isBlank(c)) {
                    blank = true;
                    continue;
                }
                if (blank && !(out.isEmpty() && dropLeading))
                    out += ' ';
                blank = false;
                out += c;
            }
            if (blank && !(out.isEmpty() && dropLeading))
                out += ' ';
            dom::setText(node, out.constData(), int(out.size()));
            bytes = dom::textOf(node);
            count = int(out.size());
        }
    }
    // Text that collapsed to nothing adds no segment and leaves a pending break pending.
    if (count == 0)
        return;
    flushPending();
    const size_t from = text.size();
    appendUtf16(text, bytes, count);
    segments.push_back({node, int(text.size() - from), 0});
    // Remembered so that trimTrailingBlank leaves a space at the end of preformatted text alone.
    lastTextPre_ = pre;
}

void TextWalker::boundary(xmlNode* owner) {
    trimTrailingBlank();
    pending_ = true;
    pendingOwner_ = owner;
}

void TextWalker::flushPending() {
    if (!pending_)
        return;
    const char16_t c = last();
    // No newline at the very start of the text or right after another newline.
    if (c != 0 && c != u'\n')
        separator(u'\n', pendingOwner_);
    pending_ = false;
}

void TextWalker::separator(char16_t c, xmlNode* owner) {
    segments.push_back({owner, 1, c});
    text.push_back(c);
}

void TextWalker::trimTrailingBlank() {
    // While nothing has been walked yet, a blank ending the text just before the walk is cut from
    // that node, at most once per walker.
    if (segments.empty() && previous_ && !previousTrimmed && text.empty() && before_ == u' ') {
        const char* content = dom::textOf(previous_);
        dom::setText(previous_, content, int(std::strlen(content)) - 1);
        previousTrimmed = true;
        before_ = previousLength_ > 1 ? u'x' : beforePrevious_; // a collapsed blank follows no blank
        return;
    }
    // Only a space ending a non-preformatted text segment is cut; separators are left.
    if (segments.empty() || segments.back().separator != 0 || lastTextPre_ || text.back() != u' ')
        return;
    Segment& seg = segments.back();
    const char* content = dom::textOf(seg.node);
    // Dropping the node's last byte matches dropping the last UTF-16 unit, because an ASCII space
    // is one unit in both.
    dom::setText(seg.node, content, int(std::strlen(content)) - 1);
    text.pop_back();
    if (--seg.length == 0)
        segments.pop_back();
}

} // namespace html
