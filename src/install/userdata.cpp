/*
 * Keeps the user's own files and notes of an installation across a reinstall or an uninstall. save
 * copies them into a staging folder beside the keep folder and swaps that folder in whole. restore
 * and carry copy them back and write the notes row by row from the old main database into the new
 * one. recover puts back folders whose swap was stopped between its renames. Paths are built with
 * "\" and turned into host paths only where QDir is called.
 */
#include "userdata.h"

#include "jet/connection.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "widgets/steps.h"

#include <QDir>
#include <QFileInfo>

namespace install {

namespace {

void copyInto(const QString& source, const QString& target) {
    // The target's parent folder is made first, so nested relative names can be copied into an
    // empty folder.
    QDir().mkpath(QFileInfo(platform::hostPath(target)).absolutePath());
    platform::files::copyFile(source, target);
    platform::files::setNormalAttributes(target);
}

// Notes of every table of the old database that has both a number and a note column.
int carryNotes(const QString& oldDatabase, const QString& newDatabase) {
    const QString password = jet::Passwords::instance().main;
    jet::Connection from;
    from.open(jet::connectionString(oldDatabase, password));
    jet::Connection to;
    to.open(jet::connectionString(newDatabase, password));
    QStringList tables;
    {
        jet::Recordset list;
        list.open(QStringLiteral("select name from sqlite_master where type = 'table'"), from);
        for (; !list.eof(); list.moveNext())
            tables << list.field(QStringLiteral("name"));
    }
    int carried = 0;
    for (const QString& table : tables) {
        // Each table is its own step. tryStep reports a failure by returning false (see restore),
        // so a table without these columns does not stop the other tables.
        widgets::tryStep([&] {
            jet::Recordset notes;
            notes.open(QStringLiteral("select xxbh, bz from ") + table + QStringLiteral(" where bz <> ''"), from);
            for (; !notes.eof(); notes.moveNext()) {
                // Each note is written over the row with the same xxbh in the new database;
                // carried sums what each execute returns.
                carried +=
                    to.execute(QStringLiteral("update ") + table + QStringLiteral(" set bz = '") +
                               jet::quote(notes.field(QStringLiteral("bz"))) + QStringLiteral("' where xxbh = '") +
                               jet::quote(notes.field(QStringLiteral("xxbh"))) + QStringLiteral("'"));
            }
        });
    }
    return carried;
}

} // namespace

QStringList UserData::keptFiles() {
    using namespace store::layout;
    return {programForm(favouritesDatabase), programForm(historyDatabase), programForm(searchBoxHistoryFile),
            programForm(bookmarkFile), programForm(optionFlagFile)};
}

void UserData::save(const QString& targetFolder, bool replace) {
    const QString keep = keepFolder(targetFolder);
    if (platform::files::folderExists(keep) && !replace)
        return;
    const QString staging = keep + QStringLiteral(".part");
    // A staging folder left by a run that stopped while copying is cleared first; if clearing it
    // fails, the save still goes on.
    widgets::tryStep([&] { platform::files::deleteFolder(staging); });
    QStringList files = keptFiles();
    files << mainDatabase();
    for (const QString& relative : files) {
        const QString source = targetFolder + "\\" + relative;
        if (platform::files::exists(source))
            copyInto(source, staging + "\\" + relative);
    }
    // The staging folder is made even when no source file existed, so a keep folder always
    // appears, though it may be empty.
    QDir().mkpath(platform::hostPath(staging));
    // Whole or not at all: a keep folder is only ever complete.
    if (platform::files::folderExists(keep)) {
        // After the exchange the staging name holds the former keep folder, which is then deleted.
        platform::files::exchange(staging, keep);
        platform::files::deleteFolder(staging);
    } else {
        QDir().rename(platform::hostPath(staging), platform::hostPath(keep));
    }
}

QString UserData::origin(const QString& targetFolder) {
    if (platform::files::folderExists(keepFolder(targetFolder)))
        return keepFolder(targetFolder);
    if (platform::files::folderExists(store::layout::programPath(targetFolder, store::layout::contentFolder)))
        return targetFolder;
    return {};
}

int UserData::carry(const QString& from, const QString& to) {
    for (const QString& relative : keptFiles()) {
        const QString kept = from + "\\" + relative;
        if (platform::files::exists(kept))
            copyInto(kept, to + "\\" + relative);
    }
    const QString oldMain = from + "\\" + mainDatabase();
    const QString newMain = to + "\\" + mainDatabase();
    // Notes need both main databases. Without either one, the files are still copied and 0 is
    // returned.
    if (!platform::files::exists(oldMain) || !platform::files::exists(newMain))
        return 0;
    return carryNotes(oldMain, newMain);
}

void UserData::recover(const QString& targetFolder, const QStringList& names) {
    QStringList folders = {store::layout::programPath(targetFolder, store::layout::contentFolder),
                           keepFolder(targetFolder)};
    // Only plain names are taken, so only direct children of targetFolder are added.
    for (const QString& name : names)
        if (!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')))
            folders << targetFolder + "\\" + name;
    for (const QString& folder : folders) {
        // The stopped swap is undone first. What then remains under the aside name is what a
        // finished swap had replaced, and it is deleted.
        platform::files::recoverExchange(folder);
        const QString replaced = platform::files::exchangeAside(folder);
        if (platform::files::folderExists(replaced))
            platform::files::deleteFolder(replaced);
    }
}

int UserData::restore(const QString& targetFolder) {
    const QString keep = keepFolder(targetFolder);
    if (!platform::files::folderExists(keep))
        return 0;
    int carried = 0;
    // When carry fails, the keep folder is not deleted and 0 is returned, so the next run tries
    // again.
    if (!widgets::tryStep([&] { carried = carry(keep, targetFolder); }))
        return 0;
    platform::files::deleteFolder(keep);
    return carried;
}

} // namespace install
