#pragma once

#include "settingsline.h"

#include <QChar>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace platform {

// Drive letters of program paths and the host folders they stand for.
// Read from DEXLORE_DRIVES ("C=/home/me,D=/mnt/data") or, when that is unset, from the settings
// file $XDG_CONFIG_HOME/dexlore/drives.conf (one "X=/folder" a line). C: defaults to the home folder.
class DriveTable {
public:
    static DriveTable& instance();

    // Parses "C=/a,D=/b" (commas or new lines; "C:" and blanks around either side, a folder in
    // quotes). Blank entries and lines starting with "#" are passed over; other entries that cannot be
    // read are skipped and listed in unreadable() as lines of `source` (entries of a variable count
    // as its lines).
    static DriveTable parse(const QString& text, const QString& source = {});
    static DriveTable fromEnvironment();

    void set(QChar letter, const QString& hostFolder);
    std::optional<QString> folder(QChar letter) const;
    const QMap<QChar, QString>& drives() const { return drives_; }
    const QList<UnreadableLine>& unreadable() const { return unreadable_; }

    // The drive whose folder holds the working folder; C: when none does.
    QChar currentDrive() const;
    // The drive whose folder holds hostPath (the deepest one), if any.
    std::optional<QChar> driveOf(const QString& hostPath) const;

    // Reloads the process-wide table (tests change the environment and call this).
    static void reload();

private:
    QMap<QChar, QString> drives_;
    QList<UnreadableLine> unreadable_;
};

} // namespace platform
