// Running many jobs on a few threads.
#pragma once

#include <cstddef>
#include <functional>

namespace formwick::testrun {

// Calls `job(i)` once for every i below `count`, on `threads` threads of
// its own (at least one, at most `count`), each taking the next index as it
// becomes free; returns when every job is done. `job` must be safe to call
// from several threads at once.
void run_in_parallel(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& job);

} // namespace formwick::testrun
