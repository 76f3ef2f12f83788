/*
 * Hands a barcode request from the runtime thread to the window and its answer back, all under one
 * mutex. read() opens the request and sleeps on the condition variable; answer() fills it in, and
 * cancel() only wakes the sleeper so that it looks at its stop flag again.
 */
#include "simulator/core/session/barcode_exchange.h"

namespace formwick {

std::optional<std::string> BarcodeDesk::read(int max_length, const std::atomic<bool>& stopped) {
    std::optional<std::string> result;
    {
        std::unique_lock lock(mutex_);
        // The stop flag is read under the lock. A cancel() that takes the lock after this point
        // finds the reader already waiting, so its wake is not lost.
        if (stopped) return result;
        open_ = true;
        answered_ = false;
        answer_.reset();
        events_.post_barcode_opened(max_length);
        wake_.wait(lock, [&] { return answered_ || stopped; });
        // An answer that is in when the reader wakes is returned, even if the run was stopped at
        // the same time.
        if (answered_) result = std::move(answer_);
        open_ = false;
        answered_ = false;
        // Clearing the state before the lock is released means that a late answer() finds the
        // request closed and is dropped.
        answer_.reset();
    }
    // Posted after the lock is released, once on every path that opened a request.
    events_.post_barcode_closed();
    return result;
}

void BarcodeDesk::answer(std::optional<std::string> text) {
    {
        std::lock_guard lock(mutex_);
        // Only the first answer to an open request counts. Answers that arrive with no read
        // waiting, or after one was already taken, are ignored.
        if (!open_ || answered_) return;
        answer_ = std::move(text);
        answered_ = true;
    }
    wake_.notify_all();
}

void BarcodeDesk::cancel() {
    // Taking the lock orders the waiter's look at `stopped` before this wake.
    { std::lock_guard lock(mutex_); }
    wake_.notify_all();
}

bool BarcodeDesk::waiting() const {
    std::lock_guard lock(mutex_);
    return open_;
}

} // namespace formwick
