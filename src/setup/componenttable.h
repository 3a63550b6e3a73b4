#pragma once

#include <QList>
#include <QString>

namespace setup {

// One registration routine: files copied from the medium into the system folder, then the
// library whose DllRegisterServer is called.
struct ComponentRoutine {
    struct File {
        QString source; // below the medium's component folder
        QString target; // below the system folder
    };
    QString name;
    QList<File> files;
    QString library; // below the system folder, without the leading "\"
};

// The shared components the installer and the reader need.
class ComponentTable {
public:
    // The routines in the order the driver runs them.
    static const QList<ComponentRoutine>& routines();

    // Runs one routine: every copy and the registration are attempted on their own, a failure
    // skipping only that action. Returns how many of its actions succeeded.
    static int run(const ComponentRoutine& routine, const QString& mediumFolder, const QString& componentFolderName,
                   const QString& systemFolder);

    // Runs every routine in driver order.
    static void registerAll(const QString& mediumFolder, const QString& componentFolderName,
                            const QString& systemFolder);
};

} // namespace setup
