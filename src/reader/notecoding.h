#pragma once

#include <QString>
#include <optional>

// A development note lives in its record's bz column: the note text, then the record's number,
// then the length of that number as two digits ("abc" on 1012103500 is "abc101210350010").
namespace reader::notecoding {

// The bz value of a note; empty when the number cannot be written that way (no number, or one of
// more than 99 characters).
QString encode(const QString& text, const QString& number);

// The note text of a row, only when bz is well formed for it: two trailing digits giving a length
// L, the L characters before them equal to the row's number, and a text before that. Anything else
// ("e" of a deleted note, a value of another row, stray text) holds no note.
std::optional<QString> decode(const QString& bz, const QString& number);

// The message for a note text that may not be saved, or empty when its length is accepted
// (9 to 220 characters).
QString lengthProblem(const QString& text);

// Line breaks as they are stored (CR LF, as the notes of earlier versions came from a text box that
// wrote them) and as the editor has them (LF). Both read either form.
QString storedForm(const QString& editorText);
QString editorForm(const QString& storedText);

// What bz holds once its note is deleted.
inline const QString deleted = QStringLiteral("e");

} // namespace reader::notecoding
