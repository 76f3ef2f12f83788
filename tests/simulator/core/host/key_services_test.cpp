// The key services on the virtual clock: bursts, the time-out, wait_for,
// unget, poll, wait_ms and the stop during every kind of wait.
#include "runtime/run/terminal_calls.h"
#include "virtual_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace formwick::test {
namespace {

TEST(HostKeys, QuickPressesReturnTheFirstAndDropTheRest) {
    std::promise<void> started, pressed;
    std::vector<int> got;
    VirtualRun run([&] {
        started.set_value();
        // The routine blocks here until the test has queued all three presses, so its first read
        // finds a burst of three keys rather than a single key.
        pressed.get_future().wait(); // the burst is queued before the read
        collect_keys(got)();
    });
    started.get_future().wait();
    run.terminal.key_press('1');
    run.terminal.key_press('2');
    run.terminal.key_press(KEY_ENTER);
    pressed.set_value();
    run.settle();
    // Only the first key of the burst comes back, the queue is left empty and last_key stays '1',
    // so the two keys after it are dropped and do not count as the last key.
    EXPECT_EQ(got, std::vector<int>{'1'});
    EXPECT_EQ(run.terminal.queued_keys(), 0u);
    EXPECT_EQ(run.terminal.last_key(), '1');
    // The key click: 3 steps of 20 ms at 1500 Hz.
    EXPECT_EQ(run.audio.timeline(), (std::vector<ToneSegment>{{1500, 0, 60}}));
}

TEST(HostKeys, GetTimeoutGivesUpAfter250Ticks) {
    std::atomic<int> result{0};
    std::atomic<long long> at{-1};
    VirtualRun run([&] {
        result = key_get_timeout();
        at = run.terminal.clock().now();
        // This keeps the routine waiting after the time-out, so the run is still alive while the
        // checks read result and at.
        key_get();
    });
    run.settle();
    // 4980 ms is 249 ticks of 20 ms, so the call must still be waiting. The next 20 ms reaches
    // 5000 ms, which is the 250th tick, and the call returns there.
    ASSERT_TRUE(run.terminal.advance(4980));
    EXPECT_EQ(at.load(), -1) << "returned before the 250th tick";
    ASSERT_TRUE(run.terminal.advance(20));
    run.settle();
    EXPECT_EQ(result.load(), KEY_NONE);
    EXPECT_EQ(at.load(), 5000);
    EXPECT_TRUE(run.audio.timeline().empty()) << "a time-out does not click";
}

TEST(HostKeys, GetTimeoutReturnsAKeyThatComesInTime) {
    std::atomic<int> result{0};
    VirtualRun run([&] {
        result = key_get_timeout();
        key_get();
    });
    run.settle();
    ASSERT_TRUE(run.terminal.advance(3000));
    // The key comes at 3000 ms, well inside the 5000 ms limit, so the call returns the key instead
    // of KEY_NONE.
    run.press(KEY_DOWN);
    EXPECT_EQ(result.load(), KEY_DOWN);
}

// Each expiry takes 5000 ms and the loop starts again at once. So 500 000 ms give exactly 100
// time-outs. If each restart lost even one 20 ms tick, 100 rounds would need 502 000 ms and the
// count would stop at 99.
TEST(HostKeys, GetTimeoutExpiring100TimesTakes500SecondsOfTerminalTime) {
    std::atomic<int> timeouts{0};
    VirtualRun run([&] {
        for (;;)
            if (key_get_timeout() == KEY_NONE) ++timeouts;
    });
    run.settle();
    ASSERT_TRUE(run.terminal.advance(500 * 1000));
    run.settle();
    EXPECT_EQ(timeouts.load(), 100);
}

TEST(HostKeys, WaitForIgnoresOtherKeysAndEmptiesTheQueue) {
    std::atomic<int> result{0};
    VirtualRun run([&] {
        // The 2 is the count of codes that follow. The digits and KEY_DOWN pressed below are
        // passed over, so result stays 0 until KEY_ENTER arrives.
        result = key_wait_for(2, KEY_ENTER, KEY_CLEAR);
        key_get();
    });
    for (int code : {int('1'), int('9'), KEY_DOWN}) {
        run.press(code);
        EXPECT_EQ(result.load(), 0);
    }
    run.settle();
    // KEY_ENTER and '5' are queued together, and the test expects the queue to be empty
    // afterwards.
    run.terminal.key_press(KEY_ENTER);
    run.terminal.key_press('5');
    run.settle();
    EXPECT_EQ(result.load(), KEY_ENTER);
    EXPECT_EQ(run.terminal.queued_keys(), 0u);
}

TEST(HostKeys, WaitForWithoutCodesReturnsAtOnce) {
    std::atomic<int> result{0};
    VirtualRun run([&] {
        // A count of 0 gives no codes to wait for, so the call returns KEY_NONE at once and the
        // KEY_ENTER after the count is never read.
        result = key_wait_for(0, KEY_ENTER);
        key_get();
    });
    run.settle();
    EXPECT_EQ(result.load(), KEY_NONE);
}

TEST(HostKeys, UngetPutsTheKeyInFrontAndPollTakesWithoutClick) {
    std::vector<int> polled;
    VirtualRun run([&] {
        scanner_arm(0);
        wait_ms(10000); // the barcode dialog: ends early on the key below
        scanner_disarm();
        // The ungot F1 goes ahead of the '5' already queued. The poll loop therefore yields F1,
        // then '5', and stops at KEY_NONE, and no click is recorded for either key.
        key_unget(KEY_F1);
        for (int k; (k = key_poll()) != KEY_NONE;) polled.push_back(k);
        key_get();
    });
    run.press('5');
    EXPECT_EQ(polled, (std::vector<int>{KEY_F1, '5'}));
    EXPECT_TRUE(run.audio.timeline().empty());
    EXPECT_LT(run.terminal.clock().now(), 10000) << "wait_ms woke on the key";
}

TEST(HostKeys, FlushEmptiesTheQueueSoTheTimeOutStillRuns) {
    std::atomic<int> result{0};
    VirtualRun run([&] {
        scanner_arm(0);
        wait_ms(100); // the barcode dialog, where the key below comes
        scanner_disarm();
        // The '5' pressed during the dialog's wait is flushed here, so key_get_timeout starts on
        // an empty queue and runs the full 5000 ms to KEY_NONE.
        key_flush();
        result = key_get_timeout();
        key_get();
    });
    run.press('5');
    ASSERT_TRUE(run.terminal.advance(5000));
    run.settle();
    EXPECT_EQ(result.load(), KEY_NONE);
}

// Every kind of wait ends the run on the stop, on both clocks.
struct StopCase {
    // Used in failure messages and in the generated test names.
    const char* name;
    // A plain function pointer: the captureless lambdas in kStopCases convert to it.
    void (*wait)();
};

const StopCase kStopCases[] = {
    {"key_get", [] { key_get(); }},
    {"key_get_timeout", [] { key_get_timeout(); }},
    {"key_wait_for", [] { key_wait_for(1, KEY_ENTER); }},
    {"wait_ms", [] {
         scanner_arm(0); // the barcode dialog's wait: a pause would not be waited in
         wait_ms(60000);
     }},
};

class HostStop : public ::testing::TestWithParam<std::tuple<StopCase, ClockMode>> {};

TEST_P(HostStop, EndsTheWaitingRun) {
    const auto& [stopCase, mode] = GetParam();
    std::atomic<bool> after{false};
    VirtualRun run(
        [&, wait = stopCase.wait] {
            wait();
            after = true;
        },
        TerminalModel::KTM3300, mode);
    run.settle();
    EXPECT_EQ(run.finish(), RunEnd::stopped) << stopCase.name;
    EXPECT_FALSE(after.load()) << stopCase.name;
}

// Each of the 4 waits is paired with each of the 2 clocks, giving 8 tests.
INSTANTIATE_TEST_SUITE_P(HostWaits, HostStop,
                         ::testing::Combine(::testing::ValuesIn(kStopCases),
                                            ::testing::Values(ClockMode::virtual_time, ClockMode::real)),
                         [](const auto& info) {
                             // This builds names such as key_get_virtual or wait_ms_real. gtest
                             // needs each name to be unique and made of identifier characters,
                             // which is why the case names use underscores.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == ClockMode::real ? "_real" : "_virtual");
                         });

} // namespace
} // namespace formwick::test
