#pragma once

#include <QPoint>
#include <QString>
#include <optional>

class QWidget;

namespace widgets {

// Message and input boxes. The programs show real Qt dialogs; while a DialogScript is active the
// answers come from it instead, so that tests state what the user sees and says.
class Dialogs {
public:
    enum class Buttons { Ok, YesNo, OkCancel, AbortRetryIgnore, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

    static Answer message(const QString& text, const QString& title = {}, Buttons buttons = Buttons::Ok,
                          QWidget* parent = nullptr);

    // The input box: returns the typed text, or an empty string when the user cancels (as the
    // original input box does). position is in twips from the screen's top left; none centres it.
    static QString input(const QString& prompt, const QString& title = {}, const QString& defaultText = {},
                         std::optional<QPoint> position = std::nullopt, QWidget* parent = nullptr);

    // The programs' interface is Chinese whatever the system's language: Qt's own texts (the menus of
    // text boxes and the like) from Qt's Chinese translation where it is installed.
    static void useChineseQtTexts();

    // The caption used when a message box is given no title.
    static void setDefaultTitle(const QString& title);
    static QString defaultTitle();
};

} // namespace widgets
