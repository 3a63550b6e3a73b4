/*
 * Builds the start-up notice listing settings lines that could not be read, each as file and line
 * number followed by at most 80 characters of its text, and shows it once in a message box; with
 * no lines collected, nothing is shown.
 */
#include "unreadablesettings.h"

#include "dialogs.h"
#include "jet/passwords.h"
#include "platform/drivetable.h"

namespace widgets {

QString unreadableSettingsText(const QList<platform::UnreadableLine>& lines) {
    if (lines.isEmpty())
        return {};
    QString text = QStringLiteral("下列设置行无法读取，已被忽略：");
    for (const platform::UnreadableLine& l : lines) {
        text += QStringLiteral("\n%1 第 %2 行").arg(l.file).arg(l.line);
        if (!l.text.isEmpty())
            text += QStringLiteral("：") + (l.text.size() > 80 ? l.text.left(80) + QStringLiteral("…") : l.text);
    }
    return text;
}

void reportUnreadableSettings(bool withPasswords) {
    QList<platform::UnreadableLine> lines = platform::DriveTable::instance().unreadable();
    // The password settings' lines follow the drive table's, so the notice lists them in that
    // order.
    if (withPasswords)
        lines += jet::Passwords::unreadable();
    const QString text = unreadableSettingsText(lines);
    if (!text.isEmpty())
        Dialogs::message(text, {}, Dialogs::Buttons::Ok);
}

} // namespace widgets
