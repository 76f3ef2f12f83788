// Two runs live in one process at once: two headless terminals, each with
// its own definition, RAM disk and key script, played at the same time on
// two threads, show the screens and leave the files each shows and leaves
// when it plays alone. Under the thread sanitizer this also shows that the
// runs share no state.
#include "appfile/definition_json.h"
#include "runtime/app/runtime_entry.h"
#include "runtime/run/run_context.h"
#include "simulator/core/runner/runtime_probe.h"
#include "simulator/core/runner/simulated_run.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <thread>

namespace formwick::test {
namespace {

namespace fs = std::filesystem;
using formwick::testing::read_file;

const fs::path kExamples = FORMWICK_EXAMPLES;

struct Played {
    bool ok = false;
    std::string errors;
    std::string screens; // every SCREEN and note the script printed
    std::map<std::string, std::string> files; // the RAM disk afterwards
};

struct TerminalCase {
    CParameters definition;
    std::string script;
};

Played play(const TerminalCase& terminal, const fs::path& ramdisk) {
    Played played;
    KeyScript script;
    CollectingSink sink;
    EXPECT_TRUE(parse_key_script(terminal.script, script, sink));
    std::ostringstream out;
    RunContext state;
    RuntimeProbe probe(state);
    RunOptions options;
    options.ramdisk = ramdisk;
    options.hostFiles = {kExamples / "Articles.txt"};
    options.out = &out;
    options.probe = &probe;
    options.run = &state;
    played.ok = run_simulated(script, [&] { runtime_main(terminal.definition); }, options, sink).ok;
    for (const std::string& m : sink.messages) played.errors += m + "\n";
    played.screens = out.str();
    for (const fs::directory_entry& e : fs::directory_iterator(ramdisk))
        played.files[e.path().filename().string()] = read_file(e.path());
    return played;
}

CParameters definition(std::string json, const std::string& from, const std::string& to) {
    if (!from.empty()) json.replace(json.find(from), from.size(), to);
    CParameters p;
    CollectingSink sink;
    EXPECT_TRUE(definition_from_json(json, p, sink));
    return p;
}

// The second terminal: another prompt, other articles and quantities, and
// a message box of its own, so a value, a box or a record of one run shows
// up in the other's checks and files.
const char* const kOtherScript = R"(CLOCK 2025-07-01 09:30:00
WAIT 6
EXPECT SCREEN "Input"
ENTER
ENTER
EXPECT SCREEN "Article:"
TYPE "8712345678906"
ENTER
EXPECT VAR 1 "8712345678906"
EXPECT VAR "Look 1-2" "Coffee beans 1kg"
EXPECT SCREEN "Amount:"
SCREEN
7
ENTER
EXPECT FILE "Counts.txt" LINE "8712345678906;000007"
TYPE "12345"
ENTER
EXPECT BOX WARNING "search item not found in database. Articles.txt"
SCREEN
ENTER
41
ENTER
EXPECT FILE "Counts.txt" BYTES "8712345678906;000007\r\n12345        ;000041\r\n"
CLR
DOWN
ENTER
TYPE "8712345678913"
ENTER
EXPECT SCREEN "Tea bags 100"
SCREEN
)";

TEST(SessionTwoRuns, TwoTerminalsAtOnceShowAndStoreWhatEachDoesAlone) {
    const std::string json = read_file(kExamples / "stock.json");
    const TerminalCase terminals[2] = {
        {definition(json, "", ""), read_file(kExamples / "stock.keys")},
        {definition(json, "\"Quantity:\"", "\"Amount:\""), kOtherScript},
    };
    formwick::testing::TempDir folder{"formwick-two-runs"};

    Played alone[2];
    for (int i = 0; i < 2; ++i) {
        alone[i] = play(terminals[i], folder / ("alone" + std::to_string(i)));
        ASSERT_TRUE(alone[i].ok) << "terminal " << i << " alone:\n" << alone[i].errors << alone[i].screens;
    }
    ASSERT_NE(alone[0].files, alone[1].files);

    Played together[2];
    std::thread other([&] { together[1] = play(terminals[1], folder / "together1"); });
    together[0] = play(terminals[0], folder / "together0");
    other.join();
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(together[i].ok) << "terminal " << i << ":\n" << together[i].errors;
        EXPECT_EQ(together[i].screens, alone[i].screens) << "terminal " << i;
        EXPECT_EQ(together[i].files, alone[i].files) << "terminal " << i;
    }
}

} // namespace
} // namespace formwick::test
