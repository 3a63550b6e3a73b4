/*
 * Makes the text box treat paste or drop data that is null or carries no formats as nothing to
 * insert.
 */
#include "textbox.h"

#include <QMimeData>

namespace widgets {

namespace {
bool holdsSomething(const QMimeData* source) {
    return source && !source->formats().isEmpty();
}
} // namespace

bool TextBox::canInsertFromMimeData(const QMimeData* source) const {
    return holdsSomething(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void TextBox::insertFromMimeData(const QMimeData* source) {
    if (holdsSomething(source))
        QPlainTextEdit::insertFromMimeData(source);
}

} // namespace widgets
