/*
 * Builds a synthetic store in a fixed order: it compiles an empty source set for the fixed parts,
 * replaces the index terms, and writes the model with centre rows pulled from the Synthesizer. It
 * then optionally stages one document file per linked row and finally installs the staged folder
 * over outDir.
 */
#include "scalegenerator.h"

#include "contentc/sourcecompiler.h"
#include "contentc/storeinstaller.h"
#include "contentc/storewriter.h"
#include "store/layout.h"
#include "synthesizer.h"

namespace scalegen {

void generate(const Options& options, const QString& outDir, const jet::Passwords& passwords) {
    const Synthesizer synthesizer(options.records, options.onlyTable);
    // The fixed pages, pictures and empty user databases of a store without sources.
    content::StoreModel model = content::SourceCompiler::compile(content::Sources());
    // A negative indexTerms means half the records, for example 100000 records → 50000 terms.
    model.indexTerms = synthesizer.indexTerms(options.indexTerms >= 0 ? options.indexTerms : int(options.records / 2));

    content::StoreInstaller installer(outDir);
    content::StoreWriter writer(installer.stagingFolder(), passwords);
    // The writer pulls each table's rows through this callback during write(); the Synthesizer
    // rebuilds identical rows on every call, so documents written later match these rows.
    writer.setRowSource([&](const QString& table, const std::function<void(const content::CentreRow&)>& add) {
        synthesizer.rows(table, add);
    });
    writer.write(model);
    if (options.documents) {
        for (const QString& table : synthesizer.tables()) {
            synthesizer.rows(table, [&](const content::CentreRow& row) {
                // Chapter and section rows have an empty link, so only document rows get a file.
                if (row.link.size() > 4)
                    writer.writeFile({store::layout::contentFolder + QLatin1Char('/') + row.link + QLatin1Char('/') +
                                          store::layout::documentFileName(row.xxbh),
                                      synthesizer.document(row)});
            });
        }
    }
    installer.install();
}

} // namespace scalegen
