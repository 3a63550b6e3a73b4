// Path mapping sits under every file the reader opens; keep it cheap.
#include "platform/drivetable.h"
#include "platform/gbk.h"
#include "platform/paths.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <support/benchtable.h>

// Maps drive C to a temporary folder that holds the nested directory, so hostPath resolves a path
// that exists. The table is reloaded after the environment change so that it picks up the new
// variable.
static void BM_hostPath_existing(benchmark::State& state) {
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/orvane/9800990069");
    qputenv("DEXLORE_DRIVES", ("C=" + dir.path()).toUtf8());
    platform::DriveTable::reload();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::hostPath("C:\\orvane\\9800990069"));
}
BENCHMARK(BM_hostPath_existing);

static void BM_gbk_decode_1MB(benchmark::State& state) {
    QString text;
    // The phrase has 19 characters, 9 of them Chinese, and comes to 28 bytes in GBK. Repeated to
    // 512 K characters, it gives an input of about 770,000 bytes.
    while (text.size() < 512 * 1024)
        text += QStringLiteral("ASP.NET 技术中心 数据库连接 ");
    const QByteArray bytes = platform::gbk::encode(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::gbk::decode(bytes));
}
BENCHMARK(BM_gbk_decode_1MB)->Unit(benchmark::kMillisecond);

DEX_BENCH_MAIN()
