/*
 * Translates one Jet SQL statement into SQLite SQL. A Tokenizer splits the text into tokens
 * already in SQLite form (string and date literals, bracketed identifiers, "&" as "||") and
 * collects every bracketed external database reference. A Translator then pairs parentheses, cuts
 * a trailing semicolon, marks ORDER BY columns for the pinyin collation, gives each external
 * database a schema alias and rewrites the statement by its first word. In a select, TOP becomes
 * LIMIT and a union keeps only its last ORDER BY; a select over one table also gets a keyset form
 * with the row id. create and drop get SQLite types and per-table index names.
 */
#include "dialect.h"

#include "error.h"
#include "pinyin.h"
#include "sqltext.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <optional>

namespace jet {

namespace {

enum class Kind { Space, Word, Number, String, Identifier, External, Punct };

struct Token {
    Kind kind;
    QString text;  // the text to emit (literals and identifiers already in SQLite form)
    QString lower; // words: lower case; identifiers: the bare name
    // For an External token, its index in Translation::externals, which also indexes schemas_.
    int external = -1;
    int match = -1;       // parentheses: index of the partner
    bool collate = false; // a column an ORDER BY sorts by: text sorts as a Chinese-locale database sorts it
};

bool isWordStart(QChar c) {
    // Any non-ASCII character counts as a letter, so Chinese column names form words without
    // brackets.
    return c.isLetter() || c == QLatin1Char('_') || c.unicode() > 127;
}
bool isWordPart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() > 127;
}

QString sqliteString(const QString& value) {
    // SQLite ends a statement at a NUL, even inside a literal, and UTF-8 cannot carry a lone
    // surrogate (it would arrive as "?"). Stored text never holds either, nor the noncharacter
    // U+FFFF, so the literal compares as it would with them: it matches nothing.
    QString text = value;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid surrogate pair is skipped whole; only a NUL or an unpaired half becomes U+FFFF.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isNull() || c.isSurrogate())
            text[i] = QChar(0xFFFF);
    }
    return QLatin1Char('\'') + quote(text) + QLatin1Char('\'');
}

QString sqliteIdentifier(const QString& name) {
    return QLatin1Char('"') + quote(name, QLatin1Char('"')) + QLatin1Char('"');
}

// Jet date literal #m/d/yyyy [h:mm:ss]# or #yyyy-mm-dd …#: ISO text.
QString dateLiteral(const QString& body) {
    const QString text = body.trimmed();
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!parts.isEmpty()) {
        const QStringList mdy = parts.first().split(QLatin1Char('/'));
        // Only a date made of three "/"-separated numbers is rewritten: "3/7/2001 9:05:00" becomes
        // "2001-03-07 9:05:00", with the time kept as written. "2001-03-07" and any text that does
        // not parse pass through trimmed.
        if (mdy.size() == 3) {
            bool ok1, ok2, ok3;
            const int m = mdy[0].toInt(&ok1), d = mdy[1].toInt(&ok2), y = mdy[2].toInt(&ok3);
            if (ok1 && ok2 && ok3) {
                QString iso = QStringLiteral("%1-%2-%3")
                                  .arg(y, 4, 10, QLatin1Char('0'))
                                  .arg(m, 2, 10, QLatin1Char('0'))
                                  .arg(d, 2, 10, QLatin1Char('0'));
                if (parts.size() > 1)
                    iso += QLatin1Char(' ') + parts.mid(1).join(QLatin1Char(' '));
                return iso;
            }
        }
    }
    return text;
}

class Tokenizer {
public:
    Tokenizer(const QString& sql, QList<ExternalDatabase>& externals) : s_(sql), externals_(externals) {}

