/*
 * Writes a StoreModel below a root folder as jet databases and plain files. write() builds the
 * main database with one table per centre and its _terms table, then a search database for each
 * centre that has one, the favourites database, 27 term index databases, the history database and
 * the two personal databases, and last each model file. Centre rows come from the model or, when
 * set, from a row source that may be read twice, once for the main table and once for the search
 * table. Each table is filled in one transaction, and its indexes are created after its rows.
 */
#include "storewriter.h"

#include "jet/connection.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "store/layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

namespace content {

namespace {

// The columns follow the fields of CentreRow and the order of centreColumns().
const QString centreTableColumns =
    QStringLiteral("(xxbh varchar(32), name varchar(255), link varchar(50), mark memo, eee varchar(50), jbnr memo, "
                   "jbmc varchar(255), bz memo, bb varchar(255), nycd varchar(255), cc varchar(50))");

// Adds rows through a record set on one table; null values are left unset.
class RowAdder {
public:
    // Opens a record set over the whole table for adding rows; the destructor closes it, which is
    // why each adder lives in its own braces and is gone before commitTrans.
    RowAdder(jet::Connection& connection, const QString& table) {
        records_.open(QStringLiteral("select * from ") + table, connection);
    }
    ~RowAdder() { records_.close(); }

    // Each field pairs a column with a pointer to its value. A null QString skips setField, so the
    // column stays NULL, while an empty but non-null QString is written as "".
    void add(std::initializer_list<std::pair<const char*, const QString*>> fields) {
        records_.addNew();
        for (const auto& [name, value] : fields)
            if (!value->isNull())
                records_.setField(QLatin1String(name), *value);
        records_.update();
    }

private:
    jet::Recordset records_;
};

} // namespace

StoreWriter::StoreWriter(const QString& root, const jet::Passwords& passwords) : root_(root), passwords_(passwords) {}

const QStringList& StoreWriter::centreColumns() {
    static const QStringList columns = {"xxbh", "name", "link", "mark", "eee", "jbnr",
                                        "jbmc", "bz",   "bb",   "nycd", "cc"};
    return columns;
}

QString StoreWriter::path(const QString& relative) const {
    return root_ + QLatin1Char('/') + relative;
}

void StoreWriter::forEachRow(const StoreModel& model, const QString& table,
                             const std::function<void(const CentreRow&)>& add) {
    // A row source replaces the model's rows entirely; the model's rows for that table are not
    // read.
    if (rowSource_) {
        rowSource_(table, add);
        return;
    }
    // A table the model lacks gives no rows, so its database table is created empty.
    if (const CentreTable* t = model.findTable(table))
        for (const CentreRow& row : t->rows)
            add(row);
}

void StoreWriter::write(const StoreModel& model) {
    // The databases come first, then each file of the model through writeFile.
    writeDatabases(model);
    for (const StoreFile& file : model.files)
        writeFile(file);
}

void StoreWriter::writeDatabases(const StoreModel& model) {
    writeCentreTables(model);
    writeSearchDatabases(model);
    writeIndexDatabases(model);
    writeUserDatabases();
    writePersonal(model);
}

void StoreWriter::writeFile(const StoreFile& file) {
    const QString target = path(file.path);
    // A folder that cannot be made shows up as the open failure below.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile out(target);
    // A short write counts as a failure, just like a failed open.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file.bytes) != file.bytes.size())
        throw std::runtime_error("cannot write " + target.toStdString() + ": " + out.errorString().toStdString());
    if (file.executable)
        out.setPermissions(out.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
}

void StoreWriter::create(jet::Connection& connection, const QString& relative, const QString& password) {
    const QString target = path(relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // The file is created with the password, then opened through a connection string carrying the
    // same password.
    jet::Connection::createDatabase(target, password);
    connection.open(jet::connectionString(target, password));
}

void StoreWriter::writeCentreTables(const StoreModel& model) {
    jet::Connection db;
    create(db, store::layout::mainDatabase, passwords_.main);
    for (const store::layout::Centre& centre : store::layout::centres()) {
        db.execute(QStringLiteral("create table ") + centre.table + QLatin1Char(' ') + centreTableColumns);
        db.beginTrans();
        {
            // The braces close the record set before commitTrans.
            RowAdder adder(db, centre.table);
            forEachRow(model, centre.table, [&](const CentreRow& r) {
                adder.add({{"xxbh", &r.xxbh},
                           {"name", &r.name},
                           {"link", &r.link},
                           {"mark", &r.mark},
                           {"eee", &r.eee},
                           {"jbnr", &r.jbnr},
                           {"jbmc", &r.jbmc},
                           {"bz", &r.bz},
                           {"bb", &r.bb},
                           {"nycd", &r.nycd},
                           {"cc", &r.cc}});
            });
        }
        db.commitTrans();
        // The router reads by number, the index module lists by title prefix.
        db.execute(QStringLiteral("create index xxbh on ") + centre.table + QStringLiteral(" (xxbh)"));
        db.execute(QStringLiteral("create index name on ") + centre.table + QStringLiteral(" (name)"));
        writeTermTable(db, model, centre.table);
    }
    db.close();
}

void StoreWriter::writeTermTable(jet::Connection& db, const StoreModel& model, const QString& table) {
    // Every centre has one, so that the reader's lookup never meets a missing table.
    const QString terms = table + QStringLiteral("_terms");
    // Created even when the model has no terms, with the index too; only the filling is skipped.
    db.execute(QStringLiteral("create table ") + terms +
               QStringLiteral(" (termkey varchar(255), term varchar(255), xxbh varchar(32), rank integer)"));
    const CentreTable* t = model.findTable(table);
    if (t && !t->terms.isEmpty()) {
        db.beginTrans();
        {
            RowAdder adder(db, terms);
            for (const TermRow& r : t->terms) {
                // The rank goes in as text, for example rank 2 as "2", since RowAdder takes only
                // strings.
                const QString rank = QString::number(r.rank);
                adder.add({{"termkey", &r.key}, {"term", &r.term}, {"xxbh", &r.xxbh}, {"rank", &rank}});
            }
        }
        db.commitTrans();
    }
    db.execute(QStringLiteral("create index termkey on ") + terms + QStringLiteral(" (termkey)"));
}

void StoreWriter::writeSearchDatabases(const StoreModel& model) {
    for (const store::layout::Centre& centre : store::layout::centres()) {
        const QString file = store::layout::searchDatabase(centre.table);
        // An empty file name means the centre has no search database.
        if (file.isEmpty())
            continue;
        jet::Connection db;
        create(db, file, passwords_.main);
        db.execute(QStringLiteral("create table ") + centre.table +
                   QStringLiteral(" (xxbh varchar(32), name varchar(255), mark memo)"));
        db.beginTrans();
        {
            RowAdder adder(db, centre.table);
            // Only entries with a document: the extraction opens every record it finds.
            forEachRow(model, centre.table, [&](const CentreRow& r) {
                if (!r.eee.isNull())
                    adder.add({{"xxbh", &r.xxbh}, {"name", &r.name}, {"mark", &r.mark}});
            });
        }
        db.commitTrans();
        db.execute(QStringLiteral("create index xxbh on ") + centre.table + QStringLiteral(" (xxbh)"));
        // Built after the commit so that the rebuild sees every row just added.
        writeSearchIndex(db, centre.table);
        db.close();
    }
    jet::Connection favourites;
    create(favourites, store::layout::favouritesDatabase, passwords_.main);
    // The favourites table starts empty; the reader fills it.
    favourites.execute(
        QStringLiteral("create table cellection (cellname varchar(255), name varchar(255), xxbh varchar(32))"));
    favourites.close();
}

void StoreWriter::writeSearchIndex(jet::Connection& db, const QString& table) {
    // A trigram index over titles and marks, read from the table itself: the reader's content searches
    // ask it for keywords of three characters or more instead of reading every mark. The reader asks for
    // single trigrams in a column, never for phrases, so the index keeps no positions: that halves it.
    const QString index = table + QStringLiteral("_fts");
    // With content= the index stores no copy of name and mark and reads them from the centre
    // table; 'rebuild' then scans that table's rows into the index.
    db.execute(QStringLiteral("create virtual table ") + index + QStringLiteral(" using fts5(name, mark, content='") +
               table + QStringLiteral("', tokenize='trigram', detail=column)"));
    db.execute(QStringLiteral("insert into ") + index + QLatin1Char('(') + index +
               QStringLiteral(") values('rebuild')"));
}

void StoreWriter::writeIndexDatabases(const StoreModel& model) {
    QStringList terms = model.indexTerms;
    // The sort ignores case and is stable, so "apple" and "Apple" keep their input order.
    std::stable_sort(terms.begin(), terms.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QMap<QChar, QStringList> byLetter;
    QStringList others;
    for (const QString& term : std::as_const(terms)) {
        // Only ASCII A to Z pick a letter database; an empty term, a digit or "Élan" goes to the
        // others list.
        const QChar first = term.isEmpty() ? QChar() : term.front().toUpper();
        if (first >= QLatin1Char('A') && first <= QLatin1Char('Z'))
            byLetter[first].append(term);
        else
            others.append(term);
    }
    const auto writeIndex = [&](const QString& file, const QStringList& list) {
        jet::Connection db;
        create(db, file, passwords_.index);
        db.execute(QStringLiteral("create table suoyin (sy varchar(255))"));
        db.beginTrans();
        {
            RowAdder adder(db, QStringLiteral("suoyin"));
            for (const QString& term : list)
                adder.add({{"sy", &term}});
        }
        db.commitTrans();
        // Text columns compare without case, so this index serves the prefix searches.
        db.execute(QStringLiteral("create index sy on suoyin (sy)"));
        db.close();
    };
    // Every letter gets a database, even one with no terms.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        writeIndex(store::layout::letterIndexDatabase(QLatin1Char(letter)), byLetter.value(QLatin1Char(letter)));
    writeIndex(store::layout::otherIndexDatabase, others);
}

void StoreWriter::writeUserDatabases() {
    jet::Connection history;
    // The history database takes the index password, not the main one.
    create(history, store::layout::historyDatabase, passwords_.index);
    history.execute(QStringLiteral(
        "create table howsearch (name varchar(255), datehow datetime, timehow datetime, readhow integer)"));
    history.execute(QStringLiteral("create index name on howsearch (name)"));
    // Every search writes a row: a write-ahead log spares each one the rewrite of a journal.
    history.execute(QStringLiteral("pragma journal_mode=wal"));
    history.close();
}

void StoreWriter::writePersonal(const StoreModel& model) {
    jet::Connection categories;
    // Categories and personal records share the personal password.
    create(categories, store::layout::categoryDatabase, passwords_.personal);
    categories.execute(QStringLiteral("create table fzcd (numall varchar(6), type varchar(255))"));
    categories.beginTrans();
    {
        RowAdder adder(categories, QStringLiteral("fzcd"));
        for (const Category& c : model.categories)
            adder.add({{"numall", &c.numall}, {"type", &c.type}});
    }
    categories.commitTrans();
    categories.close();

    jet::Connection personal;
    create(personal, store::layout::personalDatabase, passwords_.personal);
    personal.execute(QStringLiteral(
        "create table percode (name varchar(255), xxbh varchar(32), mark memo, jblb varchar(10), bz varchar(255))"));
    personal.beginTrans();
    {
        RowAdder adder(personal, QStringLiteral("percode"));
        for (const PersonalRecord& p : model.personal)
            adder.add({{"name", &p.name}, {"xxbh", &p.xxbh}, {"mark", &p.mark}, {"jblb", &p.jblb}, {"bz", &p.bz}});
    }
    personal.commitTrans();
    // percode gets only an xxbh index; fzcd gets none.
    personal.execute(QStringLiteral("create index xxbh on percode (xxbh)"));
    personal.close();
}

} // namespace content
