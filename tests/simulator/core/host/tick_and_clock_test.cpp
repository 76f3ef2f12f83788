// The tick's callback slots, the real tick thread, and the calendar.
#include "runtime/run/run_context.h"
#include "simulator/core/host/host_calendar.h"
#include "simulator/core/host/tick_slots.h"
#include "virtual_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>

namespace formwick::test {
namespace {

// The count is shared by the tick callbacks, which get only a void pointer, so each test resets it
// before use.
std::atomic<int> gTicks{0};
void count_tick(void*) { ++gTicks; }
// Draws through the run it was installed with, as the busy animation does:
// the thread that ticks has no current run.
void drawing_tick(void* context) {
    static_cast<RunContext*>(context)->services.display->refresh();
    ++gTicks;
}

// Each N gives a distinct function address, so each instance takes its own slot. The body does
// nothing.
template <int N> void numbered_tick(void*) {}

TEST(HostTickSlots, TwentySlotsThenFull) {
    TickSlots slots;
    const TickCallback distinct[] = {
        numbered_tick<0>,  numbered_tick<1>,  numbered_tick<2>,  numbered_tick<3>,  numbered_tick<4>,
        numbered_tick<5>,  numbered_tick<6>,  numbered_tick<7>,  numbered_tick<8>,  numbered_tick<9>,
        numbered_tick<10>, numbered_tick<11>, numbered_tick<12>, numbered_tick<13>, numbered_tick<14>,
        numbered_tick<15>, numbered_tick<16>, numbered_tick<17>, numbered_tick<18>,
    };
    int context = 0, other = 0;
    // 19 distinct callbacks plus count_tick with &context fill 20 slots. A repeated pair takes
    // none, and a third pair gets -1 until numbered_tick<3> frees a slot.
    for (TickCallback cb : distinct) ASSERT_EQ(slots.install(cb, nullptr), 0);
    EXPECT_EQ(slots.install(count_tick, &context), 0);
    EXPECT_EQ(slots.install(count_tick, &context), 0) << "already installed takes no second slot";
    EXPECT_EQ(slots.install(count_tick, &other), -1) << "another context is another slot";
    EXPECT_EQ(slots.remove(numbered_tick<3>, nullptr), 0);
    EXPECT_EQ(slots.install(count_tick, &other), 0);
    // Each is called with its own context, and removed only with it.
    gTicks = 0;
    slots.call_all();
    // count_tick is installed twice, once with each context, so one call_all counts 2. Removing
    // the &other pair leaves 1.
    EXPECT_EQ(gTicks.load(), 2);
    EXPECT_EQ(slots.remove(count_tick, &other), 0);
    gTicks = 0;
    slots.call_all();
    EXPECT_EQ(gTicks.load(), 1);
}

TEST(HostTick, BusyCallbackRunsOnEveryVirtualTickUntilStopped) {
    gTicks = 0;
    std::atomic<int> started{99};
    VirtualRun run([&] {
        started = busy_start(count_tick, nullptr);
        key_get();
        busy_stop(count_tick, nullptr);
        key_get();
    });
    run.settle();
    ASSERT_TRUE(run.terminal.advance(1000));
    EXPECT_EQ(started.load(), 0);
    // 1000 ms at 20 ms per tick is 50 calls. After busy_stop, a further 1000 ms adds none.
    EXPECT_EQ(gTicks.load(), 50);
    run.press(KEY_ENTER);
    ASSERT_TRUE(run.terminal.advance(1000));
    EXPECT_EQ(gTicks.load(), 50);
}

// Run under ThreadSanitizer this shows that on virtual time the callback
// and the runtime never draw at the same moment.
TEST(HostTick, VirtualTicksNeverDrawWhileTheRuntimeDraws) {
    gTicks = 0;
    std::atomic<int> woken{0};
    VirtualRun run([&] {
        busy_start(drawing_tick, &current_run());
        for (;;) {
            key_get_timeout();
            display_refresh();
            ++woken;
        }
    });
    run.settle();
    // In 20 000 ms key_get_timeout expires 4 times, at 5000 ms each. The callback runs on 1000
    // ticks. Refreshes are 1 from the run's start, 4 from the loop and 1000 from the callback.
    ASSERT_TRUE(run.terminal.advance(20000));
    run.settle();
    EXPECT_EQ(woken.load(), 4);
    EXPECT_EQ(gTicks.load(), 1000);
    EXPECT_EQ(run.display.refreshes, 1 + 4 + 1000);
}

TEST(HostTick, TheLedTimersRunOnTheHostTick) {
    VirtualRun run([] {
        // The LED is lit at once, and 200 ms of virtual time, 10 ticks, turn it off.
        led_show(LED_GREEN, false, 200);
        key_get();
    });
    run.settle();
    EXPECT_TRUE(run.terminal.led().view().lit());
    ASSERT_TRUE(run.terminal.advance(200));
    EXPECT_FALSE(run.terminal.led().view().on);
}

TEST(HostTick, RealClockTicksOnItsOwnThread) {
    gTicks = 0;
    VirtualRun run(
        [] {
            busy_start(drawing_tick, &current_run());
            key_get();
        },
        TerminalModel::KTM3300, ClockMode::real);
    run.settle();
    // No claim on speed: only that ticks come without anyone driving them.
    for (int i = 0; i < 500 && gTicks.load() < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(gTicks.load(), 3);
    EXPECT_EQ(run.finish(), RunEnd::stopped);
}

TEST(HostCalendar, VirtualTimeCountsFromTheStartMoment) {
    HostClock clock(ClockMode::virtual_time);
    HostCalendar calendar(clock);
    DateRecord d;
    TimeRecord t;
    calendar.get_date(d);
    calendar.get_time(t);
    EXPECT_EQ(d.year, 2025);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.day, 1);
    EXPECT_EQ(t.hour, 8);
    // 61 500 ms after the start moment, which is at hour 8, reads as minute 1, second 1. The half
    // second is dropped.
    clock.advance_to(61500);
    calendar.get_time(t);
    EXPECT_EQ(t.minute, 1);
    EXPECT_EQ(t.second, 1);
    // The new moment is the last second of a leap day. 1000 ms more on the clock rolls it to the
    // first of March at hour 0. A leap day in a common year is refused.
    ASSERT_TRUE(calendar.set_now({2024, 2, 29}, {23, 59, 59}));
    clock.advance_to(62500);
    calendar.get_date(d);
    calendar.get_time(t);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.day, 1);
    EXPECT_EQ(t.hour, 0);
    EXPECT_FALSE(calendar.set_now({2023, 2, 29}, {0, 0, 0}));
}

TEST(HostCalendar, SetDateOnlyChecksTheDateExists) {
    HostClock clock(ClockMode::real);
    HostCalendar calendar(clock);
    const std::pair<DateRecord, int> cases[] = {
        {{2024, 2, 29}, 0}, {{2023, 2, 29}, -1}, {{2025, 13, 1}, -1}, {{2025, 4, 31}, -1},
        {{2025, 1, 0}, -1}, {{1600, 6, 1}, -1},  {{30827, 12, 31}, 0},
    };
    // set_date gives 0 for a date that exists and -1 otherwise. The year cases show that years are
    // bounded at both ends.
    for (auto [date, expected] : cases)
        EXPECT_EQ(calendar.set_date(date), expected) << date.year << "-" << int(date.month) << "-" << int(date.day);
    DateRecord today;
    calendar.get_date(today);
    EXPECT_GE(today.year, 2024);
}

} // namespace
} // namespace formwick::test
