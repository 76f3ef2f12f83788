// bench_test_command: what running many recorded tests costs.
//
// 100 copies of a recorded test of the stock count (its first template
// test: a menu, two counts, a warning, the file checked) are run by
// `formwick-cli test -j1`, by `-j2`, and one after the other by 100
// `formwick-cli run` processes. Goals on an idle machine: -j2 at least 1.8
// times as fast as -j1, and -j1 no slower than the 100 processes.
// usage: bench_test_command [tests, default 100]
#include "tests/support/temp_dir.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double seconds_of(const std::string& command) {
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    if (status != 0) std::fprintf(stderr, "failed (%d): %s\n", status, command.c_str());
    return s;
}

} // namespace

int main(int argc, char** argv) {
    const int tests = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    formwick::testing::TempDir dir("formwick-bench-test");
    const fs::path from = fs::path(FORMWICK_TEMPLATES) / "stock-count";
    for (const char* name : {"stock-count.json", "Articles.txt"}) fs::copy_file(from / name, dir / name);
    for (int i = 0; i < tests; ++i)
        fs::copy_file(from / "stock-count-test1.keys", dir / ("t" + std::to_string(i) + ".keys"));

    const std::string cd = "cd '" + dir.path().string() + "' && ";
    const std::string quiet = " >/dev/null";
    const double j1 = seconds_of(cd + FORMWICK_CLI + " test -j 1" + quiet);
    const double j2 = seconds_of(cd + FORMWICK_CLI + " test -j 2" + quiet);
    std::string each;
    for (int i = 0; i < tests; ++i)
        each += std::string(FORMWICK_CLI) + " run --script t" + std::to_string(i) + ".keys" + quiet + " && ";
    const double processes = seconds_of(cd + each + "true");

    std::printf("%d tests: test -j1 %.2f s, test -j2 %.2f s (%.2f times as fast), %d run processes %.2f s\n", tests,
                j1, j2, j1 / j2, tests, processes);
    std::printf("goals: -j2 at least 1.8 times as fast as -j1 %s; -j1 no slower than the processes %s\n",
                j1 / j2 >= 1.8 ? "met" : "NOT met", j1 <= processes ? "met" : "NOT met");
    return 0;
}
