#include "setupfixture.h"

#include "setup/componenttable.h"

#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

using setup::ComponentRoutine;
using setup::ComponentTable;
using setuptest::SetupFixture;
using testsupport::readFile;

namespace {
const ComponentRoutine& routine(const QString& name) {
    for (const ComponentRoutine& r : ComponentTable::routines())
        if (r.name == name)
            return r;
    // Throwing makes a misspelt routine name fail the test instead of returning a reference to
    // nothing.
    throw std::out_of_range(name.toStdString());
}
} // namespace

TEST(ComponentTable, DriverOrderAndShape) {
    QStringList order;
    for (const ComponentRoutine& r : ComponentTable::routines()) {
        order << r.name;
        // Every routine copies the library it registers (letter case aside).
        bool copiesLibrary = false;
        for (const auto& f : r.files) {
            EXPECT_TRUE(f.source.startsWith("\\dll\\")) << f.source.toStdString();
            // mid(4) drops "\dll", leaving the target form: "\dll\COMDLG32.DEP" becomes
            // "\COMDLG32.DEP", matched ignoring case.
            EXPECT_EQ(f.source.mid(4).compare(f.target, Qt::CaseInsensitive), 0) << f.target.toStdString();
            // The library is recognised as the file whose target is "\" plus the library name.
            copiesLibrary = copiesLibrary || f.target.compare("\\" + r.library, Qt::CaseInsensitive) == 0;
        }
        EXPECT_TRUE(copiesLibrary) << r.name.toStdString();
    }
    EXPECT_EQ(order, QStringList({"common dialog", "ADO data control", "data grid", "rich text", "web browser",
                                  "HTML object library", "data list", "tab control", "hierarchical flex grid",
                                  "common controls", "common controls 2", "media player"}));
}

TEST(ComponentTable, EachCopyAndTheRegistrationStandAlone) {
    SetupFixture fx;
    const QString component = "dxlr";
    // Two of the four common dialog files, the library among them; the tab control's library is not one.
    fx.putModule("dxlr/dll/comdlg32.ocx", REGISTRATION_MODULE);
    fx.putOnMedium("dxlr/dll/COMDLG32.DEP", "dep");
    fx.putOnMedium("dxlr/dll/TABCTL32.OCX", "not a library");
    fx.putOnMedium("dxlr/dll/TABCTL32.oca", "oca");
    // A target that cannot be written: a folder in its place.
    fx.dir().makeFolder("c/WINDOWS/system32/TABCTL32.oca");

    struct Case {
        QString routine;
        int done;
        QStringList targets;
    };
    const Case cases[] = {
        {"common dialog", 3, {"COMDLG32.DEP", "COMDLG32.ocx"}},
        {"tab control", 1, {"TABCTL32.OCX"}},
        {"media player", 0, {}},
    };
    for (const Case& c : cases) {
        // The counts add copies and a successful registration: common dialog copies two files and
        // registers its module for 3; tab control copies only its OCX and its library does not
        // register, so 1; media player has nothing on the medium, so 0.
        EXPECT_EQ(ComponentTable::run(routine(c.routine), fx.mediumFolder(), component, fx.systemProgramPath()), c.done)
            << c.routine.toStdString();
        for (const QString& target : c.targets)
            EXPECT_TRUE(QFileInfo(fx.systemHost(target)).isFile()) << target.toStdString();
    }
    EXPECT_EQ(readFile(fx.systemHost("COMDLG32.DEP")), QByteArray("dep"));
    // A listed file missing from the medium is skipped, not created.
    EXPECT_FALSE(QFileInfo::exists(fx.systemHost("COmdlg32.dll")));
    // A single line: only the common dialog registered.
    EXPECT_EQ(readFile(fx.registerMarker()), QByteArray("registration_module\n"));
}

TEST(ComponentTable, RegistersEveryComponentOnTheMediumInDriverOrder) {
    SetupFixture fx("光盘");
    QSet<QString> libraries;
    for (const ComponentRoutine& r : ComponentTable::routines()) {
        for (const auto& f : r.files) {
            // Source "\dll\x" becomes the medium path "dxlr/dll/x"; library files get the module,
            // others their own source path as content so each target shows where it came from.
            const QString relative = "dxlr" + QString(f.source).replace('\\', '/');
            if (f.target.compare("\\" + r.library, Qt::CaseInsensitive) == 0)
                fx.putModule(relative, REGISTRATION_MODULE);
            else
                fx.putOnMedium(relative, f.source.toUtf8());
        }
        libraries << r.library;
    }
    // An older file in the system folder is replaced.
    fx.dir().write("c/WINDOWS/system32/MSCOMCTL.DEP", "older");

    ComponentTable::registerAll(fx.mediumFolder(), "dxlr", fx.systemProgramPath());
    EXPECT_EQ(readFile(fx.registerMarker()), QByteArray("registration_module\n").repeated(12));
    // The older file is overwritten by the medium's copy.
    EXPECT_EQ(readFile(fx.systemHost("MSCOMCTL.DEP")), QByteArray("\\dll\\MSCOMCTL.DEP"));
    EXPECT_EQ(readFile(fx.systemHost("COmdlg32.dll")), QByteArray("\\dll\\comdlg32.dll"));
    // Twelve distinct libraries and twelve marker lines mean each routine registered exactly once.
    EXPECT_EQ(libraries.size(), 12);
}
