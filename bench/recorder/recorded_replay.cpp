// bench_recorded_replay: how long a recorded test takes to play back.
//
// A session of about 200 key presses on the example application (eleven
// articles counted by typing, a scan, moves in the menus) is played once
// with a recorder listening, as the window records a person; the recorded
// script, with its checks and the start files beside it, is then played
// back headless on a fresh RAM disk several times. Goal: under 1 s.
// usage: bench_recorded_replay [runs, default 5]
#include "appfile/definition_json.h"
#include "runtime/app/runtime_entry.h"
#include "simulator/core/runner/key_script_file.h"
#include "simulator/core/runner/simulated_run.h"
#include "simulator/core/runner/recording_in_progress.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace formwick;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

class PrintSink final : public MessageSink {
public:
    void error(std::string_view m) override { std::fprintf(stderr, "%.*s\n", int(m.size()), m.data()); }
};

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The session a person might have: counts, one scan, moves in the menus.
std::string session_script(int& keys) {
    std::string s = "WAIT 6\nENTER\nENTER\n";
    keys = 2;
    for (int i = 0; i < 11; ++i) {
        s += "8712345678913\nENTER\n12\nENTER\n";
        keys += 17;
    }
    s += "SCAN \"8712345678920\"\n3\nENTER\nCLR\nDOWN x5\nUP x5\n";
    keys += 1 + 1 + 1 + 1 + 10;
    return s;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    PrintSink sink;
    CParameters definition;
    if (!definition_from_json(read_file(FORMWICK_EXAMPLES "/stock.json"), definition, sink)) return 1;
    const fs::path work = fs::temp_directory_path() / ("formwick-bench-replay-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "live");
    fs::copy_file(FORMWICK_EXAMPLES "/Articles.txt", work / "live" / "Articles.txt");

    // Record: the session played with a recorder listening, checks added at the end.
    int keys = 0;
    KeyScript session;
    if (!parse_key_script(session_script(keys), session, sink)) return 1;
    TestRecording recording(RecordingStart{"stock.json", {}, TerminalModel::KTM3300, {2026, 12, 13}, {10, 0, 0}, false},
                            work / "live");
    RunOptions live;
    live.ramdisk = work / "live";
    live.listener = recording.recorder();
    live.atEnd = [&](ScreenDump& screen) { recording.check_screen(screen.readings()[0]); };
    if (!run_simulated(session, [&] { runtime_main(definition); }, live, sink).ok) return 1;
    recording.check_files();
    std::string error;
    const fs::path script = work / "stock-test1.keys";
    if (!recording.save(script, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    KeyScript recorded;
    if (!read_key_script_file(script, recorded, sink)) return 1;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        RunOptions replay;
        replay.ramdisk = work / ("replay" + std::to_string(i));
        const auto t0 = Clock::now();
        const HeadlessResult r = run_simulated(recorded, [&] { runtime_main(definition); }, replay, sink);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!r.ok) return 1;
    }
    std::sort(times.begin(), times.end());
    std::ifstream loadavg("/proc/loadavg");
    std::string l1, l5, l15;
    loadavg >> l1 >> l5 >> l15;
    std::printf("recorded session: %d key presses, %zu script lines\n", keys, recorded.commands.size());
    std::printf("replay of the recorded test, headless: median %.1f ms, worst %.1f ms (n=%d, load %s %s %s)\n",
                times[times.size() / 2], times.back(), runs, l1.c_str(), l5.c_str(), l15.c_str());
    fs::remove_all(work);
    return 0;
}
