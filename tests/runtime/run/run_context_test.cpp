// A run's context: current only where it was made current, and no hidden
// state for a thread without one.
#include "runtime/run/run_context.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace formwick {
namespace {

// Runs `call` on a thread of its own, which has no current run.
void on_a_thread_without_a_run(const std::function<void()>& call) { std::thread(call).join(); }

TEST(RunContextDeathTest, EveryPartStopsTheProgramOnAThreadWithoutARun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* part;
        std::function<void()> call;
    } cases[] = {
        {"services", [] { services(); }},
        {"presentation", [] { rt_state(); }},
        {"database", [] { db_state(); }},
        {"protocols", [] { rt_protocols(); }},
        {"a terminal call", [] { display_refresh(); }},
    };
    for (const auto& c : cases)
        EXPECT_DEATH(on_a_thread_without_a_run(c.call), "called on a thread with no current run") << c.part;
}

TEST(RunContext, IsCurrentOnlyOnItsThreadAndUntilItsScopeEnds) {
    RunContext outer;
    RunContext inner;
    ScopedRun current(outer);
    rt_state().batteryMillivolts = 1;
    {
        ScopedRun nested(inner);
        rt_state().batteryMillivolts = 2;
        bool other = true;
        on_a_thread_without_a_run([&] { other = has_current_run(); });
        EXPECT_FALSE(other);
    }
    EXPECT_EQ(&current_run(), &outer);
    EXPECT_EQ(outer.presentation.batteryMillivolts, 1);
    EXPECT_EQ(inner.presentation.batteryMillivolts, 2);
}

TEST(RunContext, ServicesLeftNullAreTheQuietOnes) {
    CurrentRun run;
    EXPECT_EQ(file_open("A.TXT", FILE_READ), -1);
    EXPECT_EQ(key_get_timeout(), KEY_NONE);
    EXPECT_THROW(key_get(), TerminalStop);
}

} // namespace
} // namespace formwick
