#include "compiler.h"

#include "sourcecompiler.h"
#include "storeinstaller.h"
#include "storewriter.h"

namespace content {

void Compiler::compileFolder(const QString& sourceFolder, const QString& outDir, const jet::Passwords& passwords) {
    compile(Sources::fromFolder(sourceFolder), outDir, passwords);
}

void Compiler::compile(const Sources& sources, const QString& outDir, const jet::Passwords& passwords) {
    install(SourceCompiler::compile(sources), outDir, passwords);
}

void Compiler::install(const StoreModel& model, const QString& outDir, const jet::Passwords& passwords) {
    StoreInstaller installer(outDir);
    StoreWriter(installer.stagingFolder(), passwords).write(model);
    installer.install();
}

} // namespace content
