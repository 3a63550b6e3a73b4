#pragma once

#include <QPlainTextEdit>

namespace widgets {

// The programs' multi-line text box. Qt 6.4's text edit dereferences nothing when it is handed
// clipboard or drop data without a single format (what the X11 clipboard holds after it is
// emptied, and what another program may offer): such a paste or drop is taken as empty.
class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace widgets
