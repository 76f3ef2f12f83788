// The one lock every test run holds while it plays.
//
// Runs share process-wide runtime state until runs are objects: two runs at
// once in one process would mix their variables, files and screens. Until
// then each run holds this lock, so `formwick-cli test -jN` gives the same
// results as -j1.
#pragma once

#include <mutex>

namespace formwick::testrun {

std::mutex& runtime_lock();

} // namespace formwick::testrun
