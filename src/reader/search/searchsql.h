#pragma once

#include <QString>

// The SQL texts of the title and index searches. The box text enters each only through jet::quote(), so it can
// change what is searched for and nothing else.
namespace reader::searchsql {

QString titleSearch(const QString& table, const QString& text);
QString centreList(const QString& table);
QString centreSorted(const QString& table);
// Titles or marks holding the text, for a table without a search database.
QString contentSearch(const QString& table, const QString& text);

// The panel-title click: the catalogue rows plus every record whose title or mark holds the text.
QString panelTree(const QString& table, const QString& text);
QString panelList(const QString& table, const QString& text);

// Titles of all six centres that begin with the text.
QString allCentres(const QString& text);
// Personal code records whose title holds the text or whose mark holds it followed by a blank.
QString personalFilter(const QString& personalTable, const QString& text);
// The external reference of the personal code table below a data root.
QString personalCodeTable(const QString& dataRoot, const QString& password);

// The prefix the suggestions look for: the text cut after its first apostrophe with one more appended, trimmed.
QString suggestionPrefix(const QString& text);
// The index database for a prefix: one per letter A to Z (named as typed), one for every other first character.
QString indexDatabase(const QString& dataRoot, const QString& prefix);
QString suggestions(const QString& prefix);

// The centre table of a result code (digits 5 and 6 of its first six), with its leading blank; empty when none.
QString centreTableOf(const QString& code);
QString centreLookup(const QString& tableText, const QString& code);
QString personalRecord(const QString& personalTable, const QString& code);

// A file name from a personal code record that stays below its folder.
bool staysBelow(const QString& relative);

} // namespace reader::searchsql
