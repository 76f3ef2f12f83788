/*
 * Each observer callback records its news through note, which adds the calling thread to threads
 * and applies the change under the mutex, then wakes all waiters after the lock is released. wait
 * blocks on the same condition variable and rechecks its predicate under the lock until it holds
 * or the limit passes.
 */
#include "session_observer_log.h"

#include <cstdlib>

namespace formwick::test {

void ObserverLog::note(const std::function<void()>& change) {
    {
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
        change();
    }
    changed_.notify_all();
}

// onFrame runs before note takes the lock, so a test's hook can read the session without holding
// the log's mutex; frames only counts the frame once the hook returns.
void ObserverLog::frame_ready() {
    if (onFrame) onFrame();
    note([this] { ++frames; });
}
void ObserverLog::led_changed() { note([this] { ++leds; }); }
void ObserverLog::tones(std::int64_t, const std::vector<ToneSegment>&) { note([this] { ++toneCalls; }); }
void ObserverLog::barcode_opened(int) { note([this] { ++barcodeOpens; }); }
void ObserverLog::barcode_closed() { note([this] { ++barcodeCloses; }); }
void ObserverLog::run_ended(RunEnd end, const std::string& failure) {
    note([&] {
        ends.push_back(end);
        failures.push_back(failure);
    });
}

bool ObserverLog::wait(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    return changed_.wait_for(lock, limit, done);
}

} // namespace formwick::test
