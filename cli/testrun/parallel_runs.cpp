/*
 * Spreads jobs over a small pool of threads that share one atomic counter; each worker keeps
 * taking the next index until the counter reaches count.
 */
#include "cli/testrun/parallel_runs.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace formwick::testrun {

void run_in_parallel(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& job) {
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++) job(i);
    };
    // With count 0, one thread still starts, finds no index below count and ends.
    const std::size_t n = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(count, 1));
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < n; ++t) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();
}

} // namespace formwick::testrun
