// The recorder turns the input of a run into script lines.
#include "runtime/services/keys.h"
#include "simulator/core/runner/key_script_recorder.h"
#include "simulator/core/runner/recorded_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace formwick::test {
namespace {

using Event = std::function<void(KeyScriptRecorder&)>;

// Each helper wraps one recorder call in an Event, so a case can list its input as plain data and
// replay it in order.
Event sent(int code) {
    return [code](KeyScriptRecorder& r) { r.key_sent(code); };
}
Event letter(char c) {
    return [c](KeyScriptRecorder& r) { r.letter_committed(c); };
}
Event alpha(bool on) {
    return [on](KeyScriptRecorder& r) { r.alpha_changed(on); };
}
Event barcode(std::optional<std::string> text) {
    return [text](KeyScriptRecorder& r) { r.barcode_entered(text); };
}
Event timeout(HostClock::Millis started, HostClock::Millis at) {
    return [=](KeyScriptRecorder& r) { r.timed_out(started, at); };
}
Event check(std::string line) {
    return [line](KeyScriptRecorder& r) { r.add_lines({line}); };
}

// One recorder case: a name shown on failure, the events to replay, and the script lines they
// should give.
struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<std::string> lines; // after the header
};

// The lines after the header (comments, CLOCK and FILE lines).
std::vector<std::string> body(const std::string& script) {
    std::vector<std::string> lines;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("#") && !line.starts_with("CLOCK ") && !line.starts_with("FILE ") && !line.starts_with("MODEL "))
            lines.push_back(line);
    return lines;
}

