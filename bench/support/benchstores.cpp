/*
 * Finds or builds the content stores the benchmarks run on. store() calls its maker only when the
 * folder lacks the main database, so each store is built once and reused on later runs.
 */
#include "benchstores.h"

#include "contentc/compiler.h"
#include "scalegen/scalegenerator.h"
#include "store/layout.h"

#include <QDir>
#include <QFileInfo>

namespace benchstores {

QString dataFolder() {
    return QStringLiteral(DEX_BENCH_DATA);
}

QString store(const QString& name, const std::function<void(const QString&)>& make) {
    const QString folder = dataFolder() + "/" + name;
    // A folder that exists but has no main database is built again in place.
    if (!QFileInfo::exists(folder + "/" + store::layout::mainDatabase)) {
        QDir().mkpath(folder);
        make(folder);
    }
    return folder;
}

QString demoStore(const QString& name) {
    return store(name, [](const QString& out) {
        content::Compiler::compileFolder(QStringLiteral(DEX_SOURCE_DIR) + "/content", out);
    });
}

QString spreadStore() {
    return store("scale100k", [](const QString& out) {
        scalegen::Options o;
        o.documents = false;
        scalegen::generate(o, out);
    });
}

} // namespace benchstores
