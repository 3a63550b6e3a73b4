#pragma once

#include <QString>

namespace store {

// The key under which a centre's term table (TABLE_terms) files a term a developer types: case and
// blanks do not count, generic arguments count only by their number ("List<T>", "list<int>" and
// "List`1" are one key), "+" of a nested type reads as ".". The reader turns its keyword into the same
// key before it looks it up.
QString termKey(const QString& term);

} // namespace store
