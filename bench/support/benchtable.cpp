/*
 * Runs the registered Google Benchmark benchmarks, keeps the median real time of each, and prints
 * one table row per measure with its median, its goal and its ratio to an anchor. goal() and
 * anchor() fill two function-local maps that run() reads only after the benchmarks finish, so
 * registrations must come before run(). Unless the command line sets its own repetitions, run()
 * adds five repetitions with aggregates-only reporting. MedianReporter collects the medians in the
 * order they arrive, and that order sets the order of the rows.
 */
#include "benchtable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

namespace benchsupport {

namespace {

// Ties a measure to another measure from the same run, with the largest allowed ratio between
// their medians.
struct Anchor {
    std::string measure;
    double maxRatio;
};

// Function-local statics are built on first use, so a registration made during static
// initialisation still finds a constructed map.
std::map<std::string, double>& goals() {
    static std::map<std::string, double> g;
    return g;
}
std::map<std::string, Anchor>& anchors() {
    static std::map<std::string, Anchor> a;
    return a;
}

// A time in the run's unit becomes milliseconds: 2,500,000 ns gives 2.5 ms. An unlisted unit
// returns the value unchanged.
double toMs(double value, benchmark::TimeUnit unit) {
    switch (unit) {
    case benchmark::kNanosecond:
        return value / 1e6;
    case benchmark::kMicrosecond:
        return value / 1e3;
    case benchmark::kMillisecond:
        return value;
    case benchmark::kSecond:
        return value * 1e3;
    }
    return value;
}

// Keeps the medians and lets the console reporter show progress on standard error.
class MedianReporter : public benchmark::BenchmarkReporter {
public:
    // Each entry is a name and its median in milliseconds, in report order.
    std::vector<std::pair<std::string, double>> medians;

    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Runs with errors are dropped, so they get no row.
            if (run.error_occurred)
                continue;
            // Only the median aggregate is kept; single repetitions and the other aggregates are
            // ignored.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians.emplace_back(run.run_name.str(), toMs(run.GetAdjustedRealTime(), run.time_unit));
                // The counters beside the time (counts, longest waits) go to standard error, off the table.
                if (!run.counters.empty()) {
                    std::fprintf(stderr, "%s:", run.run_name.str().c_str());
                    for (const auto& [name, counter] : run.counters)
                        std::fprintf(stderr, " %s=%g", name.c_str(), double(counter.value));
                    std::fprintf(stderr, "\n");
                }
            }
        }
    }
};

std::string formatMs(double ms) {
    char buffer[64];
    if (ms < 1)
        std::snprintf(buffer, sizeof buffer, "%.3f ms", ms);
    else
        std::snprintf(buffer, sizeof buffer, "%.1f ms", ms);
    return buffer;
}

} // namespace

// A later call for the same measure replaces the earlier goal.
void goal(const std::string& measure, double goalMs) {
    goals()[measure] = goalMs;
}

void anchor(const std::string& measure, const std::string& anchorMeasure, double maxRatio) {
    anchors()[measure] = {anchorMeasure, maxRatio};
}

int run(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    // These strings outlive Initialize and the run, because args holds pointers into their
    // buffers.
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    bool hasRepetitions = false;
    // Any argument starting with --benchmark_repetitions counts, and it also turns off the added
    // aggregates-only flag.
    for (int i = 1; i < argc; ++i)
        hasRepetitions = hasRepetitions || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!hasRepetitions) {
        args.push_back(repetitions.data());
        args.push_back(aggregates.data());
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Anchors are looked up by name here; when names repeat, the range constructor keeps the first
    // median.
    std::map<std::string, double> byName(reporter.medians.begin(), reporter.medians.end());
    bool allMet = true;
    for (const auto& [name, ms] : reporter.medians) {
        std::string goalText = "-";
        std::string ratioText = "-";
        bool met = true;
        // A measure with neither a goal nor an anchor shows "-" in both columns and counts as met.
        if (auto g = goals().find(name); g != goals().end()) {
            goalText = "<= " + formatMs(g->second);
            met = ms <= g->second;
        }
        if (auto a = anchors().find(name); a != anchors().end()) {
            auto base = byName.find(a->second.measure);
            // An anchor with no median, or with a zero median, leaves the ratio as "-" and adds no
            // anchor goal.
            if (base != byName.end() && base->second > 0) {
                const double ratio = ms / base->second;
                char buffer[96];
                std::snprintf(buffer, sizeof buffer, "%.2f x %s", ratio, a->second.measure.c_str());
                ratioText = buffer;
                char goalBuffer[64];
                std::snprintf(goalBuffer, sizeof goalBuffer, "<= %.2f x anchor", a->second.maxRatio);
                // Both goals share one cell, for example "<= 5.0 ms, <= 2.00 x anchor", and the
                // row is met only when both hold: 30 ms against a 10 ms anchor gives 3.00.
                goalText = goalText == "-" ? goalBuffer : goalText + ", " + goalBuffer;
                met = met && ratio <= a->second.maxRatio;
            }
        }
        allMet = allMet && met;
        // Rows go to standard output and counters to standard error, so the table can be
        // redirected on its own.
        std::printf("| %s | %s | %s | %s |%s\n", name.c_str(), formatMs(ms).c_str(), goalText.c_str(),
                    ratioText.c_str(), met ? "" : " MISSED");
    }
    std::fflush(stdout);
    return 0;
}

} // namespace benchsupport
