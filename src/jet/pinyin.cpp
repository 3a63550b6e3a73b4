#include "pinyin.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QString>
#include <cstring>
#include <sqlite3.h>

namespace jet::pinyin {

namespace {

bool isAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

// The end of the run that starts at i (a run is ASCII bytes, or bytes of other characters: in
// UTF-8 those are all 0x80 and up, so runs never split a character).
int runEnd(const char* s, int size, int i) {
    const bool ascii = isAscii(s[i]);
    while (i < size && isAscii(s[i]) == ascii)
        ++i;
    return i;
}

int bytes(const char* a, int aSize, const char* b, int bSize) {
    const int n = std::min(aSize, bSize);
    if (const int c = n > 0 ? std::memcmp(a, b, size_t(n)) : 0)
        return c;
    return aSize - bSize;
}

// Text columns ignore the case of ASCII letters (they are declared NOCASE): so does this.
unsigned char folded(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
}

// A sort spends its time comparing the same texts again and again: each run's collation key is
// made once and kept (per thread: QCollator is not safe to share), up to a bound.
class Keys {
public:
    Keys() : collator_(QLocale(QLocale::Chinese, QLocale::China)) { collator_.setCaseSensitivity(Qt::CaseSensitive); }

    const QCollatorSortKey& of(const char* run, int size) {
        const QByteArray lookup = QByteArray::fromRawData(run, size);
        auto it = keys_.constFind(lookup);
        if (it != keys_.cend())
            return *it;
        if (keys_.size() >= maxKeys)
            keys_.clear();
        return *keys_.insert(QByteArray(run, size), collator_.sortKey(QString::fromUtf8(run, size)));
    }

private:
    static constexpr qsizetype maxKeys = 250000;
    QCollator collator_;
    QHash<QByteArray, QCollatorSortKey> keys_;
};

int chinese(const char* a, int aSize, const char* b, int bSize) {
    thread_local Keys keys;
    const QCollatorSortKey first = keys.of(a, aSize);
    if (const int c = first.compare(keys.of(b, bSize)))
        return c;
    // Texts the collator finds equal still need one order.
    return bytes(a, aSize, b, bSize);
}

int collate(void*, int aSize, const void* a, int bSize, const void* b) {
    return compare(static_cast<const char*>(a), aSize, static_cast<const char*>(b), bSize);
}

} // namespace

int compare(const char* a, int aSize, const char* b, int bSize) {
    // Everything before the first difference (ASCII case aside) is the same in both texts.
    int p = 0;
    const int n = std::min(aSize, bSize);
    while (p < n && folded(a[p]) == folded(b[p]))
        ++p;
    if (p == n)
        return aSize != bSize ? aSize - bSize : bytes(a, aSize, b, bSize);
    int start = p;
    if (p > 0 && !isAscii(a[p - 1])) {
        // Inside a run of other characters: the runs are compared whole, from where they start.
        while (start > 0 && !isAscii(a[start - 1]))
            --start;
    } else if (isAscii(a[p]) || isAscii(b[p])) {
        // An ASCII character against another, or against any other character, which it precedes.
        if (isAscii(a[p]) && isAscii(b[p]))
            return int(folded(a[p])) - int(folded(b[p]));
        return isAscii(a[p]) ? -1 : 1;
    }
    if (const int c = chinese(a + start, runEnd(a, aSize, start) - start, b + start, runEnd(b, bSize, start) - start))
        return c;
    // Equal runs both end right at the difference, where two ASCII characters meet.
    return int(folded(a[p])) - int(folded(b[p]));
}

void registerCollation(sqlite3* db) {
    sqlite3_create_collation_v2(db, name, SQLITE_UTF8, nullptr, collate, nullptr);
}

} // namespace jet::pinyin
