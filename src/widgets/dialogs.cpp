#include "dialogs.h"

#include "dialogscript.h"
#include "twips.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace widgets {

namespace {
QString& storedTitle() {
    static QString title;
    return title;
}

QString titleOr(const QString& title) {
    if (!title.isEmpty())
        return title;
    if (!storedTitle().isEmpty())
        return storedTitle();
    return QApplication::applicationName();
}
} // namespace

void Dialogs::setDefaultTitle(const QString& title) { storedTitle() = title; }
QString Dialogs::defaultTitle() { return storedTitle(); }

Dialogs::Answer Dialogs::message(const QString& text, const QString& title, Buttons buttons, QWidget* parent) {
    if (DialogScript* script = DialogScript::active())
        return script->answerMessage(text, titleOr(title), buttons);

    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setWindowTitle(titleOr(title));
    box.setText(text);
    QMessageBox::StandardButtons standard;
    switch (buttons) {
    case Buttons::Ok:
        standard = QMessageBox::Ok;
        box.setIcon(QMessageBox::Information);
        break;
    case Buttons::YesNo:
        standard = QMessageBox::Yes | QMessageBox::No;
        box.setIcon(QMessageBox::Question);
        break;
    case Buttons::OkCancel:
        standard = QMessageBox::Ok | QMessageBox::Cancel;
        box.setIcon(QMessageBox::Question);
        break;
    case Buttons::AbortRetryIgnore:
        standard = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
        box.setIcon(QMessageBox::Warning);
        break;
    }
    box.setStandardButtons(standard);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Ignore:
        return Answer::Ignore;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        // Closing the box with its title bar or Escape counts as the cancelling button.
        switch (buttons) {
        case Buttons::YesNo:
            return Answer::No;
        case Buttons::OkCancel:
            return Answer::Cancel;
        case Buttons::AbortRetryIgnore:
            return Answer::Abort;
        case Buttons::Ok:
            return Answer::Ok;
        }
        return Answer::Ok;
    }
}

QString Dialogs::input(const QString& prompt, const QString& title, const QString& defaultText,
                       std::optional<QPoint> position, QWidget* parent) {
    if (DialogScript* script = DialogScript::active())
        return script->answerInput(prompt, titleOr(title), defaultText);

    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setWindowTitle(titleOr(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    if (position)
        dialog.move(twips::toPixels(position->x()), twips::toPixels(position->y()));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

} // namespace widgets
