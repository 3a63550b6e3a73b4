// The installer's copy of a 100,000-record store (documents included, about 1.4 GB) from a medium
// folder to a destination on the same disk, folder by folder as the copy page does it, against
// `cp -r` of the same content folder in the same run.
#include "install/copyengine.h"
#include "platform/files.h"
#include "scalegen/scalegenerator.h"
#include "store/layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <support/benchtable.h>

namespace {

const QString dataFolder = QStringLiteral(DEX_BENCH_DATA);

// The medium's content folder, generated once into the bench data.
QString mediumContent() {
    const QString folder = dataFolder + "/medium100k";
    if (!QFileInfo::exists(folder + "/" + store::layout::mainDatabase)) {
        QDir().mkpath(folder);
        scalegen::Options o;
        scalegen::generate(o, folder);
    }
    return folder + "/" + store::layout::contentFolder;
}

QString freshTarget() {
    const QString target = dataFolder + "/installed";
    QDir(target).removeRecursively();
    QDir().mkpath(target + "/" + store::layout::contentFolder);
    return target + "/" + store::layout::contentFolder;
}

void BM_install_copy(benchmark::State& state) {
    const QString source = mediumContent();
    install::CopyEngine engine;
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = freshTarget();
        state.ResumeTiming();
        for (const QString& folder : platform::files::listFolders(source)) {
            if (engine.copyNow(source + "/" + folder, target) != 0)
                state.SkipWithError("the copy failed");
        }
    }
    QDir(dataFolder + "/installed").removeRecursively();
}
BENCHMARK(BM_install_copy)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_cp_r(benchmark::State& state) {
    const QString source = mediumContent();
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = freshTarget();
        QDir(target).removeRecursively();
        state.ResumeTiming();
        QProcess cp;
        cp.start("cp", {"-r", source, target});
        if (!cp.waitForFinished(-1) || cp.exitCode() != 0)
            state.SkipWithError("cp failed");
    }
    QDir(dataFolder + "/installed").removeRecursively();
}
BENCHMARK(BM_cp_r)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // At least 0.9 times the throughput of cp -r: at most 1/0.9 of its time.
    benchsupport::anchor("BM_install_copy/iterations:1/real_time", "BM_cp_r/iterations:1/real_time", 1.0 / 0.9);
    return benchsupport::run(argc, argv);
}
