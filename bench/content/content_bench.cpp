// Making content stores: the demo content through the compiler, and a large synthetic store.
#include "contentc/compiler.h"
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
    return benchsupport::run(argc, argv);
}
