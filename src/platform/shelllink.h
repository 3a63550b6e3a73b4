#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// A shortcut file in the Shell Link binary format (.lnk), written and read by our own code: the
// header, the link information with the target as a local path, and the string data (relative
// path, working folder, arguments, icon location) in UTF-16.
class ShellLink {
public:
    enum ShowCommand : quint32 { Normal = 1, Maximized = 3, MinNoActive = 7 };

    QString target; // "D:\Prog\dexview.exe"
    QString arguments;
    QString workingFolder;
    QString iconLocation;
    qint32 iconIndex = 0;
    QString description;
    quint32 showCommand = Normal;
    quint16 hotKey = 0;

    QByteArray toBytes() const;
    // Nothing for bytes that are not a shell link or are cut short.
    static std::optional<ShellLink> fromBytes(const QByteArray& bytes);

    // Writes the file (a program path), replacing an older one. Failures are FileError.
    void write(const QString& path) const;
    static std::optional<ShellLink> read(const QString& path);
};

} // namespace platform