TEST(KeyScriptRecorder, TurnsInputIntoScriptLines) {
    const Case cases[] = {
        {"digits in a row are one line",
         {sent('8'), sent('7'), sent('1'), sent('2'), sent(KEY_ENTER), sent('5'), sent(KEY_ENTER)},
         {"8712", "ENTER", "5", "ENTER"}},
        {"repeated keys are one line", {sent(KEY_DOWN), sent(KEY_DOWN), sent(KEY_DOWN), sent(KEY_UP)}, {"DOWN x3", "UP"}},
        {"a point alone is its key", {sent('.'), sent(KEY_ENTER)}, {"POINT", "ENTER"}},
        {"letters and digits around them are one TYPE",
         {alpha(true), letter('a'), letter('b'), letter('b'), alpha(false), sent('1'), sent(KEY_ENTER)},
         {"TYPE \"abb1\"", "ENTER"}},
        {"keys in alpha mode say so, and the mode goes back",
         {alpha(true), sent(KEY_DOWN), alpha(false), sent(KEY_DOWN)},
         {"ALPHA ON", "DOWN", "ALPHA OFF", "DOWN"}},
        {"letters of the PC keyboard are typed", {sent('J'), sent('o'), sent(KEY_ENTER)}, {"TYPE \"Jo\"", "ENTER"}},
        {"a trigger whose read took a barcode is a scan",
         {sent('1'), sent(KEY_TRIGGER), barcode("4006381333931"), sent(KEY_ENTER)},
         {"1", "SCAN \"4006381333931\"", "ENTER"}},
        {"a cancelled barcode entry writes nothing", {sent(KEY_TRIGGER), barcode(std::nullopt), sent(KEY_CLEAR)}, {"CLR"}},
        {"a trigger outside a read is a key", {sent(KEY_TRIGGER), sent(KEY_TRIGGER), sent(KEY_ENTER)},
         {"TRIGGER", "TRIGGER", "ENTER"}},
        {"a time-out taken waits as long, rounded up",
         {timeout(40, 5020), sent(KEY_ENTER)}, {"WAIT 5", "ENTER"}},
        {"time-outs in a row are one wait",
         {sent(KEY_ENTER), timeout(1000, 6000), timeout(6000, 11010), timeout(11010, 16020), sent(KEY_DOWN)},
         {"ENTER", "WAIT 15.1", "DOWN"}},
        {"a check between time-outs splits the wait",
         {timeout(0, 5000), check("EXPECT SCREEN \"Input\""), timeout(5000, 10000)},
         {"WAIT 5", "EXPECT SCREEN \"Input\"", "WAIT 5"}},
        {"quotes and signs are escaped", {sent(KEY_TRIGGER), barcode("a\"b\\c\x01")}, {"SCAN \"a\\\"b\\\\c\\x01\""}},
        {"typing stops at a time-out", {sent('1'), sent('2'), timeout(0, 5000), sent('3')}, {"12", "WAIT 5", "3"}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh recorder with a default start, so nothing carries over between
        // cases.
        KeyScriptRecorder recorder(RecordingStart{});
        for (const Event& e : c.events) e(recorder);
        EXPECT_EQ(body(recorder.script()), c.lines) << c.name;
    }
}

// The first comment line shows the start time to the minute, and the replay line uses the name
// passed to script(). After it come MODEL, CLOCK with seconds, the FILE lines given by set_files,
// and ALPHA ON from start.alpha, all before the first recorded key.
TEST(KeyScriptRecorder, HeaderNamesTheDefinitionModelAndStartTime) {
    RecordingStart start;
    start.definition = "stock.json";
    start.model = TerminalModel::R58;
    start.date = DateRecord{2026, 12, 13};
    start.time = TimeRecord{10, 5, 9};
    start.alpha = true;
    KeyScriptRecorder recorder(start);
    recorder.set_files({"stock-test1-files/Articles.txt"});
    recorder.key_sent(KEY_UP);
    const std::string script = recorder.script("stock-test1.keys");
    EXPECT_NE(script.find("# A test of stock.json on the R58, recorded 2026-12-13 10:05"), std::string::npos) << script;
    EXPECT_NE(script.find("\n# Replay: formwick-cli run stock.json --script stock-test1.keys --model R58\n"),
              std::string::npos)
        << script;
    EXPECT_NE(script.find("\nMODEL R58\nCLOCK 2026-12-13 10:05:09\nFILE \"stock-test1-files/Articles.txt\"\nALPHA ON\nUP\n"),
              std::string::npos)
        << script;
}

TEST(RecordedChecks, ScreenChecksLeaveOutDatesTimesAndPictures) {
    const std::vector<std::string> rows = {"Stock  13/12/26 10:42", "", "1 Input", "??????", "Art??Ok", "1 Input",
                                           "Time 09:05:30"};
    EXPECT_EQ(screen_check_lines(rows),
              (std::vector<std::string>{"EXPECT SCREEN \"Stock\"", "EXPECT SCREEN \"1 Input\"",
                                        "EXPECT SCREEN \"Art\"", "EXPECT SCREEN \"Ok\"", "EXPECT SCREEN \"Time\""}));
}

// Articles.txt is unchanged, so it gets no check, while the removed Gone.txt gets EXPECT NO FILE.
// Counts.txt is short and undated, so it gets a count plus one check per line, without the \r\n.
// Dated.txt holds a date and Long.txt has 25 lines, so each gets only a line count.
TEST(RecordedChecks, FileChecksCountDatedOrLongFilesAndListShortOnes) {
    RamDiskFiles before{{"Articles.txt", "a;1\r\n"}, {"Gone.txt", "x\r\n"}};
    std::string longFile;
    for (int i = 0; i < 25; ++i) longFile += std::to_string(i) + "\r\n";
    RamDiskFiles now{{"Articles.txt", "a;1\r\n"},
                     {"Counts.txt", "87;000012\r\n99;5\r\n"},
                     {"Dated.txt", "87;2026/12/13;10:42:00\r\n"},
                     {"Long.txt", longFile}};
    EXPECT_EQ(file_check_lines(before, now),
              (std::vector<std::string>{"EXPECT NO FILE \"Gone.txt\"", "EXPECT FILE \"Counts.txt\" LINES 2",
                                        "EXPECT FILE \"Counts.txt\" LINE \"87;000012\"",
                                        "EXPECT FILE \"Counts.txt\" LINE \"99;5\"",
                                        "EXPECT FILE \"Dated.txt\" LINES 1", "EXPECT FILE \"Long.txt\" LINES 25"}));
}

} // namespace
} // namespace formwick::test
