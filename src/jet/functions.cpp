/*
 * Implements the Jet string functions as SQLite scalar callbacks that read and return text as
 * UTF-16 through Qt strings, so lengths and positions count UTF-16 units. Every function except nz
 * returns NULL for a NULL first argument. registerFunctions must run on a connection before
 * statements that call these names are prepared.
 */
#include "functions.h"

#include <QString>
#include <sqlite3.h>

namespace jet {

namespace {

// The UTF-16 unit count is the byte count halved; text16 is called first so that bytes16 measures
// the converted text.
QString argText(sqlite3_value* value) {
    const auto* data = static_cast<const char16_t*>(sqlite3_value_text16(value));
    return QString::fromUtf16(data, sqlite3_value_bytes16(value) / 2);
}

void resultText(sqlite3_context* context, const QString& text) {
    // SQLITE_TRANSIENT makes SQLite copy the buffer, which belongs to a temporary QString.
    sqlite3_result_text16(context, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

void len(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // Forces the UTF-16 conversion so bytes16 counts UTF-16 bytes: "héllo" gives 10 bytes, so len
    // is 5.
    sqlite3_value_text16(argv[0]);
    sqlite3_result_int(context, sqlite3_value_bytes16(argv[0]) / 2);
}

void left(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // A negative count is clamped to zero, which gives an empty string instead of the whole text.
    resultText(context, argText(argv[0]).left(qMax(0, sqlite3_value_int(argv[1]))));
}

void right(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, argText(argv[0]).right(qMax(0, sqlite3_value_int(argv[1]))));
}

void mid(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // Positions start at 1, and any start below 1 counts as 1: mid("abcdef", 2, 3) becomes
    // QString::mid(1, 3), which is "bcd". Without a third argument, the length -1 takes the rest.
    const int start = qMax(1, sqlite3_value_int(argv[1]));
    const int length = argc > 2 ? qMax(0, sqlite3_value_int(argv[2])) : -1;
    resultText(context, argText(argv[0]).mid(start - 1, length));
}

void ucase(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, argText(argv[0]).toUpper());
}

void lcase(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, argText(argv[0]).toLower());
}

// A non-NULL first argument is returned unchanged. Otherwise the second is returned, or an empty
// string when there is only one argument.
void nz(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        sqlite3_result_value(context, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(context, argv[1]);
    else
        sqlite3_result_text(context, "", 0, SQLITE_STATIC);
}

void add(sqlite3* db, const char* name, int argc, void (*function)(sqlite3_context*, int, sqlite3_value**)) {
    sqlite3_create_function_v2(db, name, argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, function, nullptr, nullptr,
                               nullptr);
}

} // namespace

void registerFunctions(sqlite3* db) {
    add(db, "len", 1, len);
    add(db, "jet_left", 2, left);
    add(db, "jet_right", 2, right);
    // mid and nz are registered once for each arity, and SQLite picks the callback by the number
    // of arguments.
    add(db, "mid", 2, mid);
    add(db, "mid", 3, mid);
    add(db, "ucase", 1, ucase);
    add(db, "lcase", 1, lcase);
    add(db, "nz", 1, nz);
    add(db, "nz", 2, nz);
}

} // namespace jet
