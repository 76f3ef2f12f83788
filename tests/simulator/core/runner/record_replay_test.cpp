// A session used on a virtual-time terminal running the example application
// is recorded, saved and played back: the player reaches the same screens.
#include "appfile/definition_json.h"
#include "runtime/app/runtime_entry.h"
#include "runtime/services/keys.h"
#include "simulator/core/display/stat_display.h"
#include "simulator/core/ramdisk/ram_disk.h"
#include "simulator/core/runner/key_script_file.h"
#include "simulator/core/runner/ramdisk_copy.h"
#include "simulator/core/runner/script_barcodes.h"
#include "simulator/core/runner/simulated_run.h"
#include "simulator/core/runner/stat_display_screen.h"
#include "simulator/core/runner/recording_in_progress.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace formwick::test {
namespace {

namespace fs = std::filesystem;

// Reads stock.json from the examples folder and parses it. A parse failure is only a non-fatal
// expectation, so the test goes on with whatever the parser left in the parameters.
CParameters stock_definition() {
    std::ifstream in(std::string(FORMWICK_EXAMPLES) + "/stock.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    CParameters parameters;
    CollectingSink sink;
    EXPECT_TRUE(definition_from_json(text.str(), parameters, sink));
    return parameters;
}

// What a person does on the terminal, one step at a time.
struct Step {
    // kind decides which other field perform uses: code for press and alpha (nonzero means on), ms
    // for think, and text for tap (one key press per character) and scan (the barcode offered).
    enum Kind { press, tap, alpha, think, scan, check, check_files } kind;
    int code = 0;
    HostClock::Millis ms = 0;
    std::string text;
};
Step press(int code) { return {Step::press, code, 0, {}}; }
Step digits(const std::string& text) { return {Step::tap, 0, 0, text}; }
Step alpha(bool on) { return {Step::alpha, on, 0, {}}; }
Step think(HostClock::Millis ms) { return {Step::think, 0, ms, {}}; }
Step scan(const std::string& text) { return {Step::scan, 0, 0, text}; }
Step check() { return {Step::check, 0, 0, {}}; }
Step check_files() { return {Step::check_files, 0, 0, {}}; }

// The example application running on a virtual-time terminal, used step by
// step, with a recording of it.
class LiveSession {
public:
    // ramdisk_ is declared before files_, so the path exists when files_ is built from it. The
    // recorder becomes the terminal's input listener before the runtime thread starts, so every
    // step's input is recorded.
    LiveSession(const fs::path& folder, const CParameters& parameters, TerminalModel model)
        : ramdisk_(folder / "live"), files_(ramdisk_) {
        CollectingSink sink;
        EXPECT_TRUE(copy_onto_ramdisk(files_, {fs::path(FORMWICK_EXAMPLES) / "Articles.txt"}, sink));
        RecordingStart start;
        start.definition = "stock.json";
        start.definitionPath = folder.parent_path() / "defs" / "stock.json"; // beside the script's folder
        start.model = model;
        start.date = DateRecord{2025, 1, 1};
        start.time = TimeRecord{8, 0, 0};
        recording_ = std::make_unique<TestRecording>(start, ramdisk_);
        terminal_.set_input_listener(recording_->recorder());
        setup_.display = &display_;
        setup_.files = &files_;
        setup_.keys = key_list(model);
        setup_.barcodes = &barcodes_;
        // The runtime runs on its own thread; parameters is captured by copy, so the thread does
        // not depend on the caller's object.
        thread_ = std::thread([this, parameters] { terminal_.run(setup_, [&] { runtime_main(parameters); }); });
    }
    ~LiveSession() {
        // The terminal is stopped first so that the join can return once the run ends.
        terminal_.stop();
        thread_.join();
    }

    // An ASSERT inside this void helper only returns from settle, so the test body checks
    // HasFatalFailure after each step.
    void settle() { ASSERT_EQ(terminal_.wait_idle(std::chrono::seconds(20)), RuntimeActivity::waiting); }

    void perform(const Step& step) {
        // Every step waits until the runtime is idle, so input never arrives while it is still
        // busy with the last step.
        settle();
        switch (step.kind) {
        case Step::press: terminal_.key_press(step.code); break;
        case Step::tap:
            for (char c : step.text) {
                // Settling before each character makes each one a separate key press; the cast
                // through unsigned char keeps high characters from becoming negative codes.
                settle();
                terminal_.key_press(static_cast<unsigned char>(c));
            }
            break;
        case Step::alpha: terminal_.set_alpha_mode(step.code != 0); break;
        case Step::think: terminal_.advance(step.ms); break;
        case Step::scan:
            barcodes_.offer(step.text);
            terminal_.set_trigger_held(true);
            terminal_.key_press(KEY_TRIGGER);
            // Virtual time advances one tick at a time until the runtime takes the barcode, for at
            // most 50 ticks; if it is taken after the third tick, the loop stops after three
            // advances. The trigger is released whether or not it was taken.
            for (int i = 0; i < 50 && !barcodes_.taken(); ++i) {
                settle();
                terminal_.advance(CTerminal::kTickMs);
            }
            terminal_.set_trigger_held(false);
            EXPECT_TRUE(barcodes_.taken()) << step.text;
            break;
        // The first reading of the current screen is checked against the recording, which notes a
        // screen check at this point.
        case Step::check: recording_->check_screen(screen_.readings()[0]); break;
        case Step::check_files: recording_->check_files(); break;
        }
    }

    // As the window's Stop Recording: a pending letter goes in, then the
    // screen is checked once more.
    std::vector<std::string> stop() {
        // The letter is committed and drawn before the final check, so the recording holds it, as
        // in the "a pending letter at the end" session.
        terminal_.commit_pending_letter();
        settle();
        perform(check());
        return screen_.readings()[0];
    }

    TestRecording& recording() { return *recording_; }

private:
    fs::path ramdisk_;
    CTerminal terminal_{ClockMode::virtual_time};
    CStatDisplay display_;
    StatDisplayScreen screen_{display_};
    CRamDisk files_;
    ScriptBarcodes barcodes_;
    RunSetup setup_;
    std::unique_ptr<TestRecording> recording_;
    std::thread thread_;
};

struct Session {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> inScript; // lines the recording must hold
};

// Lets gtest print a Session parameter by its name instead of by its bytes.
void PrintTo(const Session& session, std::ostream* out) { *out << session.name; }

// Rows without their clock, for comparing screens across runs that ran at
// different times of day.
std::vector<std::string> without_clock(const std::vector<std::string>& rows) {
    // Each row becomes its stable parts, each followed by "|": parts "Menu" and "1" give
    // "Menu|1|".
    std::vector<std::string> out;
    for (const std::string& row : rows) {
        std::string joined;
        for (const std::string& part : stable_parts(row)) joined += part + "|";
        out.push_back(joined);
    }
    return out;
}

class RecordReplay : public ::testing::TestWithParam<Session> {
protected:
    RecordReplay() {
        // The folder name holds the pid and the session name with non-alphanumerics turned into
        // '_' ("a barcode" becomes "a_barcode"), so parallel processes and sessions never share a
        // folder; it is emptied before and after each test.
        std::string name = GetParam().name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        folder = fs::temp_directory_path() / ("formwick-record-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~RecordReplay() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_P(RecordReplay, TheRecordedScriptReachesTheSameScreens) {
    const CParameters parameters = stock_definition();
    const fs::path scriptPath = folder / "stock-test1.keys";
    std::vector<std::string> recordedEnd;
    {
        LiveSession live(folder, parameters, TerminalModel::KTM3300);
        for (const Step& step : GetParam().steps) {
            live.perform(step);
            // A failed settle inside perform cannot end the test on its own, so the loop stops
            // here.
            if (::testing::Test::HasFatalFailure()) return;
        }
        recordedEnd = live.stop();
        std::string error;
        ASSERT_TRUE(live.recording().save(scriptPath, error)) << error;
    }
    std::ifstream in(scriptPath);
    std::stringstream text;
    text << in.rdbuf();
    const std::string script = text.str();
    for (const std::string& line : GetParam().inScript)
        EXPECT_NE(script.find("\n" + line + "\n"), std::string::npos) << line << " in\n" << script;
    // Saving puts the RAM disk's files in a folder beside the script, named after it.
    EXPECT_TRUE(fs::exists(folder / "stock-test1-files" / "Articles.txt"));
    EXPECT_NE(script.find("\nDEFINITION \"../defs/stock.json\"\nMODEL KTM3300\n"), std::string::npos) << script;

    // Played back alone: a fresh RAM disk, the files from the script's FILE lines.
    KeyScript played;
    CollectingSink sink;
    ASSERT_TRUE(read_key_script_file(scriptPath, played, sink));
    // The script's relative definition path must resolve back to the defs folder used while
    // recording.
    EXPECT_EQ(script_definition_path(played).lexically_normal(), folder.parent_path() / "defs" / "stock.json");
    EXPECT_EQ(played.model, TerminalModel::KTM3300);
    RunOptions options;
    // The replay gets its own RAM disk folder, so it starts only from the files named in the
    // script and not from the live run's disk.
    options.ramdisk = folder / "replay";
    std::vector<std::string> replayedEnd;
    options.atEnd = [&](ScreenDump& screen) { replayedEnd = screen.readings()[0]; };
    const HeadlessResult result = run_simulated(played, [&] { runtime_main(parameters); }, options, sink);
    EXPECT_TRUE(result.ok) << (sink.messages.empty() ? "" : sink.messages[0]) << "\n" << script;
    // The clock is left out because recording and replay ran at different times of day.
    EXPECT_EQ(without_clock(replayedEnd), without_clock(recordedEnd)) << script;
}

// Each session pairs the steps taken with lines the saved script must hold.
const Session kSessions[] = {
    {"digits and a record stored",
     {think(5500), press(KEY_ENTER), check(), press(KEY_ENTER), digits("8712345678913"), press(KEY_ENTER), check(),
      digits("12"), press(KEY_ENTER), check_files()},
     {"WAIT 5", "8712345678913", "12", "EXPECT FILE \"Counts.txt\" LINE \"8712345678913;000012\""}},
    {"letters with two on one key",
     {think(5500), press(KEY_ENTER), press(KEY_ENTER), alpha(true), digits("2"), think(1500), digits("22"),
      think(1500), digits("3"), alpha(false), press(KEY_ENTER), check()},
     {"TYPE \"abd\"", "ENTER"}},
    {"a barcode",
     {think(5500), press(KEY_ENTER), press(KEY_ENTER), scan("8712345678913"), check(), digits("3"),
      press(KEY_ENTER), check_files()},
     {"SCAN \"8712345678913\"", "3"}},
    {"a pending letter at the end",
     {think(5500), press(KEY_ENTER), press(KEY_ENTER), alpha(true), digits("22")},
     {"TYPE \"b\""}},
    {"crossing the main menu's clock",
     {think(5500), check(), think(12000), press(KEY_ENTER), press(KEY_ENTER), think(180000), press(KEY_CLEAR),
      press(KEY_CLEAR), check(), think(7000), press(KEY_DOWN), check()},
     {"WAIT 10", "ENTER x2", "CLR x2", "WAIT 5", "DOWN"}},
};

// Test names reuse the folder's rule, since gtest names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sessions, RecordReplay, ::testing::ValuesIn(kSessions),
                         [](const ::testing::TestParamInfo<Session>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

} // namespace
} // namespace formwick::test
