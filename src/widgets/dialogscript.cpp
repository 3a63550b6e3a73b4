/*
 * Keeps a stack of active scripts through one static pointer: each constructor makes itself active
 * and remembers the previous script, and each destructor restores it, so scripts must end in
 * reverse order of creation. Dialogs calls answerMessage or answerInput, which log the shown text
 * and title and consume the first expected step. A mismatch is logged as a failure and still
 * consumes a step.
 */
#include "dialogscript.h"

namespace widgets {

namespace {
DialogScript*& current() {
    static DialogScript* script = nullptr;
    return script;
}

QString describe(bool input, const QString& text) {
    return (input ? QStringLiteral("input box \"") : QStringLiteral("message box \"")) + text + QLatin1Char('"');
}
} // namespace

DialogScript::DialogScript() : previous_(current()) {
    current() = this;
}

DialogScript::~DialogScript() {
    current() = previous_;
}

DialogScript* DialogScript::active() {
    return current();
}

DialogScript& DialogScript::expectMessage(const QString& text, Dialogs::Answer answer) {
    steps_.append({false, text, answer, {}, {}});
    return *this;
}

DialogScript& DialogScript::expectMessage(const QString& text, Dialogs::Answer answer,
                                          std::function<void()> meanwhile) {
    steps_.append({false, text, answer, {}, std::move(meanwhile)});
    return *this;
}

DialogScript& DialogScript::expectInput(const QString& prompt, const QString& typed) {
    steps_.append({true, prompt, Dialogs::Answer::Ok, typed, {}});
    return *this;
}

DialogScript& DialogScript::expectInputCancelled(const QString& prompt) {
    steps_.append({true, prompt, Dialogs::Answer::Cancel, {}, {}});
    return *this;
}

QStringList DialogScript::failures() const {
    QStringList all = failures_;
    for (const Step& step : steps_)
        all << QStringLiteral("expected ") + describe(step.input, step.text) + QStringLiteral(" never came");
    return all;
}

Dialogs::Answer DialogScript::answerMessage(const QString& text, const QString& title, Dialogs::Buttons buttons) {
    shown_ << text;
    titles_ << title;
    // The first step must be a message with exactly this text. For an expected "Save?" and a shown
    // "Delete?", the failure reads: unexpected message box "Delete?", expected message box
    // "Save?".
    if (steps_.isEmpty() || steps_.first().input || steps_.first().text != text) {
        failures_ << QStringLiteral("unexpected ") + describe(false, text) +
                         (steps_.isEmpty()
                              ? QString()
                              : QStringLiteral(", expected ") + describe(steps_.first().input, steps_.first().text));
        // Dropping the step keeps dialogs and steps counted one for one.
        if (!steps_.isEmpty())
            steps_.removeFirst();
        // This gives a cautious answer: the No, Cancel or Abort of the set, or OK when that is the
        // only button.
        switch (buttons) {
        case Dialogs::Buttons::YesNo:
            return Dialogs::Answer::No;
        case Dialogs::Buttons::OkCancel:
        case Dialogs::Buttons::YesNoCancel:
            return Dialogs::Answer::Cancel;
        case Dialogs::Buttons::AbortRetryIgnore:
            return Dialogs::Answer::Abort;
        case Dialogs::Buttons::Ok:
            return Dialogs::Answer::Ok;
        }
    }
    // The step is taken off the queue before meanwhile runs, so a dialog that meanwhile raises is
    // matched against the next step.
    const Step step = steps_.takeFirst();
    if (step.meanwhile)
        step.meanwhile();
    return step.answer;
}

QString DialogScript::answerInput(const QString& prompt, const QString& title, const QString& defaultText) {
    shown_ << prompt;
    titles_ << title;
    if (steps_.isEmpty() || !steps_.first().input || steps_.first().text != prompt) {
        failures_ << QStringLiteral("unexpected ") + describe(true, prompt) +
                         (steps_.isEmpty()
                              ? QString()
                              : QStringLiteral(", expected ") + describe(steps_.first().input, steps_.first().text));
        if (!steps_.isEmpty())
            steps_.removeFirst();
        // An unmatched input box reads as cancelled.
        return {};
    }
    const Step step = steps_.takeFirst();
    return step.answer == Dialogs::Answer::Cancel ? QString() : step.typed;
}

} // namespace widgets
