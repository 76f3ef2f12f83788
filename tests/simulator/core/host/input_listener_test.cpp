// The host tells its input listener what reached the run, in order, on the
// thread where it happened and with no lock of its own held.
#include "virtual_run.h"

#include "runtime/run/terminal_calls.h"
#include "simulator/core/host/input_listener.h"

#include <gtest/gtest.h>

#include <mutex>

namespace formwick::test {
namespace {

// Writes each event as a word; asks the host something in every call, which
// would deadlock if the host called it under its key lock.
class Listener final : public InputListener {
public:
    explicit Listener(CTerminal& t) : terminal(t) {}
    void key_sent(int code) override { note("key " + std::to_string(code)); }
    void letter_committed(int letter) override { note(std::string("letter ") + static_cast<char>(letter)); }
    void alpha_changed(bool on) override { note(on ? "alpha on" : "alpha off"); }
    void barcode_entered(const std::optional<std::string>& text) override { note("barcode " + text.value_or("-")); }
    void timed_out(HostClock::Millis started, HostClock::Millis at) override {
        note("timeout " + std::to_string(at - started));
    }
    void note(const std::string& event) {
        terminal.queued_keys();
        terminal.pending_letter();
        std::lock_guard lock(mutex);
        events.push_back(event);
    }
    std::vector<std::string> seen() {
        std::lock_guard lock(mutex);
        return events;
    }

    CTerminal& terminal;
    std::mutex mutex;
    std::vector<std::string> events;
};

struct OneBarcode final : BarcodeEntry {
    std::optional<std::string> read_barcode(int) override { return std::string("4006381333931"); }
};

TEST(HostInputListener, HearsPressesLettersAlphaBarcodesAndTimeOuts) {
    OneBarcode barcodes;
    VirtualRun run(
        [] {
            key_get_timeout(); // runs out: a time-out taken
            for (int i = 0; i < 4; ++i) key_get();
            scanner_arm(0);
            char buffer[32];
            while (scanner_read(buffer, 31) != 0) wait_ms(2);
            for (;;) key_get();
        },
        TerminalModel::KTM3300, ClockMode::virtual_time, &barcodes);
    auto listener = std::make_shared<Listener>(run.terminal);
    run.terminal.set_input_listener(listener);
    run.settle();
    run.terminal.advance(5000);        // the time-out
    run.press('7');
    run.terminal.set_alpha_mode(true);
    run.press('2');
    run.press('2');                    // "b" pending
    run.terminal.advance(1000);        // committed by its second (tick thread's part)
    run.press(KEY_DOWN);               // a key without letters, in alpha mode
    run.press('3');                    // "d" pending
    run.terminal.commit_pending_letter();
    run.terminal.set_alpha_mode(false);
    run.settle();
    run.terminal.set_trigger_held(true);
    run.press(KEY_TRIGGER);
    run.terminal.advance(40);
    run.settle();
    run.terminal.set_input_listener(nullptr);
    run.press(KEY_ENTER);              // nobody listens any more
    EXPECT_EQ(listener->seen(),
              (std::vector<std::string>{"timeout 5000", "key 55", "alpha on", "letter b", "key 130", "letter d",
                                        "alpha off", "key 128", "barcode 4006381333931"}));
}

} // namespace
} // namespace formwick::test
