#pragma once

#include <QString>
#include <QStringList>

namespace install {

// What the user made in an installed content folder: favourites, search history, settings files
// and the notes kept in the centre tables. A reinstall puts it aside before the old content goes
// and brings it back into the new content.
class UserData {
public:
    // Files of the user's own below the installation folder, "\" separated.
    static QStringList keptFiles();
    // The main database, whose centre tables carry the notes.
    static QString mainDatabase() { return QStringLiteral("orvane\\9800990069\\ovjs.mdb"); }
    static QString keepFolder(const QString& targetFolder) {
        return targetFolder + QStringLiteral("\\dexview.userdata");
    }

    // Copies the user's files and the old main database aside. An earlier keep folder (a run
    // that stopped after putting things aside) is left as it is: it holds the user's data.
    static void save(const QString& targetFolder);
    // Puts the files back, carries the notes into the new main database and removes the keep folder.
    // Returns the number of notes carried over.
    static int restore(const QString& targetFolder);
};

} // namespace install
