// An observer that keeps every transfer event and may act on one.
#pragma once

#include "comm/transfer_event.h"

#include <functional>
#include <vector>

namespace formwick::test {

struct RecordingObserver final : TransferObserver {
    void transfer_event(const TransferEvent& event) override {
        events.push_back(event);
        if (on_event) on_event(event);
    }
    const TransferEvent& last() const { return events.back(); }
    int finals() const {
        int n = 0;
        for (const TransferEvent& e : events) n += is_under_way(e.status) ? 0 : 1;
        return n;
    }

    std::vector<TransferEvent> events;
    std::function<void(const TransferEvent&)> on_event;
};

} // namespace formwick::test
