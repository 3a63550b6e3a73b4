#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace install {

// A destination folder as the user typed it.
class DestinationPath {
public:
    // Shorter than this (after trimming) is a drive root or less.
    static constexpr int shortestFolder = 4;

    static bool isRoot(const QString& typed) { return typed.trimmed().length() < shortestFolder; }

    // The folder a typed text names: trimmed, "X:\name\..." on a mapped drive, plain names without
    // "..", "." or characters a folder name cannot hold; without a trailing "\". Nothing otherwise.
    static std::optional<QString> folder(const QString& typed);

    // Whether the text names a drive ("X:\\...") that the drive table lacks.
    static bool onUnknownDrive(const QString& typed);
    // The first level of the folder, from the drive down, that is a file rather than a folder;
    // empty when none is.
    static QString fileInTheWay(const QString& folder);

    // Creates every missing level of a folder; returns those it created, outermost first.
    // Throws platform::FileError; levels made before the failure are removed again.
    static QStringList createAll(const QString& folder);

    // Removes those of the given folders that are empty, innermost first (a parent after its children).
    static void removeIfEmpty(const QStringList& created);
};

} // namespace install
