/*
 * Compiles sources into a StoreModel with SourceCompiler and writes it through a StoreWriter into
 * the StoreInstaller's staging folder, calling install only after everything is written. The
 * folder overloads read Sources::fromFolder and pass on to the Sources overloads.
 * compileWithReference compiles the sources before the import, streams every file the
 * ReferenceImporter produces straight to the writer, and then writes the model. If the import
 * found link targets, it first compiles the sources a second time so the pages link to them.
 */
#include "compiler.h"

#include "codehighlighter.h"
#include "sourcecompiler.h"
#include "storeinstaller.h"
#include "storewriter.h"

#include <memory>

namespace content {

void Compiler::compileFolder(const QString& sourceFolder, const QString& outDir, const jet::Passwords& passwords,
                             bool highlightCode) {
    compile(Sources::fromFolder(sourceFolder), outDir, passwords, highlightCode);
}

void Compiler::compile(const Sources& sources, const QString& outDir, const jet::Passwords& passwords,
                       bool highlightCode) {
    install(SourceCompiler::compile(sources, highlightCode), outDir, passwords);
}

Compiler::ImportResult Compiler::compileWithReference(const QString& sourceFolder, const QString& referenceFolder,
                                                      const QString& outDir,
                                                      const ReferenceImporter::Progress& progress,
                                                      const jet::Passwords& passwords, bool highlightCode) {
    return compileWithReference(Sources::fromFolder(sourceFolder), referenceFolder, outDir, progress, passwords,
                                highlightCode);
}

Compiler::ImportResult Compiler::compileWithReference(const Sources& sources, const QString& referenceFolder,
                                                      const QString& outDir,
                                                      const ReferenceImporter::Progress& progress,
                                                      const jet::Passwords& passwords, bool highlightCode) {
    // The sources are checked before the long import; their pages are written again once the
    // reference's names are known.
    StoreModel model = SourceCompiler::compile(sources, highlightCode);
    // Stays null when highlightCode is false, so the importer gets a null highlighter. It is
    // declared before the importer, so it outlives it.
    std::unique_ptr<CodeHighlighter> highlighter;
    if (highlightCode)
        highlighter = std::make_unique<CodeHighlighter>();
    ReferenceImporter importer(referenceFolder, highlighter.get());
    importer.setProgress(progress);
    StoreInstaller installer(outDir);
    // The writer fills the staging folder only. Nothing reaches outDir until installer.install()
    // runs.
    StoreWriter writer(installer.stagingFolder(), passwords);
    // Each imported file is written as soon as the importer yields it, rather than being collected
    // in the model.
    importer.import(model, [&](const StoreFile& file) { writer.writeFile(file); });
    // The targets exist only after import has finished, so the links cannot be built any earlier.
    const ReferenceLinks links(importer.targets());
    // With no targets, the pages from the first compile are kept as they are.
    if (!links.isEmpty()) {
        if (progress)
            progress(QStringLiteral("链接演示页面"), 0, 1);
        // Only the pages change: the rows, their searched text and the index terms are the same.
        model.files = SourceCompiler::compile(sources, highlightCode, &links).files;
    }
    if (progress)
        progress(QStringLiteral("写入数据库"), 0, 1);
    // The model is written after the imported files, so model and reference end up in the same
    // staging store.
    writer.write(model);
    // Install runs last, after every write has finished.
    installer.install();
    if (progress)
        progress(QStringLiteral("写入数据库"), 1, 1);
    // Import problems are returned rather than thrown, together with the importer's counts.
    return {importer.problems(), importer.counts()};
}

void Compiler::install(const StoreModel& model, const QString& outDir, const jet::Passwords& passwords) {
    StoreInstaller installer(outDir);
    StoreWriter(installer.stagingFolder(), passwords).write(model);
    installer.install();
}

} // namespace content
