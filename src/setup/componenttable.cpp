/*
 * Builds a fixed table of shared-component routines once, and runs them against a medium folder
 * and a system folder. Each routine lists files, each with a path below the medium's component
 * folder and one below the system folder, plus the library registered after the copies.
 * registerAll walks routines() in the returned list's order and hands each routine to run. run
 * copies file by file, then registers, and counts the actions that succeed. The only state shared
 * between calls is the static table, which is built on the first call to routines().
 */
#include "componenttable.h"

#include "platform/componentregistry.h"
#include "platform/files.h"
#include "widgets/steps.h"

namespace setup {

namespace {

using File = ComponentRoutine::File;

// Every routine is built by value, and the list returned at the end fixes the run order. That
// order differs from the order of declaration: adoData is declared seventh but runs second.
QList<ComponentRoutine> buildRoutines() {
    // Each source and target begins with a backslash, so run can append it directly to a folder
    // path that has no trailing separator.
    const auto file = [](const char* source, const char* target) {
        return File{QString::fromLatin1(source), QString::fromLatin1(target)};
    };
    // The library is written without a leading backslash because run inserts one between the
    // system folder and it.
    const ComponentRoutine commonDialog{
        QStringLiteral("common dialog"),
        {file("\\dll\\COMDLG32.DEP", "\\COMDLG32.DEP"), file("\\dll\\comdlg32.dll", "\\COmdlg32.dll"),
         file("\\dll\\comdlg32.ocx", "\\COMDLG32.ocx"), file("\\dll\\COMDLG32.oca", "\\COMDLG32.oca")},
        QStringLiteral("COMDLG32.OCX")};
    const ComponentRoutine tabControl{QStringLiteral("tab control"),
                                      {file("\\dll\\TABCTL32.OCX", "\\TABCTL32.OCX"),
                                       file("\\dll\\TABCTL32.oca", "\\TABCTL32.oca"),
                                       file("\\dll\\TABCTL32.DEP", "\\TABCTL32.DEP")},
                                      QStringLiteral("TABCTL32.OCX")};
    const ComponentRoutine richText{QStringLiteral("rich text"),
                                    {file("\\dll\\RICHTX32.OCX", "\\RICHTX32.OCX"),
                                     file("\\dll\\RICHTX32.DEP", "\\RICHTX32.DEP"),
                                     file("\\dll\\RICHTX32.oca", "\\RICHTX32.oca")},
                                    QStringLiteral("RICHTX32.OCX")};
    const ComponentRoutine dataGrid{QStringLiteral("data grid"),
                                    {file("\\dll\\MSDATGRD.OCX", "\\MSDATGRD.OCX"),
                                     file("\\dll\\MSDATGRD.SRG", "\\MSDATGRD.SRG"),
                                     file("\\dll\\MSDATGRD.oca", "\\MSDATGRD.oca")},
                                    QStringLiteral("MSDATGRD.OCX")};
    // This routine copies only two files, so run can count at most three actions for it.
    const ComponentRoutine webBrowser{
        QStringLiteral("web browser"),
        {file("\\dll\\shdocvw.dll", "\\shdocvw.dll"), file("\\dll\\shdocvw.oca", "\\shdocvw.oca")},
        QStringLiteral("shdocvw.oca")};
    const ComponentRoutine htmlObjects{QStringLiteral("HTML object library"),
                                       {file("\\dll\\mshtml.dll", "\\mshtml.dll"),
                                        file("\\dll\\mshtml.oca", "\\mshtml.oca"),
                                        file("\\dll\\mshtml.tlb", "\\mshtml.tlb")},
                                       QStringLiteral("mshtml.tlb")};
    const ComponentRoutine adoData{QStringLiteral("ADO data control"),
                                   {file("\\dll\\MSADODC.oca", "\\MSADODC.oca"),
                                    file("\\dll\\MSADODC.OCX", "\\MSADODC.OCX"),
                                    file("\\dll\\MSADODC.DEP", "\\MSADODC.DEP")},
                                   QStringLiteral("MSADODC.OCX")};
    const ComponentRoutine dataList{QStringLiteral("data list"),
                                    {file("\\dll\\MSDATLST.OCX", "\\MSDATLST.OCX"),
                                     file("\\dll\\MSDATLST.oca", "\\MSDATLST.oca"),
                                     file("\\dll\\MSDATLST.DEP", "\\MSDATLST.DEP")},
                                    QStringLiteral("MSDATLST.OCX")};
    const ComponentRoutine flexGrid{
        QStringLiteral("hierarchical flex grid"),
        {file("\\dll\\MSHFLXGD.OCX", "\\MSHFLXGD.OCX"), file("\\dll\\MSHFLXGD.oca", "\\MSHFLXGD.oca"),
         file("\\dll\\MSHFLXGD.DEP", "\\MSHFLXGD.DEP"), file("\\dll\\MSHFLXGD.SRG", "\\MSHFLXGD.SRG")},
        QStringLiteral("MSHFLXGD.OCX")};
    const ComponentRoutine commonControls{
        QStringLiteral("common controls"),
        {file("\\dll\\MSCOMCTL.OCX", "\\MSCOMCTL.OCX"), file("\\dll\\MSCOMCTL.oca", "\\MSCOMCTL.oca"),
         file("\\dll\\MSCOMCTL.DEP", "\\MSCOMCTL.DEP"), file("\\dll\\MSCOMCTL.SRG", "\\MSCOMCTL.SRG")},
        QStringLiteral("MSCOMCTL.OCX")};
    const ComponentRoutine commonControls2{QStringLiteral("common controls 2"),
                                           {file("\\dll\\COMCT232.OCX", "\\COMCT232.OCX"),
                                            file("\\dll\\COMCT232.oca", "\\COMCT232.oca"),
                                            file("\\dll\\COMCT232.DEP", "\\COMCT232.DEP")},
                                           QStringLiteral("COMCT232.OCX")};
    const ComponentRoutine mediaPlayer{
        QStringLiteral("media player"),
        {file("\\dll\\wmp.ocx", "\\wmp.ocx"), file("\\dll\\wmp.oca", "\\wmp.oca"), file("\\dll\\wmp.DEP", "\\wmp.DEP")},
        QStringLiteral("wmp.OCX")};
    // Twelve routines; registerAll runs them in exactly this order.
    return {commonDialog, adoData,    dataGrid, richText,       webBrowser,      htmlObjects,
            dataList,     tabControl, flexGrid, commonControls, commonControls2, mediaPlayer};
}

} // namespace

// The function-local static is initialised on the first call only, and C++ makes that
// initialisation happen once even with concurrent callers. Every later call returns the same list,
// so a caller may keep the reference.
const QList<ComponentRoutine>& ComponentTable::routines() {
    static const QList<ComponentRoutine> table = buildRoutines();
    return table;
}

// Each copy counts separately and the registration counts once more, so the result runs from 0 to
// files.size() + 1. The tab control routine, with three files, returns 4 when everything works.
// The registration is attempted even when copies failed.
int ComponentTable::run(const ComponentRoutine& routine, const QString& mediumFolder,
                        const QString& componentFolderName, const QString& systemFolder) {
    int done = 0;
    for (const File& f : routine.files) {
        if (widgets::tryStep([&] {
                // Example: medium folder "D:\media", component folder "dxlr" and source
                // "\dll\TABCTL32.OCX" give "D:\media\dxlr\dll\TABCTL32.OCX". That file is copied
                // to the system folder plus "\TABCTL32.OCX". The lambda captures by reference and
                // runs inside tryStep, whose true result is what counts the copy.
                platform::files::copyFile(mediumFolder + QLatin1Char('\\') + componentFolderName + f.source,
                                          systemFolder + f.target);
            }))
            ++done;
    }
    // The library path adds the backslash that routine.library lacks. Only a Registered result
    // raises the count; any other result leaves it unchanged.
    const auto result = platform::ComponentRegistry::registerServer(systemFolder + QLatin1Char('\\') + routine.library);
    if (result == platform::ComponentRegistry::Result::Registered)
        ++done;
    return done;
}

// Each routine runs inside its own tryStep, the same guard run puts around each copy. The count
// that run returns is discarded here.
void ComponentTable::registerAll(const QString& mediumFolder, const QString& componentFolderName,
                                 const QString& systemFolder) {
    for (const ComponentRoutine& routine : routines())
        widgets::tryStep([&] { run(routine, mediumFolder, componentFolderName, systemFolder); });
}

} // namespace setup
