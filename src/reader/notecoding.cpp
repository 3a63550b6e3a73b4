/*
 * Writes and checks the bz form of a note, converts line breaks between the stored and editor
 * forms, and judges a note's length.
 */
#include "notecoding.h"

namespace reader::notecoding {

namespace {
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

QString encode(const QString& text, const QString& number) {
    // Two digits hold the length, so a number of 100 characters would need three and could not be
    // decoded.
    if (number.isEmpty() || number.size() > 99)
        return {};
    return text + number + QString::number(number.size()).rightJustified(2, QLatin1Char('0'));
}

// Trace for "hello4202" on number "42": size 9, trailing "02" gives length 2, textLength 9-2-2=5,
// mid(5,2) is "42", so the result is "hello".
std::optional<QString> decode(const QString& bz, const QString& number) {
    const qsizetype size = bz.size();
    // The deleted marker "e" fails on size < 3.
    if (number.isEmpty() || size < 3 || !isDigit(bz.at(size - 2)) || !isDigit(bz.at(size - 1)))
        return std::nullopt;
    const int length = bz.right(2).toInt();
    if (length != number.size())
        return std::nullopt;
    const qsizetype textLength = size - length - 2;
    // textLength <= 0 rejects a bz holding only the number and its length, so an empty text is
    // never a note.
    if (textLength <= 0 || bz.mid(textLength, length) != number)
        return std::nullopt;
    return bz.left(textLength);
}

QString editorForm(const QString& storedText) {
    QString text = storedText;
    // CR LF is replaced before lone CR; otherwise each CR LF would become two LFs.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString storedForm(const QString& editorText) {
    // The text is normalized to LF first, so CR LF already in it does not become CR CR LF.
    return editorForm(editorText).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// size() counts UTF-16 units; the caller passes the stored form, so each line break counts as two.
QString lengthProblem(const QString& text) {
    if (text.size() < 9)
        return QStringLiteral("请输入心得,心得至少要8个字符以上,220个字符以内!!");
    if (text.size() > 220)
        return QStringLiteral("输入心得不能超过220个字符!!");
    return {};
}

} // namespace reader::notecoding
