#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The SQL texts of the keyword searches over the centres' search databases. Keywords enter each text only
// through jet::quote(): a keyword changes what is searched for and nothing else.
namespace reader::keywordsql {

struct Centre {
    int box;              // its range box (Check4 element)
    QString table;        // the table, in its search database and in the main content database
    QString caption;      // the centre's name, shown with its entries
    QString prefix;       // the first six digits of its information numbers
    QString databaseFile; // below the data root
};

// The six centres in the order of their range boxes.
const QList<Centre>& centres();
const Centre* centreOfTable(const QString& table);
const Centre* centreOfCode(const QString& code);
// The table name inside a table text: " slzx" and "[;database=…].jszx" both give the bare name.
QString bareTable(const QString& tableText);

// The full-text index table beside a centre table.
QString indexTable(const QString& table);

enum class Join { And, Or };

// Keywords combined left to right: joins[i] joins keywords[i + 1] to what precedes it.
struct Query {
    QStringList keywords;
    QList<Join> joins;
    bool titlesOnly = false;
    // "%" and "_" stand for themselves; otherwise they are the wildcards of LIKE, as in the title search.
    bool literal = false;
};

// A keyword the trigram index answers exactly: three characters or more, and no wildcard of LIKE unless
// the keyword is taken literally.
bool indexable(const QString& keyword, bool literal = false);

// The condition for one keyword: a LIKE on the title, and on the mark unless titlesOnly.
QString keywordCondition(const QString& keyword, bool titlesOnly, bool literal = false);
// What the index is asked for: one expression that finds every record the query can match (a keyword joined
// by 与 to an indexable one needs no lookup of its own). Empty when a record could match through keywords the
// index cannot answer alone: then LIKE reads every record.
QString matchExpression(const Query& query);
// The query's condition. With an index table reference the records are first looked up in the index; the
// LIKE conditions beside the lookup keep the result exactly that of LIKE.
QString condition(const Query& query, const QString& indexReference = {}, const QString& indexName = {});
// Name and number of every matching record, in number order.
QString select(const QString& tableReference, const QString& condition);

// A multi-keyword query as the search history keeps it: "多关键字：" and the keywords with their joins
// ("多关键字：sql 与 group 或 view"). A title search keeps its text as typed.
QString historyText(const Query& query);
// The query of such a history text; false for any other text (a title search, an older row).
bool fromHistoryText(const QString& text, Query& query);

// The text given to MATCH for one indexable keyword, in one column or in both: it finds every record holding the
// keyword and a few more, which need the LIKE beside it.
QString matchText(const QString& keyword, const QString& column = {});

} // namespace reader::keywordsql
