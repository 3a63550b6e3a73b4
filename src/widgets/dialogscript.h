#pragma once

#include "dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace widgets {

// A script of the dialogs a test expects, in order, with the user's answers. While one is alive
// every message and input box is answered from it; an unexpected dialog or a text that differs
// is recorded as a failure, and so is an expected dialog that never came.
class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    DialogScript& expectMessage(const QString& text, Dialogs::Answer answer = Dialogs::Answer::Ok);
    // The same, and what the user does while the box is open before answering (closes a program…).
    DialogScript& expectMessage(const QString& text, Dialogs::Answer answer, std::function<void()> meanwhile);
    DialogScript& expectInput(const QString& prompt, const QString& typed);
    // Cancelling an input box.
    DialogScript& expectInputCancelled(const QString& prompt);

    // Everything that went wrong so far, including expected dialogs still pending.
    QStringList failures() const;
    bool ok() const { return failures().isEmpty(); }
    // Texts of the dialogs that were shown, in order.
    const QStringList& shown() const { return shown_; }
    // Titles of the dialogs that were shown, in order.
    const QStringList& titles() const { return titles_; }

    static DialogScript* active();

    // Used by Dialogs.
    Dialogs::Answer answerMessage(const QString& text, const QString& title, Dialogs::Buttons buttons);
    QString answerInput(const QString& prompt, const QString& title, const QString& defaultText);

private:
    struct Step {
        bool input;
        QString text;
        Dialogs::Answer answer;
        QString typed;
        std::function<void()> meanwhile;
    };
    QList<Step> steps_;
    QStringList failures_;
    QStringList shown_;
    QStringList titles_;
    DialogScript* previous_;
};

} // namespace widgets
