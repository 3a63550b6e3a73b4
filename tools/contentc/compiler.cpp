#include "compiler.h"

#include "sourcecompiler.h"
#include "storeinstaller.h"
#include "storewriter.h"

namespace content {

void Compiler::compileFolder(const QString& sourceFolder, const QString& outDir, const jet::Passwords& passwords,
                             bool highlightCode) {
    compile(Sources::fromFolder(sourceFolder), outDir, passwords, highlightCode);
}

void Compiler::compile(const Sources& sources, const QString& outDir, const jet::Passwords& passwords,
                       bool highlightCode) {
    install(SourceCompiler::compile(sources, highlightCode), outDir, passwords);
}

void Compiler::install(const StoreModel& model, const QString& outDir, const jet::Passwords& passwords) {
    StoreInstaller installer(outDir);
    StoreWriter(installer.stagingFolder(), passwords).write(model);
    installer.install();
}

} // namespace content
