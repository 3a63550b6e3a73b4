#include "platform/componentregistry.h"
#include "platform/drivetable.h"
#include "support/tempdir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <optional>

using platform::ComponentRegistry;
using Result = platform::ComponentRegistry::Result;
using testsupport::readFile;
using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace {

// A copy of a built module under a component's name, as a medium would carry it.
QString place(const TempDir& dir, const char* built, const QString& name) {
    const QString target = dir.file(name);
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(QString::fromUtf8(built), target));
    return target;
}

// A drive table for the life of the object; the previous one comes back afterwards.
class ScopedDrives {
public:
    explicit ScopedDrives(const QString& table) {
        env_.emplace("DEXLORE_DRIVES", table.toUtf8());
        platform::DriveTable::reload();
    }
    ~ScopedDrives() {
        env_.reset();
        platform::DriveTable::reload();
    }

private:
    std::optional<ScopedEnv> env_;
};

} // namespace

TEST(ComponentRegistry, CallsTheEntryPointOfEachLoadedFile) {
    TempDir dir;
    const QString marker = dir.file("marker.txt");
    ScopedEnv env("DEX_REGISTER_MARKER", marker.toUtf8());
    ScopedDrives drives("S=" + dir.path());
    place(dir, REGISTRATION_MODULE, "COMDLG32.ocx");

    // A program path, and a name that differs in case from the file on disk.
    EXPECT_EQ(ComponentRegistry::registerServer("S:\\COMDLG32.OCX"), Result::Registered);
    EXPECT_EQ(ComponentRegistry::registerServer(dir.file("COMDLG32.ocx")), Result::Registered);
    EXPECT_EQ(readFile(marker), QByteArray("registration_module\nregistration_module\n"));
}

TEST(ComponentRegistry, ReportsFilesItCannotRegister) {
    TempDir dir;
    const QString marker = dir.file("marker.txt");
    ScopedEnv env("DEX_REGISTER_MARKER", marker.toUtf8());
    const QString text = dir.write("mshtml.tlb", "not a library\n");
    const QString plain = place(dir, PLAIN_MODULE, "wmp.ocx");
    const QString refusing = place(dir, REGISTRATION_MODULE, "TABCTL32.OCX");

    struct Case {
        QString path;
        Result expected;
    };
    const Case cases[] = {
        {text, Result::NotLoadable},
        {dir.file("missing.ocx"), Result::NotLoadable},
        {dir.path(), Result::NotLoadable},
        // A bare name must not be looked up on the library path.
        {QStringLiteral("libc.so.6"), Result::NotLoadable},
        {QStringLiteral("Q:\\unmapped.ocx"), Result::NotLoadable},
        {plain, Result::NoEntryPoint},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComponentRegistry::registerServer(c.path), c.expected) << c.path.toStdString();
    EXPECT_FALSE(QFile::exists(marker));

    ScopedEnv failing("DEX_REGISTER_RESULT", "-2147467259");
    EXPECT_EQ(ComponentRegistry::registerServer(refusing), Result::Refused);
    EXPECT_EQ(readFile(marker), QByteArray("registration_module\n"));
}
