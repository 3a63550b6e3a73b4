#pragma once

#include "store/layout.h"

#include <QString>
#include <QStringList>

namespace install {

// What the user made in an installed content folder: favourites, search history, settings files
// and the notes kept in the centre tables. A reinstall carries it from the old installation into
// the new one before the new one takes the old one's place; an uninstall may keep it aside, in the
// keep folder, where the next installation into that folder finds it.
class UserData {
public:
    // Files of the user's own below the installation folder, "\" separated.
    static QStringList keptFiles();
    // The main database, whose centre tables carry the notes.
    static QString mainDatabase() { return store::layout::programForm(store::layout::mainDatabase); }
    static QString keepFolder(const QString& targetFolder) {
        return targetFolder + QStringLiteral("\\dexview.userdata");
    }

    // Where the user's records for a new installation into targetFolder lie: the keep folder when
    // there is one, else the installation itself when it has a content folder, else nothing.
    static QString origin(const QString& targetFolder);

    // Copies the user's files and the old main database aside. An earlier keep folder (a run
    // that stopped after putting things aside) is left as it is: it holds the user's data. With
    // replace, as when the user uninstalls, the records of the installation take its place.
    static void save(const QString& targetFolder, bool replace = false);
    // Copies the user's files from one installation's folder (or a keep folder) into another's and
    // carries the notes into its main database. Returns the number of notes carried over; throws
    // when the notes could not be carried.
    static int carry(const QString& from, const QString& to);
    // A swap of the content folder, of the keep folder or of another of the installation's folders
    // (names, relative) that was stopped between its renames (on a file system without a one-step
    // exchange): the whole folder gets its name back, and what a finished swap had replaced goes.
    static void recover(const QString& targetFolder, const QStringList& names = {});
    // carry from the keep folder into targetFolder, then the keep folder goes; a keep folder whose
    // notes could not be carried stays for the next run.
    static int restore(const QString& targetFolder);
};

} // namespace install