    // Scans left to right; each branch consumes its characters and appends one token. White space
    // is kept as tokens, so the output keeps the statement's spacing.
    QList<Token> run() {
        QList<Token> tokens;
        const int n = int(s_.size());
        int i = 0;
        while (i < n) {
            const QChar c = s_.at(i);
            const int start = i;
            if (c.isSpace()) {
                while (i < n && s_.at(i).isSpace())
                    ++i;
                tokens.append({Kind::Space, s_.mid(start, i - start), {}});
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                const QString value = literal(i, c);
                tokens.append({Kind::String, sqliteString(value), {}});
            } else if (c == QLatin1Char('[')) {
                // An external reference's values may be quoted and hold "]".
                const bool reference = i + 1 < n && s_.at(i + 1) == QLatin1Char(';');
                // An ordinary bracket ends at the first "]", so a bracketed name cannot hold one.
                const int close = reference ? externalReferenceEnd(s_, i) : int(s_.indexOf(QLatin1Char(']'), i + 1));
                if (close < 0)
                    fail(QStringLiteral("Unclosed bracket"));
                const QString inside = s_.mid(i + 1, close - i - 1);
                i = close + 1;
                // A bracket that starts with ";" is an external reference, such as
                // "[;database=x.mdb]". Its token carries no text, only the index of the database
                // it adds.
                if (inside.startsWith(QLatin1Char(';'))) {
                    Token t{Kind::External, {}, {}};
                    t.external = external(inside);
                    tokens.append(t);
                } else {
                    tokens.append({Kind::Identifier, sqliteIdentifier(inside), inside});
                }
            } else if (c == QLatin1Char('#') && s_.indexOf(QLatin1Char('#'), i + 1) > i) {
                const int close = int(s_.indexOf(QLatin1Char('#'), i + 1));
                tokens.append({Kind::String, sqliteString(dateLiteral(s_.mid(i + 1, close - i - 1))), {}});
                i = close + 1;
            } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s_.at(i + 1).isDigit())) {
                while (i < n && (s_.at(i).isDigit() || s_.at(i) == QLatin1Char('.')))
                    ++i;
                // An exponent is taken only when a digit follows the "e" or its sign. "1e5" and
                // "2.5E-3" are each one token, while in "3e" the number ends at "3" and "e" starts
                // a word.
                if (i < n && (s_.at(i) == QLatin1Char('e') || s_.at(i) == QLatin1Char('E'))) {
                    int j = i + 1;
                    if (j < n && (s_.at(j) == QLatin1Char('+') || s_.at(j) == QLatin1Char('-')))
                        ++j;
                    if (j < n && s_.at(j).isDigit()) {
                        i = j;
                        while (i < n && s_.at(i).isDigit())
                            ++i;
                    }
                }
                tokens.append({Kind::Number, s_.mid(start, i - start), {}});
            } else if (isWordStart(c)) {
                while (i < n && isWordPart(s_.at(i)))
                    ++i;
                const QString word = s_.mid(start, i - start);
                tokens.append({Kind::Word, word, word.toLower()});
            } else {
                tokens.append({Kind::Punct, punct(i), {}});
            }
        }
        return tokens;
    }

private:
    [[noreturn]] void fail(const QString& message) { throw Error(message, redact(s_)); }

    // A literal delimited by `quote`, the delimiter doubled inside; returns its value.
    QString literal(int& i, QChar quoteChar) {
        QString value;
        const int n = int(s_.size());
        ++i;
        while (true) {
            if (i >= n)
                fail(QStringLiteral("Unclosed string literal"));
            const QChar c = s_.at(i);
            if (c == quoteChar) {
                // A doubled delimiter stands for one character: 'it''s' yields it's. On return, i
                // is past the closing quote.
                if (i + 1 < n && s_.at(i + 1) == quoteChar) {
                    value += c;
                    i += 2;
                    continue;
                }
                ++i;
                return value;
            }
            value += c;
            ++i;
        }
    }

    // Parses the settings after the leading ";"; a later database or password key overwrites an
    // earlier one. Every reference gets its own entry, even a repeat of the same database, and
    // resolve later gives repeats one alias.
    int external(const QString& inside) {
        ExternalDatabase db;
        bool hasDatabase = false;
        for (const Setting& setting : readSettings(inside)) {
            if (setting.key == QLatin1String("database")) {
                db.path = setting.quoted ? setting.value : setting.value.trimmed();
                hasDatabase = true;
            } else if (setting.key == QLatin1String("pwd") || setting.key == QLatin1String("password")) {
                db.password = setting.value;
            }
        }
        if (!hasDatabase)
            fail(QStringLiteral("External table reference without a database"));
        externals_.append(db);
        return int(externals_.size() - 1);
    }

    // Returns the SQLite text for one or two punctuation characters and advances i past them.
    QString punct(int& i) {
        const int n = int(s_.size());
        const QChar c = s_.at(i);
        const QChar next = i + 1 < n ? s_.at(i + 1) : QChar();
        ++i;
        // Jet has no comments: "--" is two minus signs, "/*" a division and a star.
        if ((c == QLatin1Char('-') && next == QLatin1Char('-')) || (c == QLatin1Char('/') && next == QLatin1Char('*')))
            return QString(c) + QLatin1Char(' ');
        if (c == QLatin1Char('&'))
            return QStringLiteral("||");
        // Two-character operators stay together as one token; "<>" and "!=" pass through as
        // written.
        if ((c == QLatin1Char('<') && (next == QLatin1Char('>') || next == QLatin1Char('='))) ||
            (c == QLatin1Char('>') && next == QLatin1Char('=')) ||
            (c == QLatin1Char('!') && next == QLatin1Char('=')) ||
            (c == QLatin1Char('|') && next == QLatin1Char('|'))) {
            ++i;
            return QString(c) + next;
        }
        return QString(c);
    }

    const QString& s_;
    QList<ExternalDatabase>& externals_;
};

bool isWord(const Token& t, const char* word) {
    return t.kind == Kind::Word && t.lower == QLatin1String(word);
}

