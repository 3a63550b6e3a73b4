#pragma once

#include <string>

// Goals and anchors of the benchmarks, and a main that prints one table row per measure:
// | measure | median | goal | ratio to anchor |
namespace benchsupport {

// The measure should take at most goalMs milliseconds (median).
void goal(const std::string& measure, double goalMs);
// The measure should take at most maxRatio times its anchor, measured in the same run.
void anchor(const std::string& measure, const std::string& anchorMeasure, double maxRatio);

// Runs the registered benchmarks with repetitions and prints the rows.
int run(int argc, char** argv);

} // namespace benchsupport

#define DEX_BENCH_MAIN()                                                                                               \
    int main(int argc, char** argv) { return benchsupport::run(argc, argv); }
