#pragma once

#include <QByteArray>

struct sqlite3;

// Text sorted as a Chinese-locale database sorts it: Chinese in pinyin order. ASCII characters
// compare as text columns always compared them (ASCII case ignored) and come before any other
// character; a run of other characters is compared whole through the Chinese collator. Texts
// equal so far are put in byte order, so every two texts have one order and a sort never meets
// a contradiction. Where two titles differ in ASCII, they keep the order they always had.
namespace jet::pinyin {

// The collation's name in SQL: "order by name collate pinyin".
inline constexpr const char* name = "pinyin";

// Negative, zero or positive as a sorts before, with or after b (UTF-8 bytes).
int compare(const char* a, int aSize, const char* b, int bSize);
inline int compare(const QByteArray& a, const QByteArray& b) {
    return compare(a.constData(), int(a.size()), b.constData(), int(b.size()));
}

// Registers the collation on a connection (attached databases share it).
void registerCollation(sqlite3* db);

} // namespace jet::pinyin
