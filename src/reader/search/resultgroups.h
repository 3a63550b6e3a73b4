#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace widgets {
class CatalogueTree;
}

// The two-level result trees of the key-data extraction, the intelligent and the batch retrieval:
// group nodes (kind letter "a", not routed) with one child per record (kind letter "n" for a title
// match, "m" for a content match, "l" for an explanation), each opening its record when clicked.
namespace reader::resultgroups {

struct Record {
    QString xxbh;
    QString name;
};

struct Child {
    QString key;
    QString text;
};

struct Group {
    QString key;
    QString text;
    QList<Child> children;
};

// The key of the explanation group of the intelligent retrieval.
inline const QString explanationKey = QStringLiteral("a2620");

// A match group: one child per record that has both a number and a title (a record without
// either is skipped, the others stay), the title trimmed; the text counts the children.
Group matchGroup(const QString& groupKey, const QString& centre, bool titles, const QString& keyword,
                 const QList<Record>& records);
// The explanations of a keyword, children keyed "l".
Group explanationGroup(const QString& keyword, const QList<Record>& records);
// One group of the batch retrieval, index counted from 0 in input order.
Group batchGroup(int index, const QString& keyword, bool titles, const QList<Record>& records);

// The keywords of the batch box: separated by blanks (ideographic blanks too), in input order,
// each once.
QStringList batchKeywords(const QString& text);

// A group text with its count replaced by n (the text after the last "条数：").
QString withCount(const QString& text, int n);

// Adds the groups with image 1 and their children with image 2. A child whose key is taken
// (the same record under two groups of one kind) gets "#" and a number appended.
void addGroups(widgets::CatalogueTree* tree, const QList<Group>& groups);
// The tree's top-level nodes and their children as groups.
QList<Group> groupsOf(const widgets::CatalogueTree* tree);

// The information number a result node routes to: the key without its letter and "#" suffix.
QString nodeNumber(const QString& key);

// Keeps the children whose numbers are in keep; groups left empty are dropped, counts follow.
QList<Group> refine(const QList<Group>& groups, const QSet<QString>& keep);

} // namespace reader::resultgroups
