// What a run sets up and leaves behind.
#include "runtime/run/terminal_calls.h"
#include "virtual_run.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

namespace formwick::test {
namespace {

TEST(HostRun, StartsOnAClearedScreenWithoutCursorAndWithTheServicesInstalled) {
    RecordingDisplay display;
    // Cursor mode is set to 1 before the run, so the 0 seen afterwards shows the run switched the
    // cursor off.
    display.state().cursorMode = 1;
    CTerminal terminal(ClockMode::virtual_time);
    RunSetup setup;
    setup.display = &display;
    setup.keys = key_list(TerminalModel::R58);
    bool sawOwnServices = false;
    const RunEnd end = terminal.run(setup, [&] {
        // The checks compare addresses, so each service must be this terminal's own object or the
        // display's own state.
        sawOwnServices = &services().display->state() == &display.state() && services().keys == &terminal &&
                         services().leds == &terminal.led() && services().sound == &terminal.beeper();
    });
    EXPECT_EQ(end, RunEnd::returned);
    EXPECT_TRUE(sawOwnServices);
    // The run puts the single character 12 and refreshes at least once. The routine itself draws
    // nothing.
    EXPECT_EQ(display.putcs, std::vector<int>{12});
    EXPECT_EQ(display.state().cursorMode, 0);
    EXPECT_GE(display.refreshes, 1);
    // After the run returns, the keys service no longer points at this terminal.
    EXPECT_NE(services().keys, &terminal) << "uninstalled after the run";
}

TEST(HostRun, AKeyPressedBetweenRunsIsDroppedByTheNextRun) {
    CTerminal terminal(ClockMode::virtual_time);
    // A key pressed while no run is active is still counted in the queue, but the next run starts
    // with it gone, so key_poll finds nothing.
    terminal.key_press('7');
    EXPECT_EQ(terminal.queued_keys(), 1u);
    int polled = 0;
    terminal.run(RunSetup{}, [&] { polled = key_poll(); });
    EXPECT_EQ(polled, KEY_NONE);
}

TEST(HostRun, AFailingRoutinePassesThroughAndTheNextRunWorks) {
    CTerminal terminal(ClockMode::real);
    // The routine's exception comes out of run itself. With a zero timeout, wait_idle then reports
    // finished at once, and a new run returns normally.
    EXPECT_THROW(terminal.run(RunSetup{}, [] { throw std::runtime_error("broken"); }), std::runtime_error);
    EXPECT_EQ(terminal.wait_idle(std::chrono::milliseconds(0)), RuntimeActivity::finished);
    EXPECT_EQ(terminal.run(RunSetup{}, [] {}), RunEnd::returned);
}

TEST(HostRun, ARunAfterAStopStartsAfresh) {
    CTerminal terminal(ClockMode::virtual_time);
    std::vector<int> first, second;
    // The first run blocks on its own thread. The '3' pressed before the stop must not leak into
    // the second run.
    std::thread one([&] { terminal.run(RunSetup{}, collect_keys(first)); });
    EXPECT_EQ(terminal.wait_idle(), RuntimeActivity::waiting);
    terminal.key_press('3');
    terminal.stop();
    one.join();
    std::promise<void> started;
    std::thread two([&] {
        terminal.run(RunSetup{}, [&] {
            // started makes sure the second routine is already running before wait_idle is asked
            // about it.
            started.set_value();
            collect_keys(second)();
        });
    });
    started.get_future().wait();
    EXPECT_EQ(terminal.wait_idle(), RuntimeActivity::waiting);
    terminal.key_press('4');
    EXPECT_EQ(terminal.wait_idle(), RuntimeActivity::waiting);
    terminal.stop();
    two.join();
    // Only '4' reaches the second run.
    EXPECT_EQ(second, std::vector<int>{'4'});
}

} // namespace
} // namespace formwick::test
