// A child for the kill tests: rewrites one file of the given kind in a loop, the way the programs
// rewrite it, until it is killed. Round i writes the line "i" 3 times when i is even and 203 times
// when it is odd (a shortcut or a launcher holds them blank-separated in its arguments or comment;
// a copy copies a file of those lines over the file);
// the log gains the line "i" in round i. "ready" goes to stdout once the first round is on disk.
#include "platform/desktopentry.h"
#include "platform/files.h"
#include "platform/gbktextfile.h"
#include "platform/shelllink.h"
#include "reader/settingsfiles.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString kind = QString::fromUtf8(argv[1]);
    const QString path = QString::fromUtf8(argv[2]);
    for (long i = 0;; ++i) {
        const QStringList lines(i % 2 == 0 ? 3 : 203, QString::number(i));
        if (kind == QLatin1String("history")) {
            platform::files::writeAll(path, reader::SettingsFiles::historyBytes(lines));
        } else if (kind == QLatin1String("link")) {
            platform::ShellLink link;
            link.target = QStringLiteral("C:\\dexview\\dexview.exe");
            link.arguments = lines.join(QLatin1Char(' '));
            link.write(path);
        } else if (kind == QLatin1String("launcher")) {
            platform::DesktopEntry entry;
            entry.name = QStringLiteral("dexview");
            entry.program = QStringLiteral("/opt/dexview/dexview.exe");
            entry.comment = lines.join(QLatin1Char(' '));
            entry.write(path);
        } else if (kind == QLatin1String("copy")) {
            // The installer's file copy over a file of that name.
            platform::GbkTextFile::writeLines(path + QStringLiteral(".source"), lines);
            platform::files::copyFile(path + QStringLiteral(".source"), path);
        } else if (kind == QLatin1String("log")) {
            platform::GbkTextFile::appendLines(path, {QString::number(i)});
        } else
            platform::GbkTextFile::writeLines(path, lines);
        if (i == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
