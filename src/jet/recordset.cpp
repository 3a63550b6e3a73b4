/*
 * Caches the rows of one query and offers a cursor over them with Jet-style navigation and
 * editing. RowStore keeps cells in one flat vector, `columns` per row. Their bytes sit in an
 * arena, go to a temporary file once the arena is over budget, or, for long values of a keyset
 * set, are read again by row id when asked for. Recordset::open translates the statement through
 * the Session and tries the keyset form, whose first column is the row id, before the plain one.
 * Edits gather in `pending` until update() writes them by row id. Deleted rows are only flagged,
 * and navigation skips them. The session keeps every open set so it can detach them when the
 * connection closes.
 */
#include "recordset.h"

#include "connection.h"
#include "error.h"
#include "logging.h"
#include "rowstore.h"
#include "session.h"
#include "sqltext.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>
#include <sqlite3.h>
#include <unordered_set>

namespace jet {

namespace {

// Values longer than this are read from the database when asked for (record sets with row ids).
constexpr int kDeferBytes = 256;

// Doubles embedded quotes and wraps the result, so a"b becomes "a""b" and any name is a single SQL
// identifier.
QByteArray quoted(const QByteArray& identifier) {
    QByteArray out = identifier;
    out.replace('"', "\"\"");
    return '"' + out + '"';
}

// A 128-bit digest of a row for DISTINCT. Text compared under NOCASE is folded (ASCII letters,
// as SQLite's NOCASE does) eight bytes at a time.
struct RowDigest {
    // The two 64-bit halves come from two separately mixed lanes of Digester.
    quint64 a, b;
    bool operator==(const RowDigest& other) const { return a == other.a && b == other.b; }
};
struct RowDigestHash {
    // b is multiplied before the xor so that digests sharing one half still spread over the
    // buckets.
    size_t operator()(const RowDigest& d) const { return size_t(d.a ^ (d.b * 0x9E3779B97F4A7C15ull)); }
};

// Lowercases all eight bytes at once. The high bit is cleared, then two additions set a byte's
// high bit when it is at least 'A', or above 'Z'; no carry crosses bytes. Bytes in range whose own
// high bit was clear get 0x20 added. Example: 0x41 + 0x3F = 0x80 and 0x41 + 0x25 = 0x66, so 'A'
// becomes 0x61, 'a'.
quint64 foldAscii(quint64 w) {
    const quint64 ones = 0x0101010101010101ull, high = 0x8080808080808080ull;
    const quint64 heptets = w & ~high;
    const quint64 atLeastA = heptets + (0x80 - 'A') * ones;
    const quint64 aboveZ = heptets + (0x80 - 'Z' - 1) * ones;
    const quint64 upper = atLeastA & ~aboveZ & ~w & high;
    return w | (upper >> 2);
}

// MurmurHash3's 64-bit finalizer, so every input bit affects every output bit.
quint64 fmix(quint64 k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ull;
    k ^= k >> 33;
    return k;
}

// Feeds 64-bit words into two lanes, one xor-multiply-rotate and one add-multiply-shift, so a
// collision needs both lanes to collide at once.
class Digester {
public:
    void word(quint64 w) {
        a_ = (a_ ^ w) * 0x9E3779B97F4A7C15ull;
        a_ = (a_ << 27) | (a_ >> 37);
        b_ = (b_ + w) * 0xC2B2AE3D27D4EB4Full;
        b_ ^= b_ >> 31;
    }
    void bytes(const char* data, int length, bool fold) {
        // The length goes first. This keeps "ab","c" apart from "a","bc" across columns, and keeps
        // "a" apart from "a" followed by a zero byte, despite the zero-padded tail.
        word(quint64(length));
        int i = 0;
        for (; i + 8 <= length; i += 8) {
            quint64 w;
            std::memcpy(&w, data + i, 8);
            word(fold ? foldAscii(w) : w);
        }
        if (i < length) {
            quint64 w = 0;
            std::memcpy(&w, data + i, size_t(length - i));
            word(fold ? foldAscii(w) : w);
        }
    }
    // b is finalised together with a, so the halves depend on each other.
    RowDigest digest() const { return {fmix(a_), fmix(b_ + a_)}; }

private:
    quint64 a_ = 0x243F6A8885A308D3ull;
    quint64 b_ = 0x13198A2E03707344ull;
};

// Null and invalid variants bind SQL NULL. true is stored as -1 and false as 0; dates and times
// are bound as text.
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, index, value.toBool() ? -1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `bytes` is a local
        // that dies at return. The same holds for each text case below.
        sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDate: {
        const QByteArray text = value.toDate().toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QTime: {
        const QByteArray text = value.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime: {
        // A space between date and time, for example "2020-01-31 08:05:00", not the ISO "T".
        const QByteArray text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        // Any other type is bound as its string form.
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

} // namespace

// ---------------------------------------------------------------- RowStore

size_t RowStore::arenaBudget = size_t(64) * 1024 * 1024;

// Cached lazy statements belong to the session's connection and must be finalized before it
// closes.
RowStore::~RowStore() {
    finalizeStatements();
}

void RowStore::finalizeStatements() {
    for (sqlite3_stmt* stmt : lazyStatements)
        sqlite3_finalize(stmt);
    lazyStatements.clear();
}

// Picks where one cell's value lives. NULL keeps no bytes. A long text or blob that may be
// deferred keeps only its length and becomes Lazy. Once the arena would pass its budget, values
// over 64 bytes are spilled. Everything else is appended inline. Example: with the arena 10 bytes
// under budget, a 100-byte value is spilled and a 40-byte one still goes inline.
void RowStore::store(sqlite3_stmt* stmt, int column, Cell& cell, bool mayDefer) {
    const int type = sqlite3_column_type(stmt, column);
    cell.type = quint8(type);
    if (type == SQLITE_NULL) {
        cell.kind = Null;
        cell.length = 0;
        return;
    }
    // The pointer is taken before sqlite3_column_bytes, as SQLite requires, so the length is that
    // of the converted text.
    const char* data = type == SQLITE_BLOB ? static_cast<const char*>(sqlite3_column_blob(stmt, column))
                                           : reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int length = sqlite3_column_bytes(stmt, column);
    cell.length = length;
    if (mayDefer && length > kDeferBytes && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
        cell.kind = Lazy;
        return;
    }
    if (arena.size() + size_t(length) > arenaBudget && length > 64) {
        if (!spill) {
            spill = std::make_unique<QTemporaryFile>();
            if (!spill->open())
                throw Error(QStringLiteral("No temporary file for a large result"), source);
        }
        cell.kind = Spilled;
        // New data goes at the end of the file. The seek is needed because bytes() moves the file
        // position when reading.
        cell.offset = spill->size();
        spill->seek(cell.offset);
        if (spill->write(data, length) != length)
            throw Error(QStringLiteral("Could not write a large result to a temporary file"), source);
        return;
    }
    cell.kind = Inline;
    cell.offset = qint64(arena.size());
    arena.append(data, size_t(length));
}

// In keyset form, column 0 is the row id: it is excluded from `columns`, and every index c maps to
// statement column c + first.
void RowStore::load(sqlite3_stmt* stmt, bool distinct) {
    const int first = keyset ? 1 : 0;
    columns = sqlite3_column_count(stmt) - first;
    std::vector<bool> defer(size_t(qMax(columns, 0)), false);
    std::vector<bool> nocase(size_t(qMax(columns, 0)), false);
    for (int c = 0; c < columns; ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt, c + first));
        names.append(name);
        const char* origin = sqlite3_column_origin_name(stmt, c + first);
        const char* originTable = sqlite3_column_table_name(stmt, c + first);
        const char* originDb = sqlite3_column_database_name(stmt, c + first);
        // A column is "ours" only when SQLite traces it straight to a column of the set's table.
        // Expressions and joined tables are not.
        const bool ours =
            origin && originTable && QString::fromUtf8(originTable).compare(table, Qt::CaseInsensitive) == 0;
        // An empty origin marks a column that can neither be written nor read again by row id; in
        // a plain set that is every column.
        origins.append(keyset && ours ? QByteArray(origin) : QByteArray());
        defer[size_t(c)] = keyset && ours;
        if (distinct && origin && originTable) {
            const char* collation = nullptr;
            // For DISTINCT, the declared collation of the source column decides whether its text
            // is compared without ASCII case.
            sqlite3_table_column_metadata(sqlite3_db_handle(stmt), originDb, originTable, origin, nullptr, &collation,
                                          nullptr, nullptr, nullptr);
            nocase[size_t(c)] = collation && qstricmp(collation, "NOCASE") == 0;
        }
    }
    // One lazily prepared re-read statement per column, all empty at first.
    lazyStatements.assign(size_t(qMax(columns, 0)), nullptr);

    std::unordered_set<RowDigest, RowDigestHash> seen;
    int rc;
    qint64 ordinal = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (distinct) {
            Digester digester;
            for (int c = 0; c < columns; ++c) {
                const int column = c + first;
                const int type = sqlite3_column_type(stmt, column);
                // Integers are tagged and digested as doubles, so 1 and 1.0 count as duplicates,
                // as SQL equality treats them.
                digester.word(quint64(type == SQLITE_INTEGER ? SQLITE_FLOAT : type));
                if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                    double d = sqlite3_column_double(stmt, column);
                    // Turns -0.0 into +0.0, whose bits differ, so both zeros give one digest.
                    if (d == 0)
                        d = 0;
                    quint64 bits;
                    std::memcpy(&bits, &d, 8);
                    digester.word(bits);
                } else if (type == SQLITE_TEXT) {
                    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
                    digester.bytes(text, sqlite3_column_bytes(stmt, column), nocase[size_t(c)]);
                } else if (type == SQLITE_BLOB) {
                    const char* blob = static_cast<const char*>(sqlite3_column_blob(stmt, column));
                    digester.bytes(blob, sqlite3_column_bytes(stmt, column), false);
                }
            }
            // A row whose digest was already seen is not stored, and it takes no ordinal.
            if (!seen.insert(digester.digest()).second)
                continue;
        }
        // Keyset sets keep each row's real row id for later reads and writes; plain sets number
        // rows 0, 1, 2 in order.
        rowids.push_back(keyset ? sqlite3_column_int64(stmt, 0) : ordinal++);
        const size_t base = cells.size();
        cells.resize(base + size_t(columns));
        for (int c = 0; c < columns; ++c)
            store(stmt, c + first, cells[base + size_t(c)], defer[size_t(c)]);
        deleted.push_back(0);
    }
    // Any step error throws; open() finalizes the statement.
    if (rc != SQLITE_DONE)
        throw Error(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt))), source);
    // count tracks live rows and drops on delete, while rows() keeps every stored row.
    count = rows();
    position = 0;
}

