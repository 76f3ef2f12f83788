// bench_junit_report: the JUnit writer alone over 1,000 results, a tenth of
// them failed with a report and a screen. Goal: under 100 ms.
#include "cli/testrun/junit_report.h"

#include <benchmark/benchmark.h>

namespace {

using namespace formwick::testrun;

// Spreads count results over 7 suite names; every tenth result (i = 0, 10, 20 …) fails with a
// line, a message and eight screen rows of detail, so 1000 results give 100 failures.
std::vector<TestResult> results(int count) {
    std::vector<TestResult> out;
    for (int i = 0; i < count; ++i) {
        TestResult r;
        r.suite = "app" + std::to_string(i % 7) + ".json";
        r.name = "tests/stock-test" + std::to_string(i) + ".keys";
        r.seconds = 0.06;
        if (i % 10 == 0) {
            r.outcome = TestOutcome::failed;
            r.line = 10;
            r.message = "line 10: expected the screen to show \"Quantity:\"";
            r.details = "  found: no such row; the nearest read \"Qty:\" & \"<Article>\"\n  the screen:\n";
            for (int row = 0; row < 8; ++row) r.details += "    |Article:87123456|\n";
        } else {
            r.outcome = TestOutcome::passed;
        }
        out.push_back(std::move(r));
    }
    return out;
}

void BM_JUnitReport1000(benchmark::State& state) {
    // The results are built once, outside the loop, so only junit_report is timed; DoNotOptimize
    // keeps its output from being discarded.
    const std::vector<TestResult> all = results(1000);
    for (auto _ : state) benchmark::DoNotOptimize(junit_report(all));
}
BENCHMARK(BM_JUnitReport1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
