/*
 * Shows message and input boxes or, while a DialogScript is active, hands each request to it and
 * shows nothing. Real boxes take their title from titleOr and fixed Chinese captions in a fixed
 * order from choicesOf. The button pressed is mapped back to an Answer, or the box returns the
 * typed text.
 */
#include "dialogs.h"

#include "dialogscript.h"
#include "twips.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QTranslator>

namespace widgets {

namespace {
// A function-local static is built on first use, so the default title can be set at any point of
// start-up.
QString& storedTitle() {
    static QString title;
    return title;
}

// The given title wins, then the stored default, then the application name; with no default set,
// message("x") is titled with the application name.
QString titleOr(const QString& title) {
    if (!title.isEmpty())
        return title;
    if (!storedTitle().isEmpty())
        return storedTitle();
    return QApplication::applicationName();
}
} // namespace

void Dialogs::setDefaultTitle(const QString& title) {
    storedTitle() = title;
}
QString Dialogs::defaultTitle() {
    return storedTitle();
}

namespace {

struct Choice {
    const char* caption;
    Dialogs::Answer answer;
};

// The captions, access keys and order of a Chinese desktop's message boxes; the first is the default.
QList<Choice> choicesOf(Dialogs::Buttons buttons) {
    using A = Dialogs::Answer;
    switch (buttons) {
    case Dialogs::Buttons::Ok:
        return {{"确定", A::Ok}};
    case Dialogs::Buttons::OkCancel:
        return {{"确定", A::Ok}, {"取消", A::Cancel}};
    case Dialogs::Buttons::YesNo:
        return {{"是(&Y)", A::Yes}, {"否(&N)", A::No}};
    case Dialogs::Buttons::YesNoCancel:
        return {{"是(&Y)", A::Yes}, {"否(&N)", A::No}, {"取消", A::Cancel}};
    case Dialogs::Buttons::AbortRetryIgnore:
        return {{"中止(&A)", A::Abort}, {"重试(&R)", A::Retry}, {"忽略(&I)", A::Ignore}};
    }
    // This is reached only for a value outside the listed cases, and it gives a plain OK box.
    return {{"确定", A::Ok}};
}

// Button boxes in the order they were given (a desktop theme would sort them by role).
class GivenOrder : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // The Windows layout is used on every platform, whatever layout the desktop theme would
        // pick.
        if (hint == SH_DialogButtonLayout)
            return QDialogButtonBox::WinLayout;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

void keepGivenOrder(QDialog& dialog) {
    if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
        // The style is parented to the dialog so it is deleted with it; only the button box uses
        // it.
        auto* style = new GivenOrder;
        style->setParent(&dialog);
        box->setStyle(style);
    }
}

} // namespace

void Dialogs::useChineseQtTexts() {
    // The translator is parented to the application so it lives as long as it stays installed; if
    // no translation file loads, it is deleted at once and Qt keeps its own texts.
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

Dialogs::Answer Dialogs::message(const QString& text, const QString& title, Buttons buttons, QWidget* parent) {
    // The script receives the same title a real box would show, so tests can check titles.
    if (DialogScript* script = DialogScript::active())
        return script->answerMessage(text, titleOr(title), buttons);

    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setWindowTitle(titleOr(title));
    box.setText(text);
    switch (buttons) {
    case Buttons::Ok:
        box.setIcon(QMessageBox::Information);
        break;
    case Buttons::YesNo:
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
        box.setIcon(QMessageBox::Question);
        break;
    case Buttons::AbortRetryIgnore:
        box.setIcon(QMessageBox::Warning);
        break;
    }
    // One role for all keeps the given order; Escape and the title bar's close act as the
    // cancelling button, and a box without one (yes/no, abort/retry/ignore) must be answered.
    QList<std::pair<QPushButton*, Answer>> made;
    for (const Choice& choice : choicesOf(buttons)) {
        QPushButton* button = box.addButton(QString::fromUtf8(choice.caption), QMessageBox::ActionRole);
        made.append({button, choice.answer});
        // With a lone OK button, Escape and the close button both give OK.
        if (choice.answer == Answer::Cancel || buttons == Buttons::Ok)
            box.setEscapeButton(button);
    }
    // The first choice (OK, Yes or Abort) is the one Enter takes.
    box.setDefaultButton(made.first().first);
    box.exec();
    for (const auto& [button, answer] : made)
        if (box.clickedButton() == button)
            return answer;
    // When no choice is recorded as clicked, the fallback answers match those DialogScript gives
    // an unexpected box: No, Abort, OK or Cancel.
    switch (buttons) {
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::AbortRetryIgnore:
        return Answer::Abort;
    case Buttons::Ok:
        return Answer::Ok;
    default:
        return Answer::Cancel;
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
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    keepGivenOrder(dialog);
    // Room for a name of 30 Chinese characters, such as a record's title.
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        // The width is thirty advances of one Chinese character, plus both sides of the frame and
        // 8 pixels; with a 14-pixel character and a 2-pixel frame that is 420 + 4 + 8 = 432
        // pixels.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(30, QChar(0x6C49))) + 2 * frame + 8);
    }
    // The dialog is sized after the edit's minimum width grows, so it fits the edit before any
    // move.
    dialog.adjustSize();
    if (position)
        dialog.move(twips::toPixels(position->x()), twips::toPixels(position->y()));
    // A cancelled box and an empty entry both come back as an empty string.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

} // namespace widgets
