// A host on the page's one thread: the runtime's waits give the processor
// to the page, whose events (keys, the stop) arrive during those pauses,
// and the clock follows the page's real time.
#include "runtime/run/terminal_calls.h"
#include "simulator/core/host/terminal_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace formwick::test {
namespace {

// The page: its real time moves only in pause(), where the events due by
// then happen, as the browser's event loop would run them.
class FakePage final : public PageYield {
public:
    HostClock::Millis real_now() override { return now; }
    void pause(HostClock::Millis ms) override {
        ++pauses;
        longestPause = std::max(longestPause, ms);
        const HostClock::Millis until = now + ms;
        // An event due before the pause's end wakes the runtime at once.
        auto next = events.begin();
        if (next != events.end() && next->first <= until) {
            now = std::max(now, next->first);
            auto event = std::move(next->second);
            events.erase(next);
            event();
            return;
        }
        now = until;
    }
    void at(HostClock::Millis when, std::function<void()> event) { events.emplace(when, std::move(event)); }
    // A key as the page hands it in: at the time it happened.
    void key_at(HostClock::Millis when, CTerminal& terminal, int code) {
        at(when, [&terminal, code] {
            terminal.follow_page_time();
            terminal.key_press(code);
        });
    }

    HostClock::Millis now = 0;
    int pauses = 0;
    HostClock::Millis longestPause = 0;
    std::multimap<HostClock::Millis, std::function<void()>> events;
};

class HostPage : public ::testing::Test {
protected:
    HostPage() : terminal(ClockMode::virtual_time) { terminal.set_page_yield(&page); }

    RunEnd run(const std::function<void()>& routine) {
        RunSetup setup;
        setup.keys = key_list(TerminalModel::KTM3300);
        return terminal.run(setup, routine);
    }

    FakePage page;
    CTerminal terminal;
};

TEST_F(HostPage, AKeyPressedDuringAPauseReachesTheWaitingRuntime) {
    page.key_at(300, terminal, '5');
    int got = 0;
    EXPECT_EQ(run([&] { got = key_get(); }), RunEnd::returned);
    EXPECT_EQ(got, '5');
    EXPECT_EQ(terminal.clock().now(), 300);
    EXPECT_LE(page.longestPause, 1000) << "a wait without a deadline still looks at the time now and then";
}

TEST_F(HostPage, TheKeyTimeOutRunsOnThePagesTimeWithoutSpinning) {
    int got = 0;
    EXPECT_EQ(run([&] { got = key_get_timeout(); }), RunEnd::returned);
    EXPECT_EQ(got, KEY_NONE);
    EXPECT_EQ(terminal.clock().now(), CTerminal::kTimeoutTicks * CTerminal::kTickMs);
    EXPECT_LE(page.pauses, 20) << "nothing happens on the ticks of a time-out: the page sleeps through them";
}

TEST_F(HostPage, APendingLetterCommitsAfterASecondOfPageTime) {
    terminal.set_alpha_mode(true);
    page.key_at(100, terminal, '2');
    page.key_at(150, terminal, '2');
    int got = 0;
    HostClock::Millis at = 0;
    run([&] {
        got = key_get();
        at = terminal.clock().now();
    });
    EXPECT_EQ(got, 'b');
    // The fiftieth tick after the second tap.
    EXPECT_GT(at, 150 + 1000 - CTerminal::kTickMs);
    EXPECT_LE(at, 150 + 1000);
}

TEST_F(HostPage, ThePagesStopEndsTheWaitingRun) {
    page.at(50, [this] { terminal.stop(); });
    bool after = false;
    EXPECT_EQ(run([&] {
                  key_get();
                  after = true;
              }),
              RunEnd::stopped);
    EXPECT_FALSE(after);
}

TEST_F(HostPage, APauseOfTheRuntimeIsNoWaitForInput) {
    std::vector<bool> seen;
    page.at(10, [&] { seen.push_back(terminal.waiting_for_input()); });
    page.at(500, [&] { seen.push_back(terminal.waiting_for_input()); });
    page.key_at(600, terminal, KEY_ENTER);
    run([&] {
        wait_ms(200);
        key_get();
    });
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(terminal.clock().now(), 600);
}

} // namespace
} // namespace formwick::test
