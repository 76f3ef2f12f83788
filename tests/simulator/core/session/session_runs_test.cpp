// Runs of a session: one at a time, each with the services to itself.
#include "runtime/run/terminal_calls.h"
#include "runtime/ui/communicate.h"
#include "session_observer_log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>

namespace formwick::test {
namespace {

using namespace std::chrono_literals;

// Many quick restarts, as when the user changes models and edits in a
// hurry: no routine ever starts while another is still inside, and each one
// sees the session's own services installed.
TEST(SessionRuns, TwoRunsNeverOverlapAndEachHasTheServices) {
    formwick::testing::TempDir folder{"formwick-session"};
    ObserverLog log;
    std::atomic<int> inside{0}, most{0}, runs{0};
    std::atomic<bool> foreignServices{false};
    const KeyService* hostKeys = nullptr;
    {
        TerminalSession session(folder.path(), &log);
        hostKeys = &session.host();
        auto routine = [&] {
            const int now = ++inside;
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {}
            ++runs;
            if (&services().display->state() != &session.display().state() || services().keys != &session.host() ||
                services().files == nullptr)
                foreignServices = true;
            struct Leave {
                std::atomic<int>& n;
                ~Leave() { --n; }
            } leave{inside};
            // Draw a little, then wait for a key like the main menu does.
            term_printf("run %d", now);
            for (;;) key_get();
        };
        for (int i = 0; i < 20; ++i) {
            session.start(routine, run_on(i % 2 ? TerminalModel::R58 : TerminalModel::KTM3300));
            if (i % 4 == 0) {
                ASSERT_TRUE(session.wait_waiting(2s));
            }
        }
        ASSERT_TRUE(session.wait_waiting(2s));
        EXPECT_TRUE(session.running());
        session.stop();
        EXPECT_TRUE(session.wait_ended(2s));
        EXPECT_FALSE(session.running());
    }
    EXPECT_EQ(most.load(), 1);
    EXPECT_GE(runs.load(), 5) << "the runs that were not stopped before they began did run";
    EXPECT_FALSE(foreignServices.load());
    EXPECT_NE(services().keys, hostKeys) << "a run's services stay in its own run, off this thread";
    EXPECT_EQ(log.ends.size(), 20u) << "every start ends once";
}

TEST(SessionRuns, RestartRunsTheSameRoutineOnTheNewKeyList) {
    formwick::testing::TempDir folder{"formwick-session"};
    TerminalSession session(folder.path());
    std::atomic<int> starts{0};
    session.start(
        [&] {
            ++starts;
            for (;;) key_get();
        },
        run_on(TerminalModel::R58));
    ASSERT_TRUE(session.wait_waiting(2s));
    session.restart(run_on(TerminalModel::KTM3300));
    ASSERT_TRUE([&] {
        for (int i = 0; i < 200 && starts < 2; ++i) std::this_thread::sleep_for(10ms);
        return starts == 2;
    }());
    ASSERT_TRUE(session.wait_waiting(2s));
    // The new run's key table is the KTM3300's: its F4 key is on the keypad,
    // so alpha mode turns it into KEY_F8 (the R58 has no F4 to translate).
    session.set_alpha_mode(true);
    session.key_press(KEY_F4);
    ASSERT_TRUE(session.wait_waiting(2s));
    EXPECT_EQ(session.host().queued_keys(), 0u) << "taken by the waiting run";
    EXPECT_EQ(session.host().last_key(), KEY_F8);
}

TEST(SessionRuns, ARuntimeFailureIsReportedAndTheNextStartWorks) {
    formwick::testing::TempDir folder{"formwick-session"};
    ObserverLog log;
    TerminalSession session(folder.path(), &log);
    session.start([] { throw std::runtime_error("broken table"); }, run_on(TerminalModel::KTM3300));
    ASSERT_TRUE(session.wait_ended(2s));
    session.flush_events();
    ASSERT_EQ(log.failures.size(), 1u);
    EXPECT_NE(log.failures[0].find("broken table"), std::string::npos);
    std::atomic<bool> ran{false};
    session.start([&] { ran = true; }, run_on(TerminalModel::KTM3300));
    ASSERT_TRUE(session.wait_ended(2s));
    EXPECT_TRUE(ran.load());
}

// The protocols set on the session serve every transfer that begins after,
// in a run already waiting too (a PC folder chosen while the terminal sits
// in its menu); without any, the PC's wait.
TEST(SessionRuns, TransfersUseTheProtocolsSetLast) {
    formwick::testing::TempDir folder{"formwick-session"};
    TerminalSession session(folder.path());
    std::atomic<int> delivered{0};
    std::atomic<int> result{0};
    session.start(
        [&] {
            for (;;) {
                key_get(); // Enter: one Communicate (network, receiving)
                result = rt_protocols().ryvo_receive();
            }
        },
        run_on(TerminalModel::KTM3300));
    ASSERT_TRUE(session.wait_waiting(2s));
    CommProtocols pc;
    pc.ryvo_receive = [&] { return ++delivered; };
    session.set_protocols(pc);
    session.key_press(KEY_ENTER);
    ASSERT_TRUE([&] {
        for (int i = 0; i < 1000 && result != 1; ++i) std::this_thread::sleep_for(10ms);
        return result == 1;
    }());
    ASSERT_TRUE(session.wait_waiting(2s));
    session.set_protocols(CommProtocols{});
    session.key_press(KEY_ENTER); // the PC's receive: waits for Clear
    ASSERT_TRUE(session.wait_waiting(2s));
    session.key_press(KEY_CLEAR);
    ASSERT_TRUE([&] {
        for (int i = 0; i < 1000 && result != PROTOCOL_ABORTED; ++i) std::this_thread::sleep_for(10ms);
        return result == PROTOCOL_ABORTED;
    }());
    EXPECT_EQ(delivered, 1);
    session.stop();
}

} // namespace
} // namespace formwick::test
