/*
 * Builds two-level result groups and reshapes them. children turns records into child entries
 * whose keys are a kind letter followed by the record number. matchGroup, explanationGroup and
 * batchGroup set each group's key and text. addGroups writes groups into a catalogue tree, and
 * groupsOf reads them back with any "#n" suffix removed. refine filters children by their number
 * and rewrites each group's count through withCount.
 */
#include "resultgroups.h"

#include "keydatasql.h"
#include "widgets/cataloguetree.h"

#include <QRegularExpression>

namespace reader::resultgroups {

namespace {
QList<Child> children(QChar letter, const QList<Record>& records) {
    QList<Child> out;
    out.reserve(records.size());
    for (const Record& r : records) {
        const QString title = r.name.trimmed();
        // Both fields are tested trimmed, but only the title is stored trimmed; the key keeps xxbh
        // as given.
        if (r.xxbh.trimmed().isEmpty() || title.isEmpty())
            continue;
        // Letter 'n' and xxbh "123" give the key "n123".
        out.append({letter + r.xxbh, title});
    }
    return out;
}
} // namespace

Group matchGroup(const QString& groupKey, const QString& centre, bool titles, const QString& keyword,
                 const QList<Record>& records) {
    Group g;
    g.key = groupKey;
    g.children = children(titles ? QChar('n') : QChar('m'), records);
    g.text = keydatasql::groupText(centre, titles, keyword, int(g.children.size()));
    return g;
}

Group explanationGroup(const QString& keyword, const QList<Record>& records) {
    Group g;
    g.key = explanationKey;
    g.children = children(QChar('l'), records);
    g.text = "关键词解释 " + keyword + " 条数：" + QString::number(g.children.size());
    return g;
}

Group batchGroup(int index, const QString& keyword, bool titles, const QList<Record>& records) {
    Group g;
    // Index 0 gives "a2701" and index 11 gives "a2712"; rightJustified pads without truncating, so
    // index 99 and above give three digits.
    g.key = "a27" + QString::number(index + 1).rightJustified(2, '0');
    g.children = children(titles ? QChar('n') : QChar('m'), records);
    g.text = keydatasql::groupText(QString::number(index + 1) + ". ", titles, keyword, int(g.children.size()));
    return g;
}

QStringList batchKeywords(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("[\\s\\x{3000}]+"));
    QStringList out;
    // SkipEmptyParts drops the empty pieces left by leading or trailing blanks; a repeated keyword
    // keeps only its first place.
    for (const QString& part : text.split(blanks, Qt::SkipEmptyParts))
        if (!out.contains(part))
            out.append(part);
    return out;
}

QString withCount(const QString& text, int n) {
    const QString mark = QStringLiteral("条数：");
    const int at = int(text.lastIndexOf(mark));
    // "X 条数：5" with n 3 becomes "X 条数：3"; a text without the mark gets " 条数：3" appended.
    return (at < 0 ? text + " " + mark : text.left(at + mark.size())) + QString::number(n);
}

void addGroups(widgets::CatalogueTree* tree, const QList<Group>& groups) {
    widgets::CatalogueTree::Batch batch(tree);
    for (const Group& g : groups) {
        const int parent = tree->addNode(0, g.key, g.text, 1);
        for (const Child& c : g.children) {
            QString key = c.key;
            // The first clash becomes key#2, the next key#3, and so on, until findKey returns 0.
            for (int n = 2; tree->findKey(key) != 0; ++n)
                key = c.key + '#' + QString::number(n);
            tree->addNode(parent, key, c.text, 2);
        }
    }
}

QList<Group> groupsOf(const widgets::CatalogueTree* tree) {
    QList<Group> out;
    // Nodes are numbered from 1 to nodeCount, and parent 0 marks a top-level node.
    for (int n = 1; n <= tree->nodeCount(); ++n) {
        const auto& node = tree->node(n);
        if (node.parent != 0)
            continue;
        Group g{node.key, node.text, {}};
        for (int child : node.children)
            g.children.append({tree->node(child).key.section('#', 0, 0), tree->node(child).text});
        out.append(g);
    }
    return out;
}

QString nodeNumber(const QString& key) {
    // "n123#2" gives "123": the letter and the suffix are both removed.
    return key.mid(1).section('#', 0, 0);
}

QList<Group> refine(const QList<Group>& groups, const QSet<QString>& keep) {
    QList<Group> out;
    for (const Group& g : groups) {
        Group kept{g.key, {}, {}};
        for (const Child& c : g.children)
            if (keep.contains(nodeNumber(c.key)))
                kept.children.append(c);
        // A group with no child left is dropped completely rather than kept with a count of 0.
        if (kept.children.isEmpty())
            continue;
        kept.text = withCount(g.text, int(kept.children.size()));
        out.append(kept);
    }
    return out;
}

} // namespace reader::resultgroups
