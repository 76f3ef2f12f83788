// Headless runs of small test routines fed by key scripts.
#include "runtime/run/terminal_calls.h"
#include "simulator/core/runner/headless_run.h"
#include "../host/virtual_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

namespace formwick::test {
namespace {

// Records what the runner asks of the screen, so the tests can check it without a real display.
// Each text view is numbered from 1, so the output text shows how many SCREEN commands printed and
// in what order. PNG paths are collected instead of written.
class FakeScreen final : public ScreenDump {
public:
    // The counter goes up before it is formatted, so the first call gives "<screen 1>\n"; a run
    // with one printing SCREEN leaves exactly that in out.
    std::string text_view() override { return "<screen " + std::to_string(++views) + ">\n"; }
    std::vector<std::vector<std::string>> readings() override { return {rows}; }
    std::string pixel_view() override { return "<pixels>\n"; }
    // Any path containing "missing/" fails with a "cannot create" message, which lets
    // StopsAtTheFirstFailingCommand see how the runner reports a failed shot. Every other path is
    // only recorded and reported as written; no file is created.
    bool write_png(const std::string& path, std::string& error) override {
        if (path.find("missing/") != std::string::npos) {
            error = "cannot create " + path;
            return false;
        }
        pngs.push_back(path);
        return true;
    }
    int views = 0;
    std::vector<std::string> pngs;
    // readings wraps these rows as its single entry.
    std::vector<std::string> rows; // what the screen reads back
};

// A routine shaped like a form line: reads text up to ENTER, then a barcode
// the way the runtime reads one, then waits for keys for ever.
struct FormRoutine {
    // Every key code before ENTER, narrowed to a char, so TYPE letters and single-digit presses
    // both land here.
    std::string typed;
    std::string barcode;
    // Counts each key_get_timeout that came back with KEY_NONE.
    int timeouts = 0;
    void operator()() {
        // ENTER ends the text and is not kept. For example, TYPE "Ab 1,c", then 5, then ENTER
        // leaves "Ab 1,c5".
        for (int k; (k = key_get()) != KEY_ENTER;) typed += static_cast<char>(k);
        key_flush();
        // The scanner is armed only after ENTER and the flush, so a SCAN before this point finds
        // no read waiting.
        scanner_arm(0);
        char buffer[32];
        // scanner_read returns nonzero until a barcode has been taken into the buffer, which holds
        // at most 31 characters. A trigger press during the wait arms the scanner again, and each
        // pass waits 2 ms.
        while (scanner_read(buffer, 31) != 0) {
            if (key_poll() == KEY_TRIGGER) scanner_arm(0);
            wait_ms(2);
        }
        // The buffer is read as a C string once scanner_read has returned 0.
        barcode = buffer;
        // This loop never returns, so the routine runs until the runner stops it; the first test
        // expects RunEnd::stopped. Since WAIT 500 gives 100 time-outs there, each empty
        // key_get_timeout covers 5 seconds of terminal time.
        for (;;)
            if (key_get_timeout() == KEY_NONE) ++timeouts;
    }
};

// Holds everything one run produces in one place. The options in run_script point into it, so it
// must outlive the run_headless call.
struct ScriptRun {
    HeadlessResult result;
    CollectingSink sink;
    std::ostringstream out;
    std::ostringstream warnings;
    FakeScreen screen;
};

// Parses the text, then runs the routine against the given model and hands back everything in run.
// If parsing fails, ASSERT_TRUE returns from this helper only, leaving run.result default-built.
// Relative SCREEN file names are placed under outputDir; the first test expects "end.png" to
// become "/tmp/shots/end.png".
void run_script(ScriptRun& run, const std::string& text, const std::function<void()>& routine,
                TerminalModel model = TerminalModel::KTM3300) {
    KeyScript script;
    ASSERT_TRUE(parse_key_script(text, script, run.sink));
    RunOptions options;
    options.model = model;
    options.screen = &run.screen;
    options.out = &run.out;
    options.warnings = &run.warnings;
    options.outputDir = "/tmp/shots";
    options.busyLimit = std::chrono::milliseconds(2000);
    run.result = run_headless(script, routine, options, run.sink);
}

// A plain SCREEN prints the text view to out, while SCREEN with a .png name saves a picture
// instead. That is why out holds only "<screen 1>".
TEST(HostRunner, TypesScansWaitsAndShowsTheScreen) {
    FormRoutine form;
    ScriptRun run;
    run_script(run,
               "# a form line and a scan\n"
               "TYPE \"Ab 1,c\"\n"
               "5\n"
               "ENTER\n"
               "SCAN \"4006381333931\"\n"
               "WAIT 500\n"
               "SCREEN\n"
               "SCREEN \"end.png\"\n",
               std::ref(form));
    EXPECT_TRUE(run.result.ok) << (run.sink.messages.empty() ? "" : run.sink.messages[0]);
    EXPECT_EQ(run.result.end, RunEnd::stopped);
    // The single-digit press 5 follows the typed text as one more character.
    EXPECT_EQ(form.typed, "Ab 1,c5");
    EXPECT_EQ(form.barcode, "4006381333931");
    // WAIT 500 is 500 seconds; at 5 seconds per empty time-out that makes 100.
    EXPECT_EQ(form.timeouts, 100);
    EXPECT_EQ(run.out.str(), "<screen 1>\n");
    EXPECT_EQ(run.screen.pngs, std::vector<std::string>{"/tmp/shots/end.png"});
}

// Terminal time does not depend on the host's speed: two runs of the same script must report the
// same terminalMs. The lower bound only checks that the WAIT's 7 seconds are counted.
TEST(HostRunner, TheSameScriptGivesTheSameTerminalTime) {
    HostClock::Millis first = 0;
    for (int i = 0; i < 2; ++i) {
        FormRoutine form;
        ScriptRun run;
        run_script(run, "TYPE \"hello\"\nENTER\nSCAN \"1\"\nWAIT 7\n", std::ref(form));
        ASSERT_TRUE(run.result.ok);
        EXPECT_EQ(form.typed, "hello");
        if (i == 0) first = run.result.terminalMs;
        EXPECT_EQ(run.result.terminalMs, first);
    }
    EXPECT_GT(first, 7000);
}

// A routine that only collects keys never arms the scanner, so the SCAN reaches it as KEY_TRIGGER.
// The warning goes to the warnings stream with a newline and into result.warnings without one.
TEST(HostRunner, AScanNobodyReadsActsAsATriggerPress) {
    std::vector<int> got;
    ScriptRun run;
    run_script(run, "SCAN \"123\"\n", collect_keys(got));
    EXPECT_TRUE(run.result.ok);
    EXPECT_EQ(got, std::vector<int>{KEY_TRIGGER});
    EXPECT_EQ(run.warnings.str(), "line 1: no barcode read took \"123\"; the trigger acted as a key\n");
    EXPECT_EQ(run.result.warnings, std::vector<std::string>{"line 1: no barcode read took \"123\"; the trigger acted as a key"});
}

// The terminal refuses a barcode longer than the read takes without a
// word; the player says so.
TEST(HostRunner, ABarcodeLongerThanTheReadTakesIsReported) {
    FormRoutine form;
    ScriptRun run;
    // 32 characters is one more than the 31 the routine's read takes, so the first SCAN is
    // refused. The routine keeps waiting, and the second SCAN "12" is the one it takes.
    run_script(run, "ENTER\nSCAN \"" + std::string(32, '7') + "\"\nSCAN \"12\"\n", std::ref(form));
    EXPECT_TRUE(run.result.ok);
    EXPECT_EQ(form.barcode, "12");
    EXPECT_EQ(run.warnings.str(), "line 2: the terminal refused \"" + std::string(32, '7') +
                                      "\": 32 characters, longer than the 31 the read takes\n");
}

// A script that expects a scan's mishap says so after the SCAN: then there
// is no warning, and the expectation fails when the mishap did not happen.
// Each EXPECT SCAN speaks of the SCAN just before it only.
TEST(HostRunner, ExpectScanTurnsAWarningIntoACheck) {
    // Thirty-two sevens, one over the read's limit, so this SCAN is refused.
    const std::string longCode = "SCAN \"" + std::string(32, '7') + "\"\n";
    struct Case {
        std::string script;
        bool form; // the form routine, else one that only collects keys
        bool ok;
        std::vector<std::string> warnings;
        std::string failure; // the start of the first message
    };
    const Case cases[] = {
        {"SCAN \"123\"\nEXPECT SCAN NOT READ\n", false, true, {}, ""},
        {"ENTER\n" + longCode + "EXPECT SCAN REFUSED # as it should\nSCAN \"12\"\n", true, true, {}, ""},
        {"ENTER\nSCAN \"12\"\nEXPECT SCAN REFUSED\n", true, false, {},
         "line 3: expected the terminal to refuse the SCAN of line 2\n  found: the terminal took it"},
        {"ENTER\nSCAN \"12\"\nEXPECT SCAN NOT READ\n", true, false, {},
         "line 3: expected no barcode read to take the SCAN of line 2\n  found: a barcode read took it"},
        {"ENTER\n" + longCode + "SCAN \"12\"\nEXPECT SCAN REFUSED\n", true, false,
         {"line 2: the terminal refused \"" + std::string(32, '7') + "\": 32 characters, longer than the 31 the read takes"},
         "line 4: expected the terminal to refuse the SCAN of line 3"},
        {"SCAN \"123\"\nEXPECT SCAN REFUSED\n", false, false,
         {"line 1: no barcode read took \"123\"; the trigger acted as a key"},
         "line 2: expected the terminal to refuse the SCAN of line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        FormRoutine form;
        std::vector<int> keys;
        ScriptRun run;
        // The form routine arms the scanner only after ENTER, which is why every form case starts
        // with ENTER.
        if (c.form) run_script(run, c.script, std::ref(form));
        else run_script(run, c.script, collect_keys(keys));
        EXPECT_EQ(run.result.ok, c.ok);
        EXPECT_EQ(run.result.warnings, c.warnings);
        if (c.failure.empty()) {
            EXPECT_TRUE(run.sink.messages.empty());
        } else {
            ASSERT_FALSE(run.sink.messages.empty());
            // rfind with position 0 matches only at the start, so this checks that the message
            // begins with c.failure; the "found:" detail is part of the prefix where given.
            EXPECT_EQ(run.sink.messages[0].rfind(c.failure, 0), 0u) << run.sink.messages[0];
        }
    }
}

// A letter still pending when a key that taps no letter comes would reach
// the queue with it, and the runtime's read would drop that key: the
// player lets the letter commit first, in every way a key can come.
TEST(HostRunner, APendingLetterIsCommittedBeforeAKeyThatTapsNone) {
    struct Case {
        const char* script;
        std::vector<int> keys;
    };
    // In alpha mode a digit key is tapped for letters: 2 pressed twice gives 'b', and 2 followed
    // by 3 gives 'a' then 'd'. DOWN in alpha mode arrives as KEY_DOWN_ALPHA. In the last case the
    // pending 'a' commits before TYPE's own 'a' on the same key, so it does not become 'b'.
    const Case cases[] = {
        {"ALPHA ON\n2 x2\nDOWN\n", {'b', KEY_DOWN_ALPHA}},
        {"ALPHA ON\n2\nENTER\nTYPE \"c\"\n", {'a', KEY_ENTER, 'c'}},
        {"ALPHA ON\n2\n3\nBS\n", {'a', 'd', KEY_BS}},
        {"ALPHA ON\n2\nSCAN \"1\"\n", {'a', KEY_TRIGGER}},
        {"ALPHA ON\n2\nTYPE \"a\"\n", {'a', 'a'}}, // the text's first letter on the same key
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        ScriptRun run;
        run_script(run, c.script, collect_keys(got));
        EXPECT_TRUE(run.result.ok) << c.script;
        EXPECT_EQ(got, c.keys) << c.script;
    }
}

TEST(HostRunner, StopsAtTheFirstFailingCommand) {
    std::vector<int> got;
    ScriptRun run;
    run_script(run, "1\nSCREEN \"missing/x.png\"\n2\n", collect_keys(got));
    EXPECT_FALSE(run.result.ok);
    EXPECT_EQ(got, std::vector<int>{'1'});
    ASSERT_EQ(run.sink.messages.size(), 1u);
    EXPECT_EQ(run.sink.messages[0], "line 2: SCREEN: cannot create /tmp/shots/missing/x.png");
}

// SCREEN "file.txt" keeps the text view in the file, replacing an older one
// whole; a file that cannot be written stops the script with its name.
TEST(HostRunner, ScreenToATextFile) {
    // A folder named with the process id keeps concurrent test processes apart.
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                         ("formwick_screen_text_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "screen.txt";
    // The old content is longer than the new view, so an in-place overwrite would leave a tail
    // behind; the check below expects only the new text.
    std::ofstream(file, std::ios::binary) << "an older and much longer screen than the new one\n";

    std::vector<int> got;
    ScriptRun run;
    run_script(run, "1\nSCREEN \"" + file.string() + "\"\n2\n", collect_keys(got));
    EXPECT_TRUE(run.result.ok) << (run.sink.messages.empty() ? "" : run.sink.messages[0]);
    std::ifstream in(file, std::ios::binary);
    // A .txt name makes SCREEN write the text view rather than a PNG.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<screen 1>\n");

    // The folder "missing" is never created, so the write cannot succeed. Unlike the PNG case, the
    // "cannot write" message here comes from the runner itself.
    const std::string missing = (folder / "missing" / "x.txt").string();
    ScriptRun refused;
    run_script(refused, "SCREEN \"" + missing + "\"\n", collect_keys(got));
    EXPECT_FALSE(refused.result.ok);
    ASSERT_EQ(refused.sink.messages.size(), 1u);
    EXPECT_EQ(refused.sink.messages[0], "line 1: SCREEN: cannot write " + missing);
    // Reached only if ASSERT_EQ above passes; otherwise the folder stays behind.
    std::filesystem::remove_all(folder);
}

// The routine reads one key and returns. The SCREEN after that ENTER still prints, but the next
// ENTER has no run left to go to, so the result fails and ends as returned.
TEST(HostRunner, ARoutineThatEndsLeavesTheRestOfTheScript) {
    ScriptRun run;
    run_script(run, "ENTER\nSCREEN\nENTER\n", [] { key_get(); });
    EXPECT_FALSE(run.result.ok);
    EXPECT_EQ(run.result.end, RunEnd::returned);
    EXPECT_EQ(run.out.str(), "<screen 1>\n") << "the last screen can still be shown";
    EXPECT_EQ(run.sink.messages, std::vector<std::string>{"line 3: the run ended before this line"});
}

// An exception thrown by the routine ends the run, and its what() text is reported after "the run
// failed: ".
TEST(HostRunner, AFailingRoutineIsReported) {
    ScriptRun run;
    run_script(run, "ENTER\n", [] {
        key_get();
        throw std::runtime_error("index broken");
    });
    EXPECT_FALSE(run.result.ok);
    EXPECT_EQ(run.sink.messages, std::vector<std::string>{"the run failed: index broken"});
}

// The script is checked against the model before the routine starts: the R58 has no F4, so the
// routine is never entered.
TEST(HostRunner, AScriptTheModelCannotPlayDoesNotStart) {
    std::atomic<bool> entered{false};
    ScriptRun run;
    run_script(run, "F4\n", [&] { entered = true; }, TerminalModel::R58);
    EXPECT_FALSE(run.result.ok);
    EXPECT_FALSE(entered.load());
    EXPECT_EQ(run.sink.messages, std::vector<std::string>{"line 1: the R58 has no F4 key"});
}

// The terminal clock starts at 23:59:58 on the last day of the year. The first key_get returns on
// ENTER after WAIT 3, when 58 + 3 seconds has rolled over to 00:00:01 on 2025-01-01. The second
// key_get blocks until the script ends.
TEST(HostRunner, ClockSetsTheTerminalDate) {
    DateRecord date;
    TimeRecord time;
    ScriptRun run;
    run_script(run, "CLOCK 2024-12-31 23:59:58\nWAIT 3\nENTER\n", [&] {
        key_get();
        clock_get_date(date);
        clock_get_time(time);
        key_get();
    });
    EXPECT_TRUE(run.result.ok);
    EXPECT_EQ(date.year, 2025);
    EXPECT_EQ(date.month, 1);
    EXPECT_EQ(time.second, 1);
}

} // namespace
} // namespace formwick::test