// Returns a cell's raw bytes by where store() put them. A Lazy cell is read by its row id through
// one statement per column, prepared on first need and cached. A row that has since gone yields
// empty bytes.
QByteArray RowStore::bytes(int row, int column) {
    const Cell& c = cell(row, column);
    switch (c.kind) {
    case Null:
        return {};
    case Inline:
        return QByteArray(arena.data() + c.offset, c.length);
    case Spilled: {
        spill->seek(c.offset);
        return spill->read(c.length);
    }
    case Lazy: {
        if (!session || !session->isOpen())
            throw Error(QStringLiteral("The connection is closed"), source);
        sqlite3_stmt*& stmt = lazyStatements[size_t(column)];
        if (!stmt) {
            const QByteArray sql = "select " + quoted(origins[column]) + " from " + quoted(schema.toUtf8()) + "." +
                                   quoted(table.toUtf8()) + " where _rowid_ = ?";
            if (sqlite3_prepare_v2(session->db(), sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
                const QString message = QString::fromUtf8(sqlite3_errmsg(session->db()));
                sqlite3_finalize(stmt);
                // The slot is cleared so the next call prepares the statement again instead of
                // using a failed one.
                stmt = nullptr;
                throw Error(message, source);
            }
        }
        sqlite3_bind_int64(stmt, 1, rowids[size_t(row)]);
        QByteArray result;
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const int type = sqlite3_column_type(stmt, 0);
            const char* data = type == SQLITE_BLOB ? static_cast<const char*>(sqlite3_column_blob(stmt, 0))
                                                   : reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            result = QByteArray(data, sqlite3_column_bytes(stmt, 0));
        }
        // Reset so the cached statement can be bound and stepped again for another row.
        sqlite3_reset(stmt);
        return result;
    }
    }
    return {};
}

