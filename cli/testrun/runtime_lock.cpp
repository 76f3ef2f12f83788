/*
 * One mutex for the whole process, created on first call.
 */
#include "cli/testrun/runtime_lock.h"

namespace formwick::testrun {

std::mutex& runtime_lock() {
    static std::mutex lock;
    return lock;
}

} // namespace formwick::testrun