// Function names that make a select an aggregate, in lower case; analyseSingleTable counts one
// only when a "(" follows it.
const QSet<QString>& aggregates() {
    static const QSet<QString> names{QStringLiteral("count"), QStringLiteral("sum"),   QStringLiteral("avg"),
                                     QStringLiteral("min"),   QStringLiteral("max"),   QStringLiteral("first"),
                                     QStringLiteral("last"),  QStringLiteral("stdev"), QStringLiteral("stdevp"),
                                     QStringLiteral("var"),   QStringLiteral("varp"),  QStringLiteral("group_concat"),
                                     QStringLiteral("total")};
    return names;
}

// Jet column types and what they become.
std::optional<QString> sqliteType(const QString& jetType, bool& counter) {
    static const QHash<QString, QString> types = [] {
        QHash<QString, QString> t;
        // Every Jet text type becomes text compared without regard to case.
        const QString text = QStringLiteral("TEXT COLLATE NOCASE");
        for (const char* name : {"text", "varchar", "char", "nvarchar", "nchar", "string", "alphanumeric", "memo",
                                 "longtext", "longchar", "note", "ntext", "character"})
            t.insert(QLatin1String(name), text);
        for (const char* name : {"integer", "int", "long", "integer4", "short", "smallint", "integer2", "byte",
                                 "tinyint", "integer1", "bit", "yesno", "logical", "logical1", "bigint"})
            t.insert(QLatin1String(name), QStringLiteral("INTEGER"));
        for (const char* name :
             {"double", "float", "float8", "number", "ieeedouble", "single", "real", "float4", "ieeesingle"})
            t.insert(QLatin1String(name), QStringLiteral("REAL"));
        for (const char* name : {"currency", "money", "decimal", "numeric", "dec"})
            t.insert(QLatin1String(name), QStringLiteral("NUMERIC"));
        // Dates, times and GUIDs are stored as text; dateLiteral turns date literals into ISO
        // text, which compares in the same order.
        for (const char* name : {"datetime", "date", "time", "timestamp", "guid", "uniqueidentifier"})
            t.insert(QLatin1String(name), QStringLiteral("TEXT"));
        for (const char* name : {"binary", "varbinary", "longbinary", "general", "oleobject", "image"})
            t.insert(QLatin1String(name), QStringLiteral("BLOB"));
        return t;
    }();
    counter = false;
    // A counter type sets `counter` and maps to SQLite's autoincrementing row-id key, so
    // columnDefinition drops a later "primary key".
    if (jetType == QLatin1String("counter") || jetType == QLatin1String("autoincrement") ||
        jetType == QLatin1String("identity")) {
        counter = true;
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    auto it = types.constFind(jetType);
    // An unknown type yields nullopt, and the column definition then passes through untranslated.
    if (it == types.cend())
        return std::nullopt;
    return *it;
}

class Translator {
public:
    Translator(const QString& jetSql, const SchemaResolver& resolver) : jetSql_(jetSql), resolver_(resolver) {}

    Translation run() {
        // The order matters. The tokenizer fills the externals list, so schemas_ can only be sized
        // after it runs. matchParentheses sets end_, stripTrailingSemicolon may shorten it, and
        // every later step reads it.
        tokens_ = Tokenizer(jetSql_, result_.externals).run();
        matchParentheses();
        stripTrailingSemicolon();
        markSortColumns();
        schemas_.resize(result_.externals.size());
        for (int i = 0; i < result_.externals.size(); ++i)
            schemas_[i] = resolve(i);

        // The first word picks the rewrite; insert, update, delete and any other statement go
        // through statement.
        const int first = next(0, end_);
        if (first < end_ && isWord(tokens_[first], "select")) {
            result_.sql = query(0, end_);
            analyseSingleTable();
        } else if (first < end_ && isWord(tokens_[first], "create")) {
            result_.sql = create(first);
        } else if (first < end_ && isWord(tokens_[first], "drop")) {
            result_.sql = drop(first);
        } else {
            result_.sql = statement(0, end_);
        }
        return result_;
    }

private:
    [[noreturn]] void fail(const QString& message) { throw Error(message, redact(jetSql_)); }

    // A caller's resolver names every schema. Without one, references with the same path (ignoring
    // case) and the same password share an alias, and each new database gets ext1, ext2 and so on
    // in order of first appearance.
    QString resolve(int index) {
        const ExternalDatabase& db = result_.externals[index];
        if (resolver_)
            return resolver_(db);
        // Default naming: one alias per distinct database.
        for (int i = 0; i < index; ++i) {
            const ExternalDatabase& other = result_.externals[i];
            if (other.path.compare(db.path, Qt::CaseInsensitive) == 0 && other.password == db.password)
                return schemas_[i];
        }
        return QStringLiteral("ext%1").arg(++defaultAliases_);
    }

    // Pairs each ")" with the most recent unpaired "("; an unmatched ")" or an unclosed "(" keeps
    // match -1, so isOpen treats it as plain punctuation.
    void matchParentheses() {
        QList<int> open;
        for (int i = 0; i < tokens_.size(); ++i) {
            if (tokens_[i].kind != Kind::Punct)
                continue;
            if (tokens_[i].text == QLatin1String("(")) {
                open.append(i);
            } else if (tokens_[i].text == QLatin1String(")") && !open.isEmpty()) {
                const int o = open.takeLast();
                tokens_[o].match = i;
                tokens_[i].match = o;
            }
        }
        end_ = int(tokens_.size());
    }

    // The first ";" outside parentheses ends the statement. Only white space and more semicolons
    // may follow it, so "select 1;;" passes and "select 1; select 2" fails.
    void stripTrailingSemicolon() {
        int depth = 0;
        for (int i = 0; i < end_; ++i) {
            const Token& t = tokens_[i];
            if (t.kind != Kind::Punct)
                continue;
            if (t.text == QLatin1String("("))
                ++depth;
            else if (t.text == QLatin1String(")"))
                --depth;
            else if (t.text == QLatin1String(";") && depth <= 0) {
                for (int j = i + 1; j < end_; ++j) {
                    if (tokens_[j].kind != Kind::Space &&
                        !(tokens_[j].kind == Kind::Punct && tokens_[j].text == QLatin1String(";")))
                        fail(QStringLiteral("Characters found after end of SQL statement"));
                }
                end_ = i;
                return;
            }
        }
    }

    // The plain columns of every ORDER BY ("name", "t.name", "[name] desc") take the pinyin
    // collation; positions and expressions stay as they are. Numbers sort as numbers whatever
    // the collation, and texts of ASCII characters as they always did.
    void markSortColumns() {
        for (int i = 0; i < end_; ++i) {
            if (!isWord(tokens_[i], "order"))
                continue;
            const int by = next(i + 1, end_);
            if (by >= end_ || !isWord(tokens_[by], "by"))
                continue;
            QList<int> term; // the term's tokens, white space left out
            // j runs up to end_ inclusive so the last term is still marked. A term ends at ",",
            // and the clause ends at union, at a ")" that closes an enclosing subquery, or at the
            // statement's end.
            for (int j = by + 1; j <= end_; ++j) {
                const bool stop = j == end_ || isWord(tokens_[j], "union") ||
                                  (tokens_[j].kind == Kind::Punct && tokens_[j].text == QLatin1String(")"));
                const bool comma = !stop && tokens_[j].kind == Kind::Punct && tokens_[j].text == QLatin1String(",");
                if (stop || comma) {
                    markColumn(term);
                    term.clear();
                    if (stop)
                        break;
                    continue;
                }
                // A parenthesised group joins the term as its "(" alone, so "f(x)" gives two
                // entries and is not a plain column.
                if (isOpen(j)) {
                    term.append(j);
                    j = tokens_[j].match;
                    continue;
                }
                if (tokens_[j].kind != Kind::Space)
                    term.append(j);
            }
        }
    }

    // A trailing asc or desc is dropped first; the term is then plain when it is one name, or a
    // name, ".", and a name. In "t.[title] desc", the last token gets the mark and renders as
    // "title" in double quotes followed by " collate " and pinyin::name.
    void markColumn(QList<int> term) {
        if (!term.isEmpty() && (isWord(tokens_[term.last()], "asc") || isWord(tokens_[term.last()], "desc")))
            term.removeLast();
        const auto name = [&](int k) {
            const Token& t = tokens_[term[k]];
            return t.kind == Kind::Identifier ||
                   (t.kind == Kind::Word && t.lower != QLatin1String("asc") && t.lower != QLatin1String("desc"));
        };
        const bool plain =
            (term.size() == 1 && name(0)) || (term.size() == 3 && name(0) && tokens_[term[1]].kind == Kind::Punct &&
                                              tokens_[term[1]].text == QLatin1String(".") && name(2));
        // Code columns hold digits, which sort alike under every collation: they keep the use of
        // their indexes.
        static const QSet<QString> codes{QStringLiteral("xxbh"), QStringLiteral("link"), QStringLiteral("numall")};
        // The check lowers either the word or the bare bracketed name, so [XXBH] matches as well.
        if (plain && !codes.contains(tokens_[term.last()].lower.toLower()))
            tokens_[term.last()].collate = true;
    }

    // Index of the next token from i that is not white space (or e).
    int next(int i, int e) const {
        while (i < e && tokens_[i].kind == Kind::Space)
            ++i;
        return i;
    }

    bool isOpen(int i) const {
        return tokens_[i].kind == Kind::Punct && tokens_[i].text == QLatin1String("(") && tokens_[i].match > i;
    }

    // A subquery: "(" followed by select.
    bool isSubquery(int i) const {
        if (!isOpen(i))
            return false;
        const int f = next(i + 1, tokens_[i].match);
        return f < tokens_[i].match && isWord(tokens_[f], "select");
    }

    // Emits one token (with the renames that apply anywhere).
    QString render(int i, int e) const {
        // The collate mark takes precedence over every other rename, and an External token renders
        // as its schema alias. left or right followed by "(" is the function and becomes jet_left
        // or jet_right; in "left join" it stays a keyword.
        const Token& t = tokens_[i];
        if (t.collate)
            return t.text + QStringLiteral(" collate ") + QLatin1String(pinyin::name);
        if (t.kind == Kind::External)
            return schemas_[t.external];
        if (t.kind == Kind::Word) {
            if (t.lower == QLatin1String("left") || t.lower == QLatin1String("right")) {
                const int n = next(i + 1, e);
                if (n < e && isOpen(n))
                    return QStringLiteral("jet_") + t.lower;
            }
            if (t.lower == QLatin1String("distinctrow"))
                return QStringLiteral("distinct");
            if (t.lower == QLatin1String("mod"))
                return QStringLiteral("%");
        }
        return t.text;
    }

    // Emits a range, translating subqueries.
    QString statement(int b, int e) {
        // Emits tokens b to e in order. The exceptions are a subquery, a later select (insert …
        // select) and Jet's delete forms.
        QString out;
        for (int i = b; i < e; ++i) {
            if (isSubquery(i) && tokens_[i].match < e) {
                out += QLatin1Char('(') + query(i + 1, tokens_[i].match) + QLatin1Char(')');
                i = tokens_[i].match;
                continue;
            }
            if (isWord(tokens_[i], "select") && i > b) {
                // insert … select: the rest is a query.
                out += query(i, e);
                return out;
            }
            if (isWord(tokens_[i], "delete")) {
                // Jet's "delete * from t" and "delete t.* from t".
                out += render(i, e);
                int j = next(i + 1, e);
                int k = j;
                if (k < e && (tokens_[k].kind == Kind::Word || tokens_[k].kind == Kind::Identifier)) {
                    const int dot = next(k + 1, e);
                    if (dot < e && tokens_[dot].text == QLatin1String("."))
                        k = next(dot + 1, e);
                }
                // The "*" or "t.*" after delete is dropped: "delete * from t" becomes "delete
                // from t", and the added space keeps the words apart.
                if (k < e && tokens_[k].kind == Kind::Punct && tokens_[k].text == QLatin1String("*")) {
                    out += QLatin1Char(' ');
                    i = k;
                }
                continue;
            }
            out += render(i, e);
        }
        return out;
    }

    // Token positions of one select within a union; -1 marks a part the select lacks.
    struct Member {
        int begin = 0, end = 0; // token range
        int select = -1;        // the select keyword
        int listStart = -1;     // first token after the predicates
        int distinct = -1;      // the distinct keyword, if any
        int topBegin = -1, topEnd = -1;
        QString top;      // n of "top n"
        int orderBy = -1; // "order" of the member's own ORDER BY at depth 0
        int from = -1;
        bool grouped = false;
    };

    // Reads up to two rounds of predicates, so both "distinct top 5" and "top 5 distinct" are
    // found. The rest is then scanned outside parentheses for the first from, any group or having,
    // and the last "order by"; subqueries are skipped whole.
    Member member(int b, int e) {
        Member m;
        m.begin = b;
        m.end = e;
        m.select = next(b, e);
        int i = next(m.select + 1, e);
        for (int round = 0; round < 2 && i < e; ++round) {
            if (isWord(tokens_[i], "distinct") || isWord(tokens_[i], "distinctrow")) {
                m.distinct = i;
                i = next(i + 1, e);
            } else if (isWord(tokens_[i], "all")) {
                i = next(i + 1, e);
            }
            if (i < e && isWord(tokens_[i], "top")) {
                const int n = next(i + 1, e);
                // TOP needs a number token, and "top 10 percent" is refused.
                if (n >= e || tokens_[n].kind != Kind::Number)
                    fail(QStringLiteral("TOP needs a number"));
                m.topBegin = i;
                m.top = tokens_[n].text;
                int after = next(n + 1, e);
                if (after < e && isWord(tokens_[after], "percent"))
                    fail(QStringLiteral("TOP … PERCENT is not supported"));
                m.topEnd = n + 1;
                i = after;
            }
        }
        m.listStart = i;
        for (int j = i; j < e; ++j) {
            if (isOpen(j)) {
                j = tokens_[j].match;
                continue;
            }
            const Token& t = tokens_[j];
            if (t.kind != Kind::Word)
                continue;
            if (t.lower == QLatin1String("from") && m.from < 0)
                m.from = j;
            else if (t.lower == QLatin1String("group") || t.lower == QLatin1String("having"))
                m.grouped = true;
            else if (t.lower == QLatin1String("order")) {
                const int by = next(j + 1, e);
                if (by < e && isWord(tokens_[by], "by"))
                    m.orderBy = j;
            }
        }
        return m;
    }

    // The member's text without its ORDER BY (when dropOrder) and with TOP turned into LIMIT.
    QString memberText(const Member& m, bool dropOrder, bool wrapTop) {
        const int stop = (dropOrder && m.orderBy >= 0) ? m.orderBy : m.end;
        QString body;
        for (int i = m.begin; i < stop; ++i) {
            // The tokens from top through its number, and the white space after them, are skipped.
            if (i == m.topBegin) {
                i = next(m.topEnd, stop) - 1;
                continue;
            }
            if (isSubquery(i) && tokens_[i].match < stop) {
                body += QLatin1Char('(') + query(i + 1, tokens_[i].match) + QLatin1Char(')');
                i = tokens_[i].match;
                continue;
            }
            body += render(i, stop);
        }
        if (m.top.isEmpty())
            return body;
        while (body.endsWith(QLatin1Char(' ')))
            body.chop(1);
        // SQLite allows LIMIT only at the end of a compound select, so a union member's limit goes
        // inside a subselect: "select top 3 a from t" becomes "select * from (select a from t
        // limit 3)".
        if (wrapTop)
            return QStringLiteral("select * from (") + body.trimmed() + QStringLiteral(" limit ") + m.top +
                   QLatin1Char(')');
        return body + QStringLiteral(" limit ") + m.top;
    }

    // A select, possibly a union of several.
    QString query(int b, int e) {
        // Splits at each union outside parentheses, taking "union all" as one separator. A single
        // select keeps its own ORDER BY and its member is saved for analyseSingleTable; a union
        // clears the saved members, so it never gets a keyset form.
        QList<Member> members;
        QStringList separators;
        int start = b;
        for (int i = b; i < e; ++i) {
            if (isOpen(i)) {
                i = tokens_[i].match;
                continue;
            }
            if (isWord(tokens_[i], "union")) {
                members.append(member(start, i));
                int j = next(i + 1, e);
                QString separator = QStringLiteral(" union ");
                if (j < e && isWord(tokens_[j], "all")) {
                    separator = QStringLiteral(" union all ");
                    i = j;
                }
                separators.append(separator);
                start = i + 1;
            }
        }
        members.append(member(start, e));
        if (members.size() == 1) {
            const QString text = memberText(members.first(), false, false);
            lastMembers_ = members;
            return text;
        }
        // Only the last ORDER BY stays; it orders the whole union.
        QString out;
        for (int k = 0; k < members.size(); ++k) {
            const Member& m = members[k];
            const bool last = k == members.size() - 1;
            if (k > 0)
                out += separators[k - 1];
            QString text = memberText(m, true, true);
            out += text.trimmed();
            // The last member's ORDER BY is appended after its text, outside any limit subselect,
            // so it orders the whole union.
            if (last && m.orderBy >= 0) {
                out += QLatin1Char(' ');
                for (int i = m.orderBy; i < m.end; ++i)
                    out += render(i, m.end);
            }
        }
        lastMembers_.clear();
        return out;
    }

    // After query(0, end_): decides whether a record set can keep row ids.
    void analyseSingleTable() {
        if (lastMembers_.size() != 1)
            return;
        const Member m = lastMembers_.first();
        // Grouped queries, selects without a from clause, and distinct combined with top get no
        // keyset form.
        if (m.grouped || m.from < 0 || (m.distinct >= 0 && !m.top.isEmpty()))
            return;
        // "order by 2" counts result columns: the row id in front would shift them.
        if (m.orderBy >= 0) {
            for (int i = m.orderBy; i < m.end; ++i) {
                if (isOpen(i)) {
                    i = tokens_[i].match;
                    continue;
                }
                if (tokens_[i].kind == Kind::Number)
                    return;
            }
        }
        // No aggregate in the select list.
        for (int i = m.listStart; i < m.from; ++i) {
            const Token& t = tokens_[i];
            // A name from the aggregate list counts only when "(" directly follows it, so a column
            // named count is still allowed.
            if (t.kind == Kind::Word && aggregates().contains(t.lower)) {
                const int n = next(i + 1, m.from);
                if (n < m.from && isOpen(n))
                    return;
            }
        }
        // The from clause: one table, perhaps in parentheses, perhaps with an alias.
        int clauseEnd = m.end;
        for (int i = m.from + 1; i < m.end; ++i) {
            if (isOpen(i)) {
                i = tokens_[i].match;
                continue;
            }
            const Token& t = tokens_[i];
            if (t.kind == Kind::Word && (t.lower == QLatin1String("where") || t.lower == QLatin1String("order") ||
                                         t.lower == QLatin1String("group") || t.lower == QLatin1String("having"))) {
                clauseEnd = i;
                break;
            }
        }
        QList<int> parts;
        for (int i = m.from + 1; i < clauseEnd; ++i) {
            if (tokens_[i].kind != Kind::Space)
                parts.append(i);
        }
        // Unwrap "( table )".
        while (parts.size() >= 2 && isOpen(parts.first()) && tokens_[parts.first()].match == parts.last()) {
            parts.removeFirst();
            parts.removeLast();
        }
        QString schema = QStringLiteral("main");
        QString table;
        int p = 0;
        auto isName = [&](int index) {
            return index < parts.size() &&
                   (tokens_[parts[index]].kind == Kind::Word || tokens_[parts[index]].kind == Kind::Identifier);
        };
        auto nameOf = [&](int index) {
            const Token& t = tokens_[parts[index]];
            // A bracketed name yields its bare text; a word yields its text as written.
            return t.kind == Kind::Identifier ? t.lower : t.text;
        };
        auto isDot = [&](int index) {
            return index < parts.size() && tokens_[parts[index]].kind == Kind::Punct &&
                   tokens_[parts[index]].text == QLatin1String(".");
        };
        // Accepted shapes are external.table, schema.table or table, then an optional "as" and
        // alias. Anything left over, such as a join or a comma list, rules the keyset form out.
        if (p < parts.size() && tokens_[parts[p]].kind == Kind::External) {
            if (!isDot(p + 1) || !isName(p + 2))
                return;
            schema = schemas_[tokens_[parts[p]].external];
            table = nameOf(p + 2);
            p += 3;
        } else if (isName(p)) {
            if (isDot(p + 1)) {
                if (!isName(p + 2))
                    return;
                schema = nameOf(p);
                table = nameOf(p + 2);
                p += 3;
            } else {
                table = nameOf(p);
                p += 1;
            }
        } else {
            return;
        }
        // Optional alias.
        if (p < parts.size() && tokens_[parts[p]].kind == Kind::Word && tokens_[parts[p]].lower == QLatin1String("as"))
            ++p;
        if (p < parts.size() && isName(p) && tokens_[parts[p]].kind == Kind::Word &&
            tokens_[parts[p]].lower != QLatin1String("join") && tokens_[parts[p]].lower != QLatin1String("inner") &&
            tokens_[parts[p]].lower != QLatin1String("left") && tokens_[parts[p]].lower != QLatin1String("right"))
            ++p;
        if (p != parts.size())
            return;

        // The keyset form: the row id first, DISTINCT left to the caller.
        Member k = m;
        QString body;
        for (int i = k.begin; i < k.end; ++i) {
            if (i == k.topBegin) {
                i = next(k.topEnd, k.end) - 1;
                continue;
            }
            if (i == k.distinct) {
                i = next(i + 1, k.end) - 1;
                continue;
            }
            if (isSubquery(i) && tokens_[i].match < k.end) {
                body += QLatin1Char('(') + query(i + 1, tokens_[i].match) + QLatin1Char(')');
                i = tokens_[i].match;
                continue;
            }
            body += render(i, k.end);
            // The row id goes right after select: "select a from t" becomes "select _rowid_ AS
            // jet_rowid, a from t".
            if (i == k.select)
                body += QStringLiteral(" _rowid_ AS jet_rowid,");
        }
        if (!k.top.isEmpty()) {
            while (body.endsWith(QLatin1Char(' ')))
                body.chop(1);
            body += QStringLiteral(" limit ") + k.top;
        }
        result_.singleTable = true;
        result_.schema = schema;
        result_.table = table;
        result_.keysetSql = body;
        result_.distinct = m.distinct >= 0;
    }

    // create table / create index, with Jet types and per-table index names.
    QString create(int first) {
        // "create unique table" is not treated as a table definition and passes through statement;
        // "create [unique] index" goes to createIndex.
        int i = next(first + 1, end_);
        bool unique = false;
        if (i < end_ && isWord(tokens_[i], "unique")) {
            unique = true;
            i = next(i + 1, end_);
        }
        if (i < end_ && isWord(tokens_[i], "table") && !unique)
            return createTable(i);
        if (i < end_ && isWord(tokens_[i], "index"))
            return createIndex(first, i);
        return statement(0, end_);
    }

    // Splits the first parenthesised list at top-level commas and translates each column
    // definition; the text before and after the list passes through statement.
    QString createTable(int tableWord) {
        int open = -1;
        for (int i = tableWord; i < end_; ++i) {
            if (isOpen(i)) {
                open = i;
                break;
            }
        }
        if (open < 0)
            return statement(0, end_);
        const int close = tokens_[open].match;
        QString out = statement(0, open + 1);
        int defStart = open + 1;
        for (int i = open + 1; i <= close; ++i) {
            if (isOpen(i) && i != open) {
                i = tokens_[i].match;
                continue;
            }
            const bool comma = tokens_[i].kind == Kind::Punct && tokens_[i].text == QLatin1String(",");
            if (comma || i == close) {
                // The comma or the closing ")" is emitted after each definition, so the separators
                // stay in place.
                out += columnDefinition(defStart, i);
                out += tokens_[i].text;
                defStart = i + 1;
            }
        }
        out += statement(close + 1, end_);
        return out;
    }

    QString columnDefinition(int b, int e) {
        const int name = next(b, e);
        if (name >= e)
            return statement(b, e);
        const Token& n = tokens_[name];
        // Table constraints are copied unchanged.
        if (n.kind == Kind::Word && (n.lower == QLatin1String("constraint") || n.lower == QLatin1String("primary") ||
                                     n.lower == QLatin1String("unique") || n.lower == QLatin1String("foreign") ||
                                     n.lower == QLatin1String("check")))
            return statement(b, e);
        const int type = next(name + 1, e);
        if (type >= e || tokens_[type].kind != Kind::Word)
            return statement(b, e);
        bool counter = false;
        const auto mapped = sqliteType(tokens_[type].lower, counter);
        if (!mapped)
            return statement(b, e);
        int after = type + 1;
        const int args = next(after, e);
        // A size after the type is dropped along with the type: "name text(50) not null" becomes
        // "name TEXT COLLATE NOCASE not null".
        if (args < e && isOpen(args) && tokens_[args].match < e)
            after = tokens_[args].match + 1;
        QString out = statement(b, type) + *mapped;
        // A counter is already the primary key.
        for (int i = after; i < e; ++i) {
            // With a counter, "primary key" is skipped, because SQLite rejects a second primary
            // key on the column.
            if (counter && isWord(tokens_[i], "primary")) {
                const int key = next(i + 1, e);
                if (key < e && isWord(tokens_[key], "key")) {
                    i = key;
                    continue;
                }
            }
            out += render(i, e);
        }
        return out;
    }

    // Jet index names belong to their table; SQLite's to the database: "table.index".
    QString createIndex(int first, int indexWord) {
        const int name = next(indexWord + 1, end_);
        const int on = next(name + 1, end_);
        if (name >= end_ || on >= end_ || !isWord(tokens_[on], "on"))
            return statement(0, end_);
        const int table = next(on + 1, end_);
        if (table >= end_ || (tokens_[table].kind != Kind::Word && tokens_[table].kind != Kind::Identifier))
            return statement(0, end_);
        const QString tableName = tokens_[table].kind == Kind::Identifier ? tokens_[table].lower : tokens_[table].text;
        const QString indexName = tokens_[name].kind == Kind::Identifier ? tokens_[name].lower : tokens_[name].text;
        // "create index ix on [t] (a)" becomes create index "t.ix" on "t" (a); a Jet "with" clause
        // and everything after it is dropped.
        QString out = statement(0, name) + sqliteIdentifier(tableName + QLatin1Char('.') + indexName);
        int stop = end_;
        for (int i = name + 1; i < end_; ++i) {
            if (isWord(tokens_[i], "with")) {
                stop = i;
                break;
            }
        }
        out += statement(name + 1, stop);
        return out;
    }

    // "drop index i on t" names the index the way createIndex does.
    QString drop(int first) {
        const int index = next(first + 1, end_);
        if (index >= end_ || !isWord(tokens_[index], "index"))
            return statement(0, end_);
        const int name = next(index + 1, end_);
        const int on = next(name + 1, end_);
        const int table = next(on + 1, end_);
        if (table >= end_ || !isWord(tokens_[on], "on") ||
            (tokens_[table].kind != Kind::Word && tokens_[table].kind != Kind::Identifier))
            return statement(0, end_);
        const QString tableName = tokens_[table].kind == Kind::Identifier ? tokens_[table].lower : tokens_[table].text;
        const QString indexName = tokens_[name].kind == Kind::Identifier ? tokens_[name].lower : tokens_[name].text;
        // "drop index ix on t" becomes drop index "t.ix": the on clause is left out, because
        // SQLite index names are not qualified by a table.
        return statement(0, name) + sqliteIdentifier(tableName + QLatin1Char('.') + indexName) +
               statement(table + 1, end_);
    }

    const QString& jetSql_;
    const SchemaResolver& resolver_;
    Translation result_;
    QList<Token> tokens_;
    QStringList schemas_;
    QList<Member> lastMembers_;
    int end_ = 0;
    int defaultAliases_ = 0;
};

} // namespace

// Each call builds a fresh Translator. A tokenizer or translator error throws jet::Error carrying
// the redacted statement.
Translation translate(const QString& jetSql, const SchemaResolver& resolver) {
    return Translator(jetSql, resolver).run();
}

} // namespace jet