// Reads every column that has an origin for one row in a single select by row id, and stores it
// again with deferral allowed. Columns without an origin keep their cells. If the row no longer
// exists, nothing changes. New inline bytes are appended, and the row's old bytes stay in the
// arena.
void RowStore::refresh(int row) {
    QByteArray list;
    QList<int> columnsRead;
    for (int c = 0; c < columns; ++c) {
        if (origins[c].isEmpty())
            continue;
        if (!list.isEmpty())
            list += ", ";
        list += quoted(origins[c]);
        columnsRead.append(c);
    }
    if (columnsRead.isEmpty())
        return;
    const QByteArray sql =
        "select " + list + " from " + quoted(schema.toUtf8()) + "." + quoted(table.toUtf8()) + " where _rowid_ = ?";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(session->db(), sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(session->db()));
        sqlite3_finalize(stmt);
        throw Error(message, source);
    }
    sqlite3_bind_int64(stmt, 1, rowids[size_t(row)]);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < columnsRead.size(); ++i)
            store(stmt, i, cell(row, columnsRead[i]), true);
    }
    sqlite3_finalize(stmt);
}

// ---------------------------------------------------------------- Recordset

Recordset::Recordset() = default;

Recordset::~Recordset() {
    close();
}

// Any set already open is closed first. rows_ is assigned only after a successful load, so a throw
// leaves the set closed.
void Recordset::open(const QString& jetSql, Connection& connection) {
    close();
    if (!connection.isOpen())
        throw Error(QStringLiteral("The connection is closed"), redact(jetSql));
    std::shared_ptr<Session> session = connection.session();
    const Translation translation = session->translate(jetSql);

    auto rows = std::make_unique<RowStore>();
    rows->session = session;
    rows->source = redact(jetSql);

    sqlite3_stmt* stmt = nullptr;
    if (translation.singleTable) {
        // A view or a table without row ids refuses the keyset form: fall back to the plain one.
        try {
            stmt = session->prepare(translation.keysetSql, jetSql);
            rows->keyset = true;
            // A de-duplicated keyset set is read-only.
            rows->writable = !translation.distinct;
            rows->schema = translation.schema;
            rows->table = translation.table;
        } catch (const Error& e) {
            qCInfo(jetLog).noquote() << "keyset form refused, plain form used:" << e.message()
                                     << "in:" << e.statement();
            // Cleared so the plain form is prepared below.
            stmt = nullptr;
        }
    }
    if (!stmt)
        stmt = session->prepare(translation.sql, jetSql);
    try {
        // Duplicates are removed here only for the keyset form; the plain statement runs as
        // translated.
        rows->load(stmt, rows->keyset && translation.distinct);
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    sqlite3_finalize(stmt);
    rows_ = std::move(rows);
    // Registers the set with the session so a closing connection can detach it.
    session->add(this);
}

// Pending edits are dropped, not written.
void Recordset::close() {
    if (!rows_)
        return;
    if (rows_->session)
        rows_->session->remove(this);
    rows_.reset();
}

// Unlike close(), it does not call remove() on the session.
void Recordset::detach() {
    // The connection closes: so does the record set (its pending changes are dropped).
    if (rows_) {
        rows_->finalizeStatements();
        rows_->session.reset();
        rows_.reset();
    }
}

bool Recordset::isOpen() const {
    return bool(rows_);
}

namespace {
[[noreturn]] void notOpen() {
    throw Error(QStringLiteral("The record set is closed"));
}
} // namespace

int Recordset::recordCount() const {
    if (!rows_)
        notOpen();
    return rows_->count;
}

// Never true while a new row is being added. It is also true when no live rows remain, even if
// position points at a deleted row.
bool Recordset::eof() const {
    if (!rows_)
        notOpen();
    return rows_->edit != RowStore::Adding && (rows_->count == 0 || rows_->position >= rows_->rows());
}

bool Recordset::bof() const {
    if (!rows_)
        notOpen();
    return rows_->edit != RowStore::Adding && (rows_->count == 0 || rows_->position < 0);
}

// update() first writes any pending edit and may throw. If every row is deleted, position lands on
// rows(), so eof() is true.
void Recordset::moveFirst() {
    if (!rows_)
        notOpen();
    update();
    int p = 0;
    while (p < rows_->rows() && rows_->deleted[size_t(p)])
        ++p;
    rows_->position = p;
}

// Stepping past the last live row leaves position at rows(). Calling again from there throws.
void Recordset::moveNext() {
    if (!rows_)
        notOpen();
    update();
    if (rows_->position >= rows_->rows())
        throw Error(QStringLiteral("Either BOF or EOF is true, or the current record has been deleted"), rows_->source);
    int p = rows_->position + 1;
    while (p < rows_->rows() && rows_->deleted[size_t(p)])
        ++p;
    rows_->position = p;
}

void Recordset::moveLast() {
    if (!rows_)
        notOpen();
    update();
    int p = rows_->rows() - 1;
    while (p >= 0 && rows_->deleted[size_t(p)])
        --p;
    // With no live row, position goes to the end (EOF), not to -1.
    rows_->position = p < 0 ? rows_->rows() : p;
}

void Recordset::movePrevious() {
    if (!rows_)
        notOpen();
    update();
    if (rows_->position < 0)
        throw Error(QStringLiteral("Either BOF or EOF is true, or the current record has been deleted"), rows_->source);
    int p = rows_->position - 1;
    while (p >= 0 && rows_->deleted[size_t(p)])
        --p;
    // Running past the first live row leaves position at -1, which is BOF.
    rows_->position = p;
}

int Recordset::fieldCount() const {
    if (!rows_)
        notOpen();
    return rows_->columns;
}

QString Recordset::fieldName(int index) const {
    if (!rows_)
        notOpen();
    // An index out of range gives an empty string.
    return rows_->names.value(index);
}

QStringList Recordset::fieldNames() const {
    if (!rows_)
        notOpen();
    return rows_->names;
}

namespace {

// Duplicate names resolve to the first match, in either pass.
int columnOf(const RowStore& rows, const QString& name) {
    // Names are mostly asked for as the statement wrote them: try that first (a few short
    // comparisons, cheaper than hashing), then without case.
    for (int i = 0; i < rows.names.size(); ++i) {
        if (rows.names[i] == name)
            return i;
    }
    for (int i = 0; i < rows.names.size(); ++i) {
        if (rows.names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw Error(QStringLiteral("Item cannot be found in the collection: %1").arg(name), rows.source);
}

// The row values are read from: throws when there is none.
int currentRow(const RowStore& rows) {
    // Also refuses a deleted row that the position still rests on after deleteCurrent().
    if (rows.position < 0 || rows.position >= rows.rows() || rows.deleted[size_t(rows.position)])
        throw Error(QStringLiteral("Either BOF or EOF is true, or the current record has been deleted"), rows.source);
    return rows.position;
}

} // namespace

QString Recordset::field(const QString& name) const {
    if (!rows_)
        notOpen();
    return field(columnOf(*rows_, name));
}

QString Recordset::field(int index) const {
    if (!rows_)
        notOpen();
    // During an edit, or for a bad index, value() answers: it returns pending values or throws.
    // Otherwise inline text is decoded straight from the arena, with no copy.
    if (rows_->edit != RowStore::None || index < 0 || index >= rows_->columns) {
        const QVariant v = value(index);
        return v.isNull() ? QString() : v.toString();
    }
    const int row = currentRow(*rows_);
    const RowStore::Cell& c = rows_->cell(row, index);
    switch (c.kind) {
    case RowStore::Null:
        return QString();
    case RowStore::Inline:
        return QString::fromUtf8(rows_->arena.data() + c.offset, c.length);
    default:
        return QString::fromUtf8(rows_->bytes(row, index));
    }
}

QVariant Recordset::value(const QString& name) const {
    if (!rows_)
        notOpen();
    return value(columnOf(*rows_, name));
}

QVariant Recordset::value(int index) const {
    if (!rows_)
        notOpen();
    if (index < 0 || index >= rows_->columns)
        throw Error(QStringLiteral("Item cannot be found in the collection: %1").arg(index), rows_->source);
    // Pending values win during an edit; an added row shows NULL for any field not yet set.
    if (rows_->edit != RowStore::None && rows_->pending.contains(index))
        return rows_->pending.value(index);
    if (rows_->edit == RowStore::Adding)
        return QVariant();
    const int row = currentRow(*rows_);
    const RowStore::Cell& c = rows_->cell(row, index);
    if (c.kind == RowStore::Null)
        return QVariant();
    // Stored numbers are kept as SQLite's text form, so an INTEGER cell holding "42" is parsed
    // back to 42.
    const QByteArray bytes = rows_->bytes(row, index);
    switch (c.type) {
    case SQLITE_INTEGER:
        return QVariant(bytes.toLongLong());
    case SQLITE_FLOAT:
        return QVariant(bytes.toDouble());
    case SQLITE_BLOB:
        return QVariant(bytes);
    default:
        return QVariant(QString::fromUtf8(bytes));
    }
}

bool Recordset::isNull(const QString& name) const {
    return value(name).isNull();
}

bool Recordset::updatable() const {
    return rows_ && rows_->writable;
}

namespace {
void requireWritable(const RowStore& rows) {
    if (!rows.writable)
        throw Error(QStringLiteral("The record set cannot be updated (it is not a plain select on one table)"),
                    rows.source);
}
} // namespace

// The current edit is written before the new row begins.
void Recordset::addNew() {
    if (!rows_)
        notOpen();
    requireWritable(*rows_);
    update();
    rows_->edit = RowStore::Adding;
    rows_->pending.clear();
}

void Recordset::setField(const QString& name, const QVariant& value) {
    if (!rows_)
        notOpen();
    requireWritable(*rows_);
    const int column = columnOf(*rows_, name);
    // Only columns with an origin, that is taken straight from the set's table, can be set.
    if (rows_->origins[column].isEmpty())
        throw Error(QStringLiteral("Field %1 cannot be updated").arg(name), rows_->source);
    if (rows_->edit == RowStore::None) {
        // Called only for its throw: an edit needs a current row.
        currentRow(*rows_);
        rows_->edit = RowStore::Editing;
    }
    // Keyed by column index, so setting a field again replaces its value.
    rows_->pending.insert(column, value);
}

void Recordset::cancelUpdate() {
    if (!rows_)
        notOpen();
    rows_->edit = RowStore::None;
    rows_->pending.clear();
}

void Recordset::update() {
    if (!rows_)
        notOpen();
    RowStore& rows = *rows_;
    if (rows.edit == RowStore::None)
        return;
    if (!rows.session || !rows.session->isOpen())
        throw Error(QStringLiteral("The connection is closed"), rows.source);
    sqlite3* db = rows.session->db();
    const QByteArray target = quoted(rows.schema.toUtf8()) + "." + quoted(rows.table.toUtf8());
    QByteArray sql;
    if (rows.edit == RowStore::Adding) {
        // An added row with no fields set is inserted with the table's defaults.
        if (rows.pending.isEmpty()) {
            sql = "insert into " + target + " default values";
        } else {
            QByteArray names, marks;
            for (auto it = rows.pending.cbegin(); it != rows.pending.cend(); ++it) {
                if (!names.isEmpty()) {
                    names += ", ";
                    marks += ", ";
                }
                names += quoted(rows.origins[it.key()]);
                marks += "?";
            }
            sql = "insert into " + target + " (" + names + ") values (" + marks + ")";
        }
    } else {
        if (rows.pending.isEmpty()) {
            // An edit with nothing changed ends without touching the database.
            rows.edit = RowStore::None;
            return;
        }
        QByteArray sets;
        for (auto it = rows.pending.cbegin(); it != rows.pending.cend(); ++it) {
            if (!sets.isEmpty())
                sets += ", ";
            sets += quoted(rows.origins[it.key()]) + " = ?";
        }
        sql = "update " + target + " set " + sets + " where _rowid_ = ?";
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        throw Error(message, rows.source);
    }
    int index = 1;
    // This loop and the name loops above walk the same unchanged `pending`, so the n-th
    // placeholder gets the n-th value.
    for (auto it = rows.pending.cbegin(); it != rows.pending.cend(); ++it)
        bindValue(stmt, index++, it.value());
    if (rows.edit == RowStore::Editing)
        sqlite3_bind_int64(stmt, index, rows.rowids[size_t(rows.position)]);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw Error(QString::fromUtf8(sqlite3_errmsg(db)), rows.source);

    // The inserted row is appended at the end, and the cursor moves onto it, even if the query's
    // order would put it elsewhere.
    if (rows.edit == RowStore::Adding) {
        rows.rowids.push_back(sqlite3_last_insert_rowid(db));
        rows.cells.resize(rows.cells.size() + size_t(rows.columns));
        rows.deleted.push_back(0);
        ++rows.count;
        rows.position = rows.rows() - 1;
    }
    rows.edit = RowStore::None;
    rows.pending.clear();
    // Reads the row back so the cells show what the database stored, including defaults and
    // converted values.
    rows.refresh(rows.position);
}

void Recordset::deleteCurrent() {
    if (!rows_)
        notOpen();
    RowStore& rows = *rows_;
    requireWritable(rows);
    // Any pending edit is dropped, not written.
    cancelUpdate();
    const int row = currentRow(rows);
    if (!rows.session || !rows.session->isOpen())
        throw Error(QStringLiteral("The connection is closed"), rows.source);
    sqlite3* db = rows.session->db();
    const QByteArray sql =
        "delete from " + quoted(rows.schema.toUtf8()) + "." + quoted(rows.table.toUtf8()) + " where _rowid_ = ?";
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, rows.rowids[size_t(row)]);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw Error(QString::fromUtf8(sqlite3_errmsg(db)), rows.source);
    // Flagged, not removed, so row indices, cells and row ids stay aligned. The cursor stays on
    // the deleted row, so reads throw until a move.
    rows.deleted[size_t(row)] = 1;
    --rows.count;
}

QString Recordset::source() const {
    return rows_ ? rows_->source : QString();
}

qint64 Recordset::memoryBytes() const {
    if (!rows_)
        return 0;
    // Counts the capacity of the arena, cells, row ids and deleted flags. Spilled bytes, names and
    // statements are not counted.
    return qint64(rows_->arena.capacity() + rows_->cells.capacity() * sizeof(RowStore::Cell) +
                  rows_->rowids.capacity() * sizeof(qint64) + rows_->deleted.capacity());
}

} // namespace jet
