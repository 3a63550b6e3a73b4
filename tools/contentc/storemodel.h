#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace content {

// One row of a centre table. A null QString is stored as NULL (eee is null for entries that are
// only catalogue structure).
struct CentreRow {
    QString xxbh;
    QString name;
    QString link;
    QString mark;
    QString eee;
    QString jbnr;
    QString jbmc;
    QString bz;
    QString bb;
    QString nycd;
    QString cc;
};

// A name a developer types for an entry of a centre, for the exact match after a search: the key
// (store::termKey of the term), the term as written, the entry's number and a rank among entries of
// one key (0 the entry's own name, 1 another name of it, 2 a member reached through a derived type).
struct TermRow {
    QString key;
    QString term;
    QString xxbh;
    int rank = 0;
};

struct CentreTable {
    QString name; // "jszx"
    QList<CentreRow> rows;
    QList<TermRow> terms;
};

// A row of percode: a personal code record; bz names its file below the personal folder.
struct PersonalRecord {
    QString name;
    QString xxbh;
    QString mark;
    QString jblb;
    QString bz;
};

// A row of fzcd: a side-dictionary category (numall of 2 or 6 digits).
struct Category {
    QString numall;
    QString type;
};

// A file of the store: its path relative to the store root ("/" separated) and its bytes.
struct StoreFile {
    QString path;
    QByteArray bytes;
    bool executable = false; // a program the reader starts
};

// Everything a content store holds. The store writer turns it into databases and files; tests
// may also build or change one directly.
struct StoreModel {
    QList<CentreTable> tables; // rows in the order they are stored (ascending xxbh)
    QStringList indexTerms;
    QList<Category> categories;
    QList<PersonalRecord> personal;
    QList<StoreFile> files; // documents, pictures, personal files, fixed pages, source folders

    CentreTable& table(const QString& name);
    const CentreTable* findTable(const QString& name) const;
    // All ten centre tables, empty.
    static StoreModel withEmptyTables();
};

} // namespace content
