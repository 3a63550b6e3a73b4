// Making content stores: the demo content through the compiler, and a large synthetic store.
#include "contentc/compiler.h"
#include "contentc/sourcecompiler.h"
#include "scalegen/scalegenerator.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <support/benchtable.h>

// Every database's password hash is derived once when it is created (33 databases a store), so a
// store costs at least that, however small.
static void BM_contentc_demo(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        content::Compiler::compileFolder(QStringLiteral(DEX_CONTENT_DIR), dir.path() + "/app",
                                         jet::Passwords::defaults());
    }
}
BENCHMARK(BM_contentc_demo)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same store with code blocks left plain: the anchor of the colouring's cost.
static void BM_contentc_demo_plain(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        content::Compiler::compileFolder(QStringLiteral(DEX_CONTENT_DIR), dir.path() + "/app",
                                         jet::Passwords::defaults(), false);
    }
}
BENCHMARK(BM_contentc_demo_plain)->Unit(benchmark::kMillisecond)->Iterations(1);

// The compilation without the databases (whose password hashes dominate a store), coloured and
// plain: here the colouring's share shows undiluted.
static void BM_contentc_documents(benchmark::State& state) {
    const content::Sources sources = content::Sources::fromFolder(QStringLiteral(DEX_CONTENT_DIR));
    for (auto _ : state)
        benchmark::DoNotOptimize(content::SourceCompiler::compile(sources, state.range(0) != 0).files.size());
}
BENCHMARK(BM_contentc_documents)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

static void BM_scalegen(benchmark::State& state) {
    scalegen::Options options;
    options.records = state.range(0);
    for (auto _ : state) {
        QTemporaryDir dir;
        scalegen::generate(options, dir.path() + "/app", jet::Passwords::defaults());
        state.PauseTiming();
        dir.remove();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_scalegen)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    benchsupport::goal("BM_contentc_demo/iterations:1", 10000);
    benchsupport::goal("BM_scalegen/100000/iterations:1", 120000);
    benchsupport::anchor("BM_contentc_demo/iterations:1", "BM_contentc_demo_plain/iterations:1", 1.5);
    benchsupport::anchor("BM_contentc_documents/1", "BM_contentc_documents/0", 1.5);
    return benchsupport::run(argc, argv);
}
