// The highlighting pass over a large document: parse, mark every hit, serialise for display.
#include "html/document.h"
#include "html/marking.h"
#include "sampledocument.h"

#include <benchmark/benchmark.h>
#include <support/benchtable.h>

// Parses, marks and serialises the sample afresh in every iteration, so no work carries over
// between rounds. After the loop, hits holds the last pass's count, which is reported with the
// input size.
static void markPass(benchmark::State& state, int megabytes) {
    const QByteArray bytes = sampleDocument(megabytes);
    int hits = 0;
    for (auto _ : state) {
        const html::Document doc = html::Document::fromBytes(bytes);
        hits = html::markWord(doc, QStringLiteral("sql"), html::markRed);
        // Passing the serialised text to DoNotOptimize keeps the serialisation from being dropped
        // as unused.
        benchmark::DoNotOptimize(doc.toHtml());
    }
    state.counters["hits"] = hits;
    state.counters["bytes"] = double(bytes.size());
}

static void BM_parse_mark_serialise_1MB(benchmark::State& state) {
    markPass(state, 1);
}
static void BM_parse_mark_serialise_2MB(benchmark::State& state) {
    markPass(state, 2);
}
BENCHMARK(BM_parse_mark_serialise_1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_parse_mark_serialise_2MB)->Unit(benchmark::kMillisecond);

// Times parsing alone, the first stage of the full pass; elementCount gives the optimiser a result
// it has to keep.
static void BM_parse_1MB(benchmark::State& state) {
    const QByteArray bytes = sampleDocument(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(html::Document::fromBytes(bytes).elementCount());
}
BENCHMARK(BM_parse_1MB)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchsupport::goal("BM_parse_mark_serialise_1MB", 80);
    // The 2 MB pass may take at most 2.2 times the 1 MB pass, which holds the cost close to linear
    // in the input size.
    benchsupport::anchor("BM_parse_mark_serialise_2MB", "BM_parse_mark_serialise_1MB", 2.2);
    return benchsupport::run(argc, argv);
}
