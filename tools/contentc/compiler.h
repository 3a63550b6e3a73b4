#pragma once

#include "jet/passwords.h"
#include "referenceimporter.h"
#include "sources.h"
#include "storemodel.h"

#include <QString>

namespace content {

// The content compiler's entry points. Each writes a complete store into outDir (the reader's
// application folder) and replaces the store that was there, leaving every other file alone; on
// any error outDir is unchanged. Errors: SourceError (with file and line of each problem in the
// sources), jet::Error, std::runtime_error. Pictures need a QGuiApplication; when the process has
// no application object the compiler creates one (offscreen).
class Compiler {
public:
    // highlightCode false writes code blocks without colours.
    static void compileFolder(const QString& sourceFolder, const QString& outDir,
                              const jet::Passwords& passwords = jet::Passwords::instance(), bool highlightCode = true);
    static void compile(const Sources& sources, const QString& outDir,
                        const jet::Passwords& passwords = jet::Passwords::instance(), bool highlightCode = true);
    // Compiles the sources and imports the reference of referenceFolder into the same store; the
    // demo's pages link the reference's types and members they name. Problems of the import (a
    // missing archive, a broken entry) do not stop it; they are returned.
    struct ImportResult {
        QList<ImportProblem> problems;
        ReferenceImporter::Counts counts;
    };
    static ImportResult compileWithReference(const QString& sourceFolder, const QString& referenceFolder,
                                             const QString& outDir, const ReferenceImporter::Progress& progress = {},
                                             const jet::Passwords& passwords = jet::Passwords::instance(),
                                             bool highlightCode = true);
    static ImportResult compileWithReference(const Sources& sources, const QString& referenceFolder,
                                             const QString& outDir, const ReferenceImporter::Progress& progress = {},
                                             const jet::Passwords& passwords = jet::Passwords::instance(),
                                             bool highlightCode = true);
    // Writes a model as it is (tests can build or change one to make unusual stores).
    static void install(const StoreModel& model, const QString& outDir,
                        const jet::Passwords& passwords = jet::Passwords::instance());
};

} // namespace content
