/*
 * Turns a catalogue file's indented lines into entries whose information numbers are built by
 * appending each entry's own segment to its parent's number. One pass keeps, per level, the latest
 * entry's full number and its segment. A line that breaks a rule is reported to diagnostics and
 * skipped, and the rest of the file is still parsed. A segment is either written in brackets or
 * numbered on from the previous sibling, starting from store::layout::firstSegment for a first
 * child.
 */
#include "catalogueparser.h"

#include "store/layout.h"

#include <QRegularExpression>

namespace content {

namespace {

using store::layout::segmentWidth;

QString firstSegment(int level) {
    return QString::number(store::layout::firstSegment(level));
}

} // namespace

QList<CatalogueEntry> CatalogueParser::parse(const QString& prefix, const QString& text, const QString& file,
                                             Diagnostics& diagnostics) {
    QList<CatalogueEntry> entries;
    // Per level: the number of the latest entry and its own segment.
    QString latest[maxLevel + 1];
    QString latestSegment[maxLevel + 1];
    // Starting at 0 means the first entry must be at level 1, with no indentation.
    int currentLevel = 0;

    static const QRegularExpression explicitSegment(QStringLiteral("^\\[(\\d+)\\]\\s*(.*)$"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString raw = lines[n];
        // Lines from CRLF files lose their carriage return before any check.
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        const int lineNumber = n + 1;
        const QString trimmed = raw.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // A tab anywhere in the line, even in the title, rejects it.
        if (raw.contains(QLatin1Char('\t'))) {
            diagnostics.error(file, lineNumber, QStringLiteral("tab character: indent with two blanks a level"));
            continue;
        }
        int indent = 0;
        while (indent < raw.size() && raw[indent] == QLatin1Char(' '))
            ++indent;
        if (indent % 2 != 0) {
            diagnostics.error(file, lineNumber,
                              QStringLiteral("indentation of %1 blanks: use two a level").arg(indent));
            continue;
        }
        // Two blanks a level: 0 blanks is level 1, 4 blanks level 3.
        const int level = indent / 2 + 1;
        // An entry may go at most one level below the previous one: after a level 1 entry, 4
        // blanks (level 3) is reported as 2 levels below.
        if (level > currentLevel + 1) {
            diagnostics.error(file, lineNumber,
                              QStringLiteral("entry is indented %1 levels below its parent").arg(level - currentLevel));
            continue;
        }
        if (level > maxLevel) {
            diagnostics.error(file, lineNumber, QStringLiteral("catalogues have at most %1 levels").arg(maxLevel));
            continue;
        }

        QString rest = trimmed;
        QString document;
        // The last "->" splits, so a title may itself contain "->"; the document part must be a
        // single word.
        const qsizetype arrow = rest.lastIndexOf(QStringLiteral("->"));
        if (arrow >= 0) {
            document = rest.mid(arrow + 2).trimmed();
            rest = rest.left(arrow).trimmed();
            if (document.isEmpty() || document.contains(QLatin1Char(' '))) {
                diagnostics.error(file, lineNumber, QStringLiteral("\"->\" must be followed by one document name"));
                continue;
            }
        }

        QString segment;
        const auto m = explicitSegment.match(rest);
        if (m.hasMatch()) {
            segment = m.captured(1);
            rest = m.captured(2).trimmed();
            // A written segment must have exactly the width of its level.
            if (segment.size() != segmentWidth(level)) {
                diagnostics.error(file, lineNumber,
                                  QStringLiteral("number part [%1] must have %2 digits at level %3")
                                      .arg(segment)
                                      .arg(segmentWidth(level))
                                      .arg(level));
                continue;
            }
        }
        if (rest.isEmpty()) {
            diagnostics.error(file, lineNumber, QStringLiteral("entry without a title"));
            continue;
        }

        // A new branch at this level forgets the siblings of deeper levels.
        const bool hasSibling = level <= currentLevel && !latestSegment[level].isEmpty();
        // Deeper slots are cleared whenever an entry is added, so a sibling counts only under the
        // same parent. Without a written segment the next number is padded to the level's width:
        // at level 1, 09 is followed by 10, while 99 gives 100, which is too wide and reported.
        if (segment.isEmpty()) {
            if (!hasSibling) {
                segment = firstSegment(level);
            } else {
                const int next = latestSegment[level].toInt() + 1;
                segment = QString::number(next).rightJustified(segmentWidth(level), QLatin1Char('0'));
                if (segment.size() > segmentWidth(level)) {
                    diagnostics.error(
                        file, lineNumber,
                        QStringLiteral("no number left after %1 at this level").arg(latestSegment[level]));
                    continue;
                }
            }
        } else if (hasSibling && segment.toInt() <= latestSegment[level].toInt()) {
            // Written segments are compared as numbers with the previous sibling's, keeping file
            // order equal to catalogue order.
            diagnostics.error(file, lineNumber,
                              QStringLiteral("number part [%1] must be greater than the previous sibling's (%2)")
                                  .arg(segment, latestSegment[level]));
            continue;
        }

        // Level 1 hangs off prefix; a deeper entry's parent slot is always set, because the level
        // may be at most one below the previous entry. With prefix P, a first top entry is P11 and
        // its first child P111001.
        const QString parent = level == 1 ? prefix : latest[level - 1];
        CatalogueEntry entry;
        entry.line = lineNumber;
        entry.level = level;
        entry.xxbh = parent + segment;
        entry.title = rest;
        entry.document = document;
        entries.append(entry);

        latest[level] = entry.xxbh;
        latestSegment[level] = segment;
        // Clearing the deeper slots makes the next child of this entry start again at its level's
        // first segment.
        for (int deeper = level + 1; deeper <= maxLevel; ++deeper) {
            latest[deeper].clear();
            latestSegment[deeper].clear();
        }
        currentLevel = level;
    }
    return entries;
}

} // namespace content
