#pragma once

#include "platform/settingsline.h"

#include <QList>
#include <QString>

namespace widgets {

// What a program says at start about lines of the settings files typed by hand that it could not
// read; empty when there are none.
QString unreadableSettingsText(const QList<platform::UnreadableLine>& lines);

// Says it once, in a message box, for the drive table and (where the program opens stores) the
// password settings: a line that was skipped is the likely cause of what fails later.
void reportUnreadableSettings(bool withPasswords);

} // namespace widgets
