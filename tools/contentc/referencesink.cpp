/*
 * Collects one import's pages, centre rows and index terms and passes them on. PageText builds a
 * page's HTML and its plain text side by side. ReferenceSink turns each document into a row and
 * writes its GBK-encoded page, plus one style sheet per folder, through the FileSink callback; it
 * also drops duplicate terms. finish then merges the buffered rows and terms into the StoreModel
 * and clears them, so documents added after it go into a new batch.
 */
#include "referencesink.h"

#include "markup.h"
#include "platform/gbk.h"
#include "store/layout.h"
#include "store/termkey.h"

#include <QRegularExpression>
#include <algorithm>

namespace content {

void PageText::text(const QString& t) {
    html += Markup::escape(t);
    plain += t;
}

void PageText::tag(const QString& markup) {
    html += markup;
}

void PageText::block() {
    plain += QLatin1Char('\n');
}

void PageText::code(const QString& language, const QString& code, CodeHighlighter* highlighter) {
    // Strips '\r', blank lines at both ends and the shared indentation. A code text that is all
    // blank adds nothing and leaves hasCode unset.
    QStringList lines = code.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return;
    // Examples are indented as they stood in the XML: the common indentation goes.
    int common = -1;
    for (const QString& line : std::as_const(lines)) {
        if (line.trimmed().isEmpty())
            continue;
        int n = 0;
        // A tab counts as one column, the same as a space. Lines indented 4 and 8 become 0 and 4.
        while (n < line.size() && (line[n] == QLatin1Char(' ') || line[n] == QLatin1Char('\t')))
            ++n;
        common = common < 0 ? n : std::min(common, n);
    }
    if (common > 0)
        for (QString& line : lines)
            line = line.mid(common);
    html += Markup::codeBlock(language, lines, highlighter);
    plain += lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    hasCode = true;
}

void PageText::link(const LinkTarget& to, const QString& label) {
    html += QStringLiteral("<a href=\"") + ReferenceSink::href(to) + QStringLiteral("\">") + Markup::escape(label) +
            QStringLiteral("</a>");
    plain += label;
}

QString ImportProblem::toString() const {
    return entry.isEmpty() ? archive + QStringLiteral(": ") + message
                           : archive + QStringLiteral(": ") + entry + QStringLiteral(": ") + message;
}

ReferenceSink::ReferenceSink(StoreModel& model, const QString& table, FileSink files)
    : model_(model), table_(table), files_(std::move(files)) {}

QString ReferenceSink::styleSheetName() {
    return QStringLiteral("reference.css");
}

QString ReferenceSink::href(const LinkTarget& target) {
    // The path goes up one folder and then into the target's folder, so it holds for a page that
    // lies in a sibling folder.
    const QString page =
        QStringLiteral("../") + target.folder + QLatin1Char('/') + store::layout::documentFileName(target.xxbh);
    return target.anchor.isEmpty() ? page : page + QLatin1Char('#') + target.anchor;
}

void ReferenceSink::addChapter(const QString& xxbh, const QString& title) {
    CentreRow row;
    row.xxbh = xxbh;
    row.name = title;
    rows_.append(row);
}

void ReferenceSink::addDocument(const QString& xxbh, const QString& title, const QString& folder, const PageText& page,
                                const QStringList& keywords, const QString& keyword, const QString& explanation) {
    CentreRow row;
    row.xxbh = xxbh;
    row.name = title;
    row.link = folder;
    row.eee = QStringLiteral("1");
    if (page.hasCode)
        row.cc = QStringLiteral("1");
    // The keyword pair is set only when both parts are present.
    if (!keyword.isEmpty() && !explanation.isEmpty()) {
        row.jbmc = keyword;
        row.jbnr = explanation.simplified();
    }
    // The searchable text is the keywords followed by the page's plain text, with whitespace
    // collapsed.
    row.mark = (keywords.join(QLatin1Char(' ')) + QLatin1Char(' ') + page.plain).simplified();
    rows_.append(row);
    const QString folderPath = store::layout::contentFolder + QLatin1Char('/') + folder + QLatin1Char('/');
    // The style sheet is written once per folder for the lifetime of this sink.
    if (!styledFolders_.contains(folder)) {
        styledFolders_.insert(folder);
        files_({folderPath + styleSheetName(), Markup::styleSheet().toUtf8()});
    }
    // Blocks that closed and reopened around code or grammar leave empty paragraphs behind.
    static const QRegularExpression emptyParagraph(QStringLiteral("<p>\\s*</p>\r?\n?"));
    QString body = page.html;
    body.remove(emptyParagraph);
    files_({folderPath + store::layout::documentFileName(xxbh),
            platform::gbk::encode(Markup::linkedPage(title, body, styleSheetName()))});
}

void ReferenceSink::addIndexTerm(const QString& term) {
    const QString t = term.trimmed();
    if (t.isEmpty() || seenTerms_.contains(t))
        return;
    seenTerms_.insert(t);
    terms_.append(t);
}

// There is one term row per term key and number. A repeat keeps the lowest rank (3 then 1 gives
// 1), and spellings that share a key keep the text of the first one.
void ReferenceSink::addTerm(const QString& term, const QString& xxbh, int rank) {
    const QString t = term.simplified();
    if (t.isEmpty() || xxbh.isEmpty())
        return;
    addIndexTerm(t);
    const QString key = store::termKey(t);
    const QString both = key + QLatin1Char('\n') + xxbh;
    if (const auto seen = seenTermRows_.constFind(both); seen != seenTermRows_.constEnd()) {
        TermRow& row = termRows_[seen.value()];
        row.rank = std::min(row.rank, rank);
        return;
    }
    seenTermRows_.insert(both, int(termRows_.size()));
    termRows_.append({key, t, xxbh, rank});
}

void ReferenceSink::finish() {
    // Stable sorts keep equal numbers in insertion order, so existing rows stay ahead of new rows
    // with the same number. Index terms already in the model are skipped, and term rows are
    // appended unsorted.
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const CentreRow& a, const CentreRow& b) { return a.xxbh < b.xxbh; });
    CentreTable& table = model_.table(table_);
    table.rows.append(rows_);
    std::stable_sort(table.rows.begin(), table.rows.end(),
                     [](const CentreRow& a, const CentreRow& b) { return a.xxbh < b.xxbh; });
    const QSet<QString> existing(model_.indexTerms.begin(), model_.indexTerms.end());
    for (const QString& t : std::as_const(terms_))
        if (!existing.contains(t))
            model_.indexTerms.append(t);
    table.terms.append(termRows_);
    rows_.clear();
    terms_.clear();
    termRows_.clear();
}

} // namespace content
