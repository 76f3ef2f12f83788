// A test being recorded: the recorder that hears the run, the RAM disk's
// data files as they were at the start, and the checks added on the way.
// Saving writes the script and, in a folder beside it, copies of the files
// the RAM disk held at the start, which the script's FILE lines put back.
#pragma once

#include "simulator/core/runner/key_script_recorder.h"
#include "simulator/core/runner/recorded_checks.h"

#include <filesystem>
#include <memory>
#include <string>

namespace formwick {

class TestRecording {
public:
    // Takes the RAM disk's data files now.
    TestRecording(RecordingStart start, std::filesystem::path ramdisk);

    // What the terminal host tells of the run's input.
    std::shared_ptr<KeyScriptRecorder> recorder() const { return recorder_; }
    // EXPECT SCREEN lines for the rows the screen shows (see recorded_checks.h).
    void check_screen(const std::vector<std::string>& rows);
    // EXPECT FILE lines for the data files changed since the start; false
    // when none has changed (nothing added).
    bool check_files();
    // Writes the script to `path` (beside itself, then renamed over) and the
    // start files to "<name>-files" beside it; false with `error` set.
    bool save(const std::filesystem::path& path, std::string& error);

private:
    std::filesystem::path definitionPath_;
    std::shared_ptr<KeyScriptRecorder> recorder_;
    std::filesystem::path ramdisk_;
    RamDiskFiles start_;
};

// "<folder>/<stem>-test<N>.keys" with the lowest N from 1 that names no file.
std::filesystem::path next_test_path(const std::filesystem::path& folder, const std::string& stem);

} // namespace formwick
