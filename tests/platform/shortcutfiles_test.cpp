// Shortcut files: the Shell Link binary format read back by our parser and by a standard reader,
// and freedesktop launchers checked by the format's validator.
#include "platform/desktopentry.h"
#include "platform/drivetable.h"
#include "platform/shelllink.h"
#include "support/tempdir.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using platform::DesktopEntry;
using platform::ShellLink;
using testsupport::TempDir;

namespace {

// A link with non-ASCII Windows paths shared by several tests. Description and icon index keep
// their defaults here.
ShellLink sample() {
    ShellLink link;
    link.target = "D:\\程序\\dexview.exe";
    link.arguments = "0";
    link.workingFolder = "D:\\程序";
    link.iconLocation = "D:\\程序\\dexview.exe";
    link.showCommand = ShellLink::Normal;
    return link;
}

// Runs a tool and returns its output, or nothing when the tool is not installed.
std::optional<QString> run(const QString& tool, const QStringList& arguments, int* exitCode = nullptr) {
    // An empty result from findExecutable means the tool is not on PATH, and callers then skip
    // their checks.
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return std::nullopt;
    QProcess p;
    // Channels are merged so that both stdout and stderr end up in the returned text.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, arguments);
    // Waits at most 10 seconds. The output and exit code returned are whatever exists by then.
    p.waitForFinished(10000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAll());
}

} // namespace

TEST(ShellLink, FieldsSurviveTheRoundTrip) {
    ShellLink link = sample();
    link.description = "ASP.NET 参考";
    link.iconIndex = 2;
    const QByteArray bytes = link.toBytes();
    // The header: its size, the class identifier, a normal window.
    ASSERT_GE(bytes.size(), 0x4C);
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("4c000000"));
    EXPECT_EQ(bytes.mid(4, 16).toHex(), "0114020000000000c000000000000046");
    // Bytes 60 to 63 are the header's show-command field, read back below as ShellLink::Normal.
    EXPECT_EQ(bytes.mid(60, 4), QByteArray::fromHex("01000000"));
    const std::optional<ShellLink> back = ShellLink::fromBytes(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->target, link.target);
    EXPECT_EQ(back->arguments, "0");
    EXPECT_EQ(back->workingFolder, link.workingFolder);
    EXPECT_EQ(back->iconLocation, link.iconLocation);
    EXPECT_EQ(back->iconIndex, 2);
    EXPECT_EQ(back->description, link.description);
    EXPECT_EQ(back->showCommand, quint32(ShellLink::Normal));
}

TEST(ShellLink, TruncatedOrForeignBytesAreNoLink) {
    const QByteArray bytes = sample().toBytes();
    // Cuts are made at zero, inside the header, at its end (0x4C), just past it, and 30 bytes
    // short of the whole. fromBytes must reject every one of these prefixes rather than parse it
    // in part.
    for (int cut : {0, 10, 0x4C, 0x60, int(bytes.size()) - 30})
        EXPECT_FALSE(ShellLink::fromBytes(bytes.left(cut))) << cut;
    QByteArray foreign = bytes;
    // Changing one byte of the class identifier is enough to make the bytes foreign.
    foreign[5] = 'x';
    EXPECT_FALSE(ShellLink::fromBytes(foreign));
}

TEST(ShellLink, WrittenFileReplacesAnOlderOneAndAStandardReaderAgrees) {
    TempDir dir;
    testsupport::ScopedEnv drives("DEXLORE_DRIVES", ("D=" + dir.makeFolder("d")).toUtf8());
    platform::DriveTable::reload();
    // An unrelated file already occupies the target path; the read below shows that write replaced
    // it.
    dir.write("d/Desktop/dexview.lnk", "an older shortcut");
    sample().write("D:\\Desktop\\dexview.lnk");
    const std::optional<ShellLink> back = ShellLink::read("D:\\Desktop\\dexview.lnk");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->target, "D:\\程序\\dexview.exe");

    // lnkinfo reads the host file, reached through the temporary folder mapped to D.
    const std::optional<QString> info = run("lnkinfo", {dir.file("d/Desktop/dexview.lnk")});
    // The drive mapping is undone before a possible GTEST_SKIP, because the skip returns from the
    // test at once.
    qunsetenv("DEXLORE_DRIVES");
    platform::DriveTable::reload();
    if (!info)
        GTEST_SKIP() << "lnkinfo (liblnk-utils) is not installed";
    EXPECT_TRUE(info->contains("Local path") && info->contains("D:\\程序\\dexview.exe")) << info->toStdString();
    EXPECT_TRUE(info->contains("Working directory") && info->contains(": D:\\程序")) << info->toStdString();
    EXPECT_TRUE(info->contains("Command line arguments") && info->contains(": 0")) << info->toStdString();
    EXPECT_TRUE(info->contains("Icon location")) << info->toStdString();
}

TEST(DesktopEntry, QuotesArgumentsAsTheFormatAsks) {
    EXPECT_EQ(DesktopEntry::quoteArgument("/opt/dexview/dexview.exe"), "/opt/dexview/dexview.exe");
    EXPECT_EQ(DesktopEntry::quoteArgument("/home/me/My Programs/a.exe"), "\"/home/me/My Programs/a.exe\"");
    // A double quote and a dollar sign are each escaped with a backslash, inside double quotes.
    EXPECT_EQ(DesktopEntry::quoteArgument("a\"b$c"), "\"a\\\"b\\$c\"");
    // A percent sign is doubled, and no quotes are added.
    EXPECT_EQ(DesktopEntry::quoteArgument("100%"), "100%%");
    // An empty argument becomes a pair of quotes, so it still counts as an argument.
    EXPECT_EQ(DesktopEntry::quoteArgument(""), "\"\"");
}

TEST(DesktopEntry, LauncherIsExecutableAndValid) {
    TempDir dir;
    DesktopEntry entry;
    entry.name = "dexview";
    entry.comment = "ASP.NET 中文编程参考";
    entry.program = dir.file("My Programs/dexview.exe");
    entry.arguments = {"0"};
    entry.workingFolder = dir.file("My Programs");
    entry.icon = dir.file("My Programs/dexview.png");
    const QString file = dir.file("dexview.desktop");
    entry.write(file);
    // write makes the launcher file executable.
    EXPECT_TRUE(QFileInfo(file).isExecutable());
    const QString text = QString::fromUtf8(testsupport::readFile(file));
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\n"));
    // The quoted program's backslashes are doubled once more as a string value.
    EXPECT_TRUE(text.contains("Exec=\"" + dir.file("My Programs/dexview.exe") + "\" 0\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Path=" + dir.file("My Programs") + "\n"));
    int exitCode = -1;
    const std::optional<QString> out = run("desktop-file-validate", {file}, &exitCode);
    if (!out)
        GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
    // Both the exit code and the text are checked, since the validator may report errors only in
    // its output.
    EXPECT_EQ(exitCode, 0) << out->toStdString();
    EXPECT_FALSE(out->contains("error")) << out->toStdString();
}
